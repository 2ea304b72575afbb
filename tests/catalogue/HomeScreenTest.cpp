// The home page on both idioms against the scripted server: the feed, the
// banners, the recommendations and what they open.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "RecordingGoodsDetail.h"
#include "base/NotificationCenter.h"
#include "catalogue/CatalogueScreens.h"
#include "catalogue/TamvoActivityGoodsVC.h"
#include "catalogue/TamvoHDVC.h"
#include "catalogue/TamvoHomeVC_iPad.h"
#include "catalogue/TamvoHomeVC_iPhone.h"
#include "catalogue/TamvoRecommendCell_iPad.h"
#include "catalogue/TamvoRecommendCell_iPhone.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "support/ScreenTest.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoScreens.h"

namespace home_screen_test {

namespace {

using catalogue_test::RecordingGoodsDetail;

// The feed and goods actions the tests reply to and count requests for; shopPath turns them into
// server paths.
constexpr const char* kFeedAction = "mobie_manager!list.action";
constexpr const char* kGoodsAction = "goods!goodsInfo.action";

// A feed of `banners` banners (types in turn from `types`) and `goods` recommendations with ids "g<i>".
std::string feedBody(int banners, int goods, std::vector<std::string> types = {"activity"}) {
    // `types` must not be empty. Types are used in turn via i % types.size(), and "" leaves the
    // type key out. For example, {"activity", "promotion", ""} with 3 banners gives ids 100, 101
    // and 102, the last with no type.
    nlohmann::json activity = nlohmann::json::array(), focus = nlohmann::json::array();
    for (int i = 0; i < banners; ++i) {
        nlohmann::json entry{{"imgPath", "/banner" + std::to_string(i) + ".png"},
                             {"activityId", std::to_string(100 + i)},
                             {"poster", "/poster.png"}};
        const auto& type = types[size_t(i) % types.size()];
        if (!type.empty()) entry["type"] = type;
        activity.push_back(entry);
    }
    for (int i = 0; i < goods; ++i)
        focus.push_back(
            {{"imgPath", "/focus" + std::to_string(i) + ".png"}, {"goodsId", "g" + std::to_string(i)}});
    return nlohmann::json{{"ResultStatus", 200}, {"activityList", activity}, {"focusList", focus}}.dump();
}

class HomeScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The registry is cleared and refilled so that createScreen finds the catalogue screens by
        // name. Installing afterwards makes the goods detail a RecordingGoodsDetail.
        kit::ClassRegistry::shared().clear();
        registerCatalogueScreens();
        RecordingGoodsDetail::install();
    }
    void TearDown() override {
        // Releases the page before the registry is cleared and the base fixture tears down.
        home_.reset();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }

    bool phone() const { return idiom() == kit::Idiom::Phone; }

    // Shows the home page of the idiom and waits for the feed the server gives.
    void showHome(const std::string& feed) {
        // The reply is set before the page is created because the page asks for the feed when it
        // shows.
        replyShop("GET", kFeedAction, feed);
        home_ = std::dynamic_pointer_cast<TamvoHomeVC>(
            createScreen(phone() ? "TamvoHomeVC_iPhone" : "TamvoHomeVC_iPad", "首页"));
        ASSERT_TRUE(home_);
        show(home_, phone());
        // Waits for a feed request and a feed that is not empty. The extra 0.1 s lets the page lay
        // out what it received.
        ASSERT_TRUE(host().runUntil([&] { return feedRequests() > 0 && !home_->feed().isEmpty(); }));
        host().advance(0.1);
    }
    size_t feedRequests() const { return shopRequests("GET", kFeedAction).size(); }
    // Sections are rows: one per recommendation on the phone, and one per pair on the tablet.
    int recommendationRows() const {
        auto& table = phone() ? *std::static_pointer_cast<TamvoHomeVC_iPhone>(home_)->recommendTableView()
                              : *std::static_pointer_cast<TamvoHomeVC_iPad>(home_)->recommendTableView();
        return table.dataSource()->numberOfSectionsInTableView(table);
    }
    // Taps the recommendation at `index` where a person sees it.
    bool tapRecommendation(int index) {
        if (phone()) {
            auto cells = host().findAll<TamvoRecommendCell_iPhone>();
            for (auto* cell : cells) {
                if (cell->showImageView().imageURL().ends_with("/focus" + std::to_string(index) + ".png"))
                    return host().tap(*cell);
            }
            return false;
        }
        auto tiles = host().findAll<TamvoRecommendView_iPad>([&](TamvoRecommendView_iPad& tile) {
            // Tiles sit two to a row, so index = section × 2 + tile. Index 3, for example, is
            // section 1, tile 1.
            return tile.indexPath().section * 2 + tile.indexPath().tile == index;
        });
        return !tiles.empty() && host().tap(*tiles.front());
    }
    // The screen the page opened last: pushed (phone) or in the right pane (tablet).
    std::shared_ptr<kit::ViewController> opened() const {
        auto stack =
            phone()
                ? navigation()->viewControllers()
                : std::static_pointer_cast<TamvoHomeVC_iPad>(home_)->rightViewController()->viewControllers();
        // The bottom of the stack is the home page on the phone and the pane's root on the tablet,
        // so a stack of one means nothing is open.
        return stack.size() > 1 ? stack.back() : nullptr;
    }

    std::shared_ptr<TamvoHomeVC> home_;
};

TEST_P(HomeScreenTest, AFeedFillsTheCarouselAndTheRecommendationsAndIsNotAskedAgain) {
    showHome(feedBody(6, 6));
    EXPECT_EQ(home_->homePageView()->totalPages(), 6);
    EXPECT_TRUE(host().isVisible(*home_->homePageView()));
    EXPECT_TRUE(home_->badNetWork()->isHidden());
    // Six recommendations make 6 phone rows, or 3 tablet rows of two.
    EXPECT_EQ(recommendationRows(), phone() ? 6 : 3);
    // Every tablet tile carries the recommendation badge over its picture.
    for (auto* tile : host().findAll<TamvoRecommendView_iPad>()) {
        EXPECT_TRUE(tile->typeImageView().image());
        EXPECT_TRUE(host().isVisible(tile->typeImageView()));
    }

    // Coming back to the tab with a full feed asks nothing.
    home_->viewWillDisappear(false);
    home_->viewWillAppear(false);
    host().advance(1);
    EXPECT_EQ(feedRequests(), 1u);
}

TEST_P(HomeScreenTest, AFeedWithAnEmptyListIsAskedAgainOnTheNextAppearance) {
    // With no recommendations the feed is not complete, so the next appearance must ask again.
    showHome(feedBody(2, 0));
    EXPECT_EQ(recommendationRows(), 0);
    replyShop("GET", kFeedAction, feedBody(2, 2));
    home_->viewWillAppear(false);
    ASSERT_TRUE(host().runUntil([&] { return home_->feed().isComplete(); }));
    EXPECT_EQ(feedRequests(), 2u);
}

TEST_P(HomeScreenTest, ALaterEmptyFeedHidesTheCarouselAndTheOldPagesAndRowsOpenNothing) {
    showHome(feedBody(3, 4));
    replyShop("GET", kFeedAction, feedBody(0, 0));
    // The later empty feed replaces the earlier one wholly: the carousel hides and the table has
    // no rows.
    home_->reloadHomePageData();
    ASSERT_TRUE(host().runUntil([&] { return home_->feed().isEmpty(); }));
    host().advance(0.1);

    EXPECT_TRUE(home_->homePageView()->isHidden());
    EXPECT_EQ(recommendationRows(), 0);
    // A page or row of the earlier feed, reached however late, finds nothing.
    home_->didClickPage(*home_->homePageView(), 2);
    home_->recommendationTapped(3);
    host().advance(1);
    EXPECT_EQ(opened(), nullptr);
    EXPECT_TRUE(shopRequests("GET", kGoodsAction).empty());
}

TEST_P(HomeScreenTest, ARecommendationOpensItsGoodsOnceHowEverQuicklyTappedTwice) {
    showHome(feedBody(2, 4));
    const std::string summary =
        R"({"ResultStatus": 200, "goodsId": "g0", "name": "样机", "price": "1999.00"})";
    // The goods reply is held so that the second tap comes while the first request is still
    // pending.
    server().hold("GET", shopPath(kGoodsAction), testing_support::FakeReply::json(summary));
    ASSERT_TRUE(tapRecommendation(0));
    ASSERT_TRUE(host().runUntil([&] { return !shopRequests("GET", kGoodsAction).empty(); }));
    ASSERT_TRUE(tapRecommendation(0));
    host().advance(0.1);
    server().release();
    ASSERT_TRUE(host().runUntil([&] { return opened() != nullptr; }));
    host().advance(1);

    // The pending first request absorbs the second tap: one request, for g0, and one detail.
    ASSERT_EQ(shopRequests("GET", kGoodsAction).size(), 1u);
    EXPECT_EQ(shopRequests("GET", kGoodsAction)[0].queryValue("id"), "g0");
    auto detail = std::dynamic_pointer_cast<RecordingGoodsDetail>(opened());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->summary);
    EXPECT_EQ(*detail->summary, nlohmann::json::parse(summary));
    if (phone()) {
        // The phone pushes the detail with the tab bar hidden.
        EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
        return;
    }
    // The tablet opens it in the right pane, the table slid aside to a strip.
    auto& tablet = static_cast<TamvoHomeVC_iPad&>(*home_);
    EXPECT_TRUE(detail->isHomePage());
    EXPECT_TRUE(tablet.isPaneShown());
    EXPECT_DOUBLE_EQ(tablet.recommendTableView()->frame().maxX(), TamvoHomeVC_iPad::kTableStrip);
    EXPECT_DOUBLE_EQ(tablet.rightViewController()->view()->alpha(), 1);
    // While the pane shows, the table strip beside it takes no touches.
    EXPECT_FALSE(tablet.recommendTableView()->isUserInteractionEnabled());

    base::NotificationCenter::defaultCenter().post("HomeBackBtnTapped");
    host().advance(1);
    EXPECT_FALSE(tablet.isPaneShown());
    EXPECT_DOUBLE_EQ(tablet.recommendTableView()->frame().origin.x, 0);
    EXPECT_DOUBLE_EQ(tablet.rightViewController()->view()->alpha(), 0);
    // Back leaves only the pane's root in its stack and gives the table its full frame and its
    // touches again.
    EXPECT_EQ(tablet.rightViewController()->viewControllers().size(), 1u);
    EXPECT_TRUE(tablet.recommendTableView()->isUserInteractionEnabled());
}

TEST_P(HomeScreenTest, AGoodsRequestThatFailsOpensNothingAndTheNextTapAsksAgain) {
    showHome(feedBody(1, 2));
    struct Case {
        const char* name;
        bool drop;
        int status;
    };
    // A refused status and a dropped connection both raise the error HUD.
    for (const auto& c : {Case{"refused", false, 999}, Case{"no answer", true, 0}}) {
        SCOPED_TRACE(c.name);
        const size_t before = shopRequests("GET", kGoodsAction).size();
        if (c.drop)
            server().dropConnection("GET", shopPath(kGoodsAction));
        else
            replyShopStatus("GET", kGoodsAction, c.status);
        ASSERT_TRUE(tapRecommendation(0));
        ASSERT_TRUE(host().runUntil([&] { return hud().kind == ProgressHUD::Kind::error; }));
        host().advance(2);
        EXPECT_EQ(opened(), nullptr);
        // Each tap sends exactly one request, so the tap after a failure asks again.
        EXPECT_EQ(shopRequests("GET", kGoodsAction).size(), before + 1);
    }
}

TEST_P(HomeScreenTest, AnActivityBannerOpensTheActivityPageAndAnyOtherAPromotionList) {
    // Banners of type activity, promotion and none, with ids 100, 101 and 102.
    showHome(feedBody(3, 2, {"activity", "promotion", ""}));
    ASSERT_TRUE(host().tap(*home_->homePageView()));
    host().advance(1);
    auto first = std::dynamic_pointer_cast<TamvoHDVC>(opened());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title(), TamvoHomeVC::kActivityTitle);
    EXPECT_EQ(first->actionId(), "100");
    EXPECT_TRUE(first->imgPath().ends_with("/poster.png"));

    // The page without a type opens a promotion list, on top of what shows.
    home_->didClickPage(*home_->homePageView(), 2);
    host().advance(1);
    auto promotion = std::dynamic_pointer_cast<TamvoActivityGoodsVC>(opened());
    ASSERT_TRUE(promotion);
    EXPECT_EQ(promotion->title(), TamvoHomeVC::kPromotionTitle);
    EXPECT_EQ(promotion->list().actionId(), "102");
}

TEST_P(HomeScreenTest, WithoutAFeedTheNoNetworkPictureShows) {
    // The feed's connection drops, so the page gets no feed and shows its error HUD and no-network
    // view.
    server().dropConnection("GET", shopPath(kFeedAction));
    home_ = std::dynamic_pointer_cast<TamvoHomeVC>(
        createScreen(phone() ? "TamvoHomeVC_iPhone" : "TamvoHomeVC_iPad", "首页"));
    show(home_, phone());
    ASSERT_TRUE(host().runUntil([&] { return hud().kind == ProgressHUD::Kind::error; }));
    host().advance(2);
    EXPECT_TRUE(host().isVisible(*home_->badNetWork()));
    EXPECT_FALSE(host().isVisible(*home_->homePageView()));
    EXPECT_EQ(recommendationRows(), 0);

    // 重新加载 under the picture asks again, and the feed that answers shows.
    auto* reload = host().find<kit::Button>([](kit::Button& b) {
        return b.currentTitle() == TamvoNoNetworkView::kReloadTitle && host::HeadlessHost::isVisible(b);
    });
    ASSERT_NE(reload, nullptr);
    replyShop("GET", kFeedAction, feedBody(2, 2));
    ASSERT_TRUE(host().tap(*reload));
    ASSERT_TRUE(host().runUntil([&] { return recommendationRows() > 0; }));
    host().advance(1);
    EXPECT_FALSE(host().isVisible(*home_->badNetWork()));
    EXPECT_TRUE(host().isVisible(*home_->homePageView()));
}

// A banner whose picture the server holds shows its placeholder meanwhile,
// never a blank grey with only its dots.
TEST_P(HomeScreenTest, ABannerWhosePictureIsHeldShowsItsPlaceholder) {
    // Holds every banner picture request until release.
    server().hold("GET", "/qelmart/banner*");
    showHome(feedBody(2, 1));
    ASSERT_TRUE(host().isVisible(*home_->homePageView()));
    // Each carousel page must be a RemoteImageView that shows its placeholder while its picture is
    // held.
    const auto& pages = home_->homePageView()->curViews();
    ASSERT_FALSE(pages.empty());
    for (const auto& view : pages) {
        auto* page = dynamic_cast<kit::RemoteImageView*>(view.get());
        ASSERT_TRUE(page);
        ASSERT_TRUE(page->placeholder()) << "no placeholder while the picture is held";
        EXPECT_EQ(page->image(), page->placeholder());
    }
    // Released at the end so that no held picture request outlives the test.
    server().release();
}

TAMVO_BOTH_IDIOMS(HomeScreenTest);

// Runs only on the tablet, which is where tiles pair into rows.
class HomeTabletTest : public HomeScreenTest {};

TEST_P(HomeTabletTest, FiveRecommendationsMakeThreeRowsTheLastWithoutARightTile) {
    showHome(feedBody(1, 5));
    // Five recommendations pair into 3 rows: (0, 1), (2, 3) and (4).
    EXPECT_EQ(recommendationRows(), 3);
    auto& tablet = static_cast<TamvoHomeVC_iPad&>(*home_);
    auto& table = *tablet.recommendTableView();
    // Scrolled so that the last row's cell exists before cellForRowAtIndexPath asks for it.
    table.scrollToRowAtIndexPath({2, 0}, kit::TableViewScrollPosition::Bottom, false);
    host().settle();
    auto last = std::dynamic_pointer_cast<TamvoRecommendCell_iPad>(table.cellForRowAtIndexPath({2, 0}));
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->rightView().isHidden());
    // The last row's left tile shows entry 4, and its right tile is hidden.
    EXPECT_TRUE(last->leftView().productTypeImageView().imageURL().ends_with("/focus4.png"));

    // The right tile of the second row is entry 3.
    ASSERT_TRUE(tapRecommendation(3));
    ASSERT_TRUE(host().runUntil([&] { return !shopRequests("GET", kGoodsAction).empty(); }));
    EXPECT_EQ(shopRequests("GET", kGoodsAction)[0].queryValue("id"), "g3");
}

// The suite is instantiated with the tablet idiom alone.
INSTANTIATE_TEST_SUITE_P(Tablet, HomeTabletTest, ::testing::Values(kit::Idiom::Tablet),
                         ::testing_support::IdiomTestName());

}  // namespace

}  // namespace home_screen_test
