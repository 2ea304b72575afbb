// Roads through the screens the goods detail opens, against the seeded
// sample server: the comments of goods 1 page by page and goods 11's none,
// the information pages, the 23 package goods and the demo member's
// favourites.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "account/TamvoLoginViewController.h"
#include "catalogue/TamvoRecommendCell_iPhone.h"
#include "catalogue/TamvoRecommendView_iPad.h"
#include "goods/GoodsVariantModel.h"
#include "goods/KQGdsCells.h"
#include "goods/TamvoAttentionViewControllers.h"
#include "goods/TamvoDiscountPack.h"
#include "goods/TamvoGoodsComment.h"
#include "goods/TamvoGoodsInfoVC.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/ClassRegistry.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/SegmentedControl.h"
#include "kit/TableView.h"
#include "member/TamvoMyPhoneViewController.h"
#include "orders/MoreTabSteps.h"
#include "services/TamvoLoginManager.h"
#include "support/ScreenRoadTest.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoLoginOfferView.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoProductFliterCell_iPhone.h"

namespace goods_lists_road_test {

namespace {

// The hub's row of the member's favourite goods.
constexpr int kFavouritesRow = 5;

class GoodsListsRoadTest : public testing_support::ScreenRoadTest {
  protected:
    std::string twin(const std::string& base) const {
        return base + (idiom() == kit::Idiom::Tablet ? "_iPad" : "_iPhone");
    }
    // Opens `className` handed what it needs by `hand` first.
    template <class Screen>
    std::shared_ptr<Screen> openWith(const std::string& className, std::function<void(Screen&)> hand) {
        kit::ClassRegistry::shared().registerClass("GoodsListsRoadScreen", [className, hand] {
            auto screen = kit::ClassRegistry::shared().create(className);
            if (auto* target = dynamic_cast<Screen*>(screen.get())) hand(*target);
            return screen;
        });
        auto screen = std::dynamic_pointer_cast<Screen>(open("GoodsListsRoadScreen"));
        idle();
        return screen;
    }
    std::shared_ptr<TamvoGoodsComment> openComments(const std::string& goodsId) {
        return openWith<TamvoGoodsComment>(
            twin("TamvoGoodsComment"), [goodsId](TamvoGoodsComment& list) { list.setProduct_id(goodsId); });
    }
    void pullUp(GoodsPagedListVC& list) {
        list.tableViewNeedLoadNextPageData();
        idle();
    }
    kit::Button* buttonTitled(const std::string& title) {
        return host().find<kit::Button>([&](kit::Button& b) { return b.currentTitle() == title; });
    }
};

TEST_P(GoodsListsRoadTest, GoodsOneHasTwentyFiveCommentsInPagesOfTenAndGoodsElevenNone) {
    auto comments = openComments("1");
    ASSERT_TRUE(comments);
    EXPECT_TRUE(everyControlTappable());
    EXPECT_EQ(comments->rows().size(), 10u);
    EXPECT_TRUE(keepScreenshot("goods-comments-" + idiomName() + ".png"));
    pullUp(*comments);
    EXPECT_EQ(comments->rows().size(), 20u);
    pullUp(*comments);
    EXPECT_EQ(comments->rows().size(), 25u);
    EXPECT_FALSE(comments->paging().hasNextPage());
    pullUp(*comments);
    EXPECT_EQ(comments->rows().size(), 25u);

    auto* bad =
        host().find<KQCommentSegBtn>([](KQCommentSegBtn& b) { return b.tag() == kGoodsCommentFirstTag + 3; });
    ASSERT_NE(bad, nullptr);
    const auto badCount = std::stoul(bad->detailTitleLabel().text());
    ASSERT_TRUE(host().tap(*bad));
    idle();
    EXPECT_EQ(comments->rows().size(), std::min<std::size_t>(badCount, 10));

    auto none = openComments("11");
    ASSERT_TRUE(none);
    EXPECT_TRUE(everyControlTappable());
    EXPECT_TRUE(none->rows().empty());
    EXPECT_NE(host().findByText("暂无评价"), nullptr);
}

// Reached by taps from the home tab (on the tablet the detail and its
// comments open in the home page's right pane, narrower than the window),
// the four comment filters share the width the list is shown in, and so do
// the information pages' tabs: each lies on the
// screen and takes its tap, and 差评 lists only what it counts.
TEST_P(GoodsListsRoadTest, FromTheHomeTabTheCommentFiltersAndInformationTabsFitTheWidthTheyShowIn) {
    ASSERT_TRUE(idle());
    if (idiom() == kit::Idiom::Tablet) {
        auto* tile = host().find<TamvoRecommendView_iPad>(
            [](TamvoRecommendView_iPad& t) { return t.indexPath().section == 0 && t.indexPath().tile == 0; });
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(host().tap(*tile));
    } else {
        auto* cell = host().find<TamvoRecommendCell_iPhone>(
            [](TamvoRecommendCell_iPhone& c) { return host::HeadlessHost::isVisible(c); });
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(host().tap(*cell));
    }
    ASSERT_TRUE(idle());
    auto detail = testing_support::findController<TamvoGoodsVC>(root());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(everyControlTappable());
    auto* commentRow =
        host().find<KQGdsCmtCell>([](KQGdsCmtCell& c) { return host::HeadlessHost::isVisible(c); });
    ASSERT_NE(commentRow, nullptr);
    ASSERT_TRUE(host().tap(*commentRow));
    ASSERT_TRUE(idle());
    auto comments = testing_support::findController<TamvoGoodsComment>(root());
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->navigationController(), detail->navigationController());
    EXPECT_FALSE(comments->rows().empty());
    EXPECT_TRUE(everyControlTappable());

    auto* bad = host().find<KQCommentSegBtn>([](KQCommentSegBtn& b) { return b.currentTitle() == "差评"; });
    const auto shownIn = comments->view()->convertRect(comments->view()->bounds(), nullptr);
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(shownIn.contains(bad->convertRect(bad->bounds(), nullptr)));
    const auto badCount = std::stoul(bad->detailTitleLabel().text());
    ASSERT_TRUE(host().tap(*bad));
    ASSERT_TRUE(idle());
    EXPECT_EQ(comments->cmtType(), 3);
    EXPECT_EQ(comments->rows().size(), std::min<std::size_t>(badCount, 10));

    // Back on the detail, its title row opens the information pages beside the comments: their
    // four tabs keep to the same width.
    detail->navigationController()->popViewControllerAnimated(false);
    ASSERT_TRUE(idle());
    auto* titleRow =
        host().find<KQTitlePriceCell>([](KQTitlePriceCell& c) { return host::HeadlessHost::isVisible(c); });
    ASSERT_NE(titleRow, nullptr);
    ASSERT_TRUE(host().tap(*titleRow));
    ASSERT_TRUE(idle());
    auto pages = testing_support::findController<TamvoGoodsInfoVC>(root());
    ASSERT_TRUE(pages);
    EXPECT_TRUE(everyControlTappable());
    const auto& tabs = pages->segmentedControl();
    EXPECT_TRUE(shownIn.contains(tabs.convertRect(tabs.bounds(), nullptr)));
}

// Goods 1 has 25 comments: opened with the sample server stopped, its
// comments say they could not be fetched where the list would be, never
// read as a goods nobody commented on (no empty picture, no "暂无评价", no
// count of 0); once the server answers, 重新加载 brings them and the counts.
TEST_P(GoodsListsRoadTest, CommentsThatCouldNotBeFetchedSaySoAndComeOnReload) {
    const int port = sampleServer().port();
    sampleServer().stop();
    auto comments = openComments("1");
    ASSERT_TRUE(comments);
    auto shown = [&](const char* title) {
        return host().find<kit::Button>([&](kit::Button& b) {
            return b.currentTitle() == title && host::HeadlessHost::isVisible(b) &&
                   b.isDescendantOf(comments->view().get());
        });
    };
    auto* reload = shown(TamvoNoNetworkView::kReloadTitle);
    ASSERT_NE(reload, nullptr);
    EXPECT_EQ(host().find<kit::Label>(
                  [](kit::Label& l) { return l.text() == "暂无评价" && host::HeadlessHost::isVisible(l); }),
              nullptr);
    auto* all =
        host().find<KQCommentSegBtn>([](KQCommentSegBtn& b) { return b.tag() == kGoodsCommentFirstTag; });
    ASSERT_NE(all, nullptr);
    EXPECT_NE(all->detailTitleLabel().text(), "0") << "a count never read does not read as none";
    EXPECT_TRUE(everyControlTappable());

    sampleServer().start(port, tempDir() / "server-data");
    ASSERT_TRUE(host().tap(*reload));
    idle();
    EXPECT_EQ(comments->rows().size(), 10u);
    EXPECT_EQ(all->detailTitleLabel().text(), "25");
    EXPECT_EQ(shown(TamvoNoNetworkView::kReloadTitle), nullptr);
}

TEST_P(GoodsListsRoadTest, TheInformationPagesShowTheIntroductionAndThePackingList) {
    auto pages = openWith<TamvoGoodsInfoVC>(twin("TamvoGoodsInfoVC"),
                                            [](TamvoGoodsInfoVC& screen) { screen.setProduct_id("1"); });
    ASSERT_TRUE(pages);
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return pages->shownPage().find("</html>") != std::string::npos;
    }));
    EXPECT_EQ(pages->shownPage().rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(pages->shownPage().find("<h3>"), std::string::npos);
    idle();
    EXPECT_TRUE(keepScreenshot("goods-info-" + idiomName() + ".png"));
    EXPECT_TRUE(everyControlTappable());
    auto& tabs = pages->segmentedControl();
    const auto size = tabs.bounds().size;
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenPoint(tabs, {2.5 * size.width / 4, size.height / 2})));
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return pages->shownPage().find("包装清单") != std::string::npos;
    }));
    EXPECT_NE(pages->shownPage().find("<li>"), std::string::npos);
}

TEST_P(GoodsListsRoadTest, TwentyThreePackageGoodsFillTheirRows) {
    auto packages = openWith<TamvoDiscountPack>(twin("TamvoDiscountPack"), [](TamvoDiscountPack&) {});
    ASSERT_TRUE(packages);
    pullUp(*packages);
    pullUp(*packages);
    EXPECT_EQ(packages->productArray().size(), 23u);
    EXPECT_TRUE(keepScreenshot("goods-packages-" + idiomName() + ".png"));
    EXPECT_TRUE(everyControlTappable());
    auto* table = host().find<kit::TableView>(
        [&](kit::TableView& t) { return t.isDescendantOf(packages->view().get()); });
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->numberOfSections(), idiom() == kit::Idiom::Tablet ? 12 : 23);
}

// The favourites, reached as the member reaches them: 更多, 我的话机, 我的关注查询.
class FavouritesRoadTest : public orders_steps::MoreTabRoadTest {
  protected:
    kit::Button* buttonTitled(const std::string& title) {
        return host().find<kit::Button>([&](kit::Button& b) { return b.currentTitle() == title; });
    }
};

TEST_P(FavouritesRoadTest, TheDemoMembersFavouritesListAndLoseOneOnDelete) {
    logIn(kDemoUser, kDemoPassword);
    const bool tablet = idiom() == kit::Idiom::Tablet;
    ASSERT_EQ(std::string(TamvoMyPhoneViewController::titles()[std::size_t(kFavouritesRow)]), "我的关注查询");
    auto favourites = std::dynamic_pointer_cast<GoodsFavouritesVC>(openHubRow(kFavouritesRow));
    ASSERT_TRUE(favourites);
    idle();
    ASSERT_EQ(favourites->dataArray().size(), 5u);
    EXPECT_EQ(favourites->mainTable().numberOfRowsInSection(0), tablet ? 3 : 5);
    EXPECT_TRUE(keepScreenshot("goods-favourites-" + idiomName() + ".png"));
    const auto first = favourites->dataArray()[0];

    if (tablet) {
        ASSERT_TRUE(host().tap(*buttonTitled("编辑")));
        idle();
        EXPECT_TRUE(everyControlTappable());
        const auto firstId = goodsJsonText(first, "goodsId");
        auto* remove = host().find<TamvoCustomOrderButton>(
            [&](TamvoCustomOrderButton& b) { return !b.isHidden() && b.orderId() == firstId; });
        ASSERT_NE(remove, nullptr);
        ASSERT_TRUE(host().tap(*remove));
    } else {
        auto cell = favourites->mainTable().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(host().swipe(*cell, kit::SwipeLeft));
        ASSERT_NE(cell->deleteConfirmationButton(), nullptr);
        // The row slides aside for its 删除: the name and the price left of the button.
        auto onScreen = [](const kit::View& view) { return view.convertRect(view.bounds(), nullptr); };
        const auto list = onScreen(favourites->mainTable());
        const auto button = onScreen(*cell->deleteConfirmationButton());
        auto* goodsRow = dynamic_cast<TamvoProductFliterCell_iPhone*>(cell.get());
        ASSERT_TRUE(goodsRow);
        const auto& facts = goodsRow->goodsViews();
        for (const kit::Label* line : {facts.brandLabel.get(), facts.priceLabel.get()})
            EXPECT_LE(onScreen(*line).minX() + line->sizeThatFits({0, 0}).width, button.minX())
                << line->text();
        ASSERT_TRUE(host().tap(*cell->deleteConfirmationButton()));
    }
    idle();
    EXPECT_EQ(favourites->dataArray().size(), 4u);
    // The server forgot it too: the next load has four.
    favourites->loadData();
    idle();
    EXPECT_EQ(favourites->dataArray().size(), 4u);
    for (const auto& entry : favourites->dataArray())
        EXPECT_NE(entry.value("goodsId", base::json::Json()), first.value("goodsId", base::json::Json()));
}

// The login a session's end offers, declined: nobody is logged in, and the
// favourites still showing say so with 登录 (never their empty picture, nor
// the no-network one); 登录 leads to the form, and after the login the
// member's five favourites show.
TEST_P(FavouritesRoadTest, ADeclinedLoginAfterASessionsEndLeavesTheLoginOfferedNotAnEmptyList) {
    logIn(kDemoUser, kDemoPassword);
    stopServer();
    auto favourites = std::dynamic_pointer_cast<GoodsFavouritesVC>(openHubRow(kFavouritesRow));
    ASSERT_TRUE(favourites);
    ASSERT_TRUE(host::HeadlessHost::isVisible(favourites->noNetworkView()));
    // Back, having forgotten every login: 重新加载 meets the session's end.
    startServer();
    sampleServer().endAllSessions();
    ASSERT_TRUE(host().tap(favourites->noNetworkView().reloadButton()));
    ASSERT_TRUE(settleRoad());
    ASSERT_TRUE(visibleAlert()) << "no word of the session's end";
    ASSERT_TRUE(pressAlertButton(0));
    ASSERT_TRUE(settleRoad());
    auto form = testing_support::findController<TamvoLoginViewController>(root());
    ASSERT_TRUE(form) << "the alert's button opens the login form";
    auto* cancel = host().find<kit::Button>([&](kit::Button& b) {
        return b.currentTitle() == "取消" && host::HeadlessHost::isVisible(b) &&
               b.isDescendantOf(form->view().get());
    });
    ASSERT_TRUE(cancel && host().tap(*cancel));
    ASSERT_TRUE(settleRoad());
    ASSERT_FALSE(testing_support::findController<TamvoLoginViewController>(root())) << "the form closed";
    ASSERT_FALSE(TamvoLoginManager::shareManager()->isLogin());

    // The tablet's 更多 page makes its panes anew at a logout: the list may have gone.
    if (!favourites->view()->window()) {
        ASSERT_EQ(idiom(), kit::Idiom::Tablet) << "the phone's list stays where it was";
        return;
    }
    EXPECT_FALSE(favourites->isShowingEmptyPicture()) << "nobody's list reads as an empty one";
    EXPECT_FALSE(host::HeadlessHost::isVisible(favourites->noNetworkView()));
    EXPECT_FALSE(host::HeadlessHost::isVisible(favourites->mainTable()));
    auto& offer = favourites->loginOffer();
    ASSERT_TRUE(host::HeadlessHost::isVisible(offer.loginButton())) << "no login offered";
    EXPECT_TRUE(everyControlTappable());
    EXPECT_TRUE(keepScreenshot("goods-favourites-loggedout-" + idiomName() + ".png"));

    ASSERT_TRUE(host().tap(offer.loginButton()));
    ASSERT_TRUE(settleRoad());
    form = testing_support::findController<TamvoLoginViewController>(root());
    ASSERT_TRUE(form) << "登录 opens the login form";
    for (auto [field, text] :
         {std::pair{&form->accountField(), kDemoUser}, {&form->passwordField(), kDemoPassword}}) {
        field->setText("");
        ASSERT_TRUE(host().tap(*field));
        ASSERT_TRUE(host().typeText(text));
    }
    auto* login = host().find<kit::Button>([&](kit::Button& b) {
        return b.currentTitle() == "登录" && host::HeadlessHost::isVisible(b) &&
               b.isDescendantOf(form->view().get());
    });
    ASSERT_TRUE(login && host().tap(*login));
    ASSERT_TRUE(settleRoad());
    host().advance(3);
    ASSERT_TRUE(settleRoad());
    ASSERT_TRUE(TamvoLoginManager::shareManager()->isLogin());
    EXPECT_EQ(favourites->dataArray().size(), 5u);
    EXPECT_TRUE(host::HeadlessHost::isVisible(favourites->mainTable()));
    EXPECT_FALSE(host::HeadlessHost::isVisible(offer));
}

TAMVO_BOTH_IDIOMS(GoodsListsRoadTest);
TAMVO_BOTH_IDIOMS(FavouritesRoadTest);

}  // namespace

}  // namespace goods_lists_road_test
