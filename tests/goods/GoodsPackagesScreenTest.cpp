// The discount-package list in the headless host against the scripted
// server: 23 goods in pages of 10, 10, 3 on one or two columns, opening a
// goods in the list's place, failures, and the tablet home pane's back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "goods/GoodsScreens.h"
#include "goods/TamvoDiscountGoodsCell.h"
#include "goods/TamvoDiscountPack.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "support/ScreenTest.h"
#include "ui/TamvoGoodsDetail.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace goods_packages_screen_test {

namespace {

// Drives the discount-package list screen through the headless host against a scripted shop
// server, with kPackListAction naming the list request that is both stubbed and checked.
// packagePage builds one page's reply. servePackages installs a handler that slices a total into
// pages of ten by the requested page number. showPackages creates the idiom's twin, pushes it over
// a blank root controller and waits for its first page. Each test then pages, taps or fails
// requests and checks the goods held, the requests sent and the views shown, while SetUp and
// TearDown clear the class registry around every test.
constexpr const char* kPackListAction = "goods!comboGoodsList.action";

// Builds a reply of `count` goods for page `page`, numbering them from (page − 1) × 10 so ids run
// from 100 upward across pages. For example, count 3 on page 3 gives numbers 20 to 22, ids 120 to
// 122 and names 合约套餐 20 to 22. A count of 0 gives an empty goodsList.
std::string packagePage(int count, int page) {
    std::string goods;
    for (int i = 0; i < count; ++i) {
        const int number = (page - 1) * 10 + i;
        // Commas go only between entries, so the first entry has none and the array stays valid
        // JSON.
        if (i) goods += ",";
        goods +=
            R"({"goodsId":")" + std::to_string(100 + number) + R"(","name":"合约套餐 )" +
            std::to_string(number) +
            R"(","description":"预存话费送手机，月享通话 500 分钟与流量 2G","price":"1999.00","marketPrice":"2999.00"})";
    }
    return R"({"ResultStatus":200,"goodsList":[)" + goods + "]}";
}

class GoodsPackagesScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerGoodsScreens();
        // The detail request gets a 500 reply; the only test that opens a goods checks the id the
        // request carried, not a loaded detail.
        replyShop("GET", "goods!goodsDetial.action", R"({"ResultStatus":500})");
        replyShop("GET", "goods!mayBelike.action", R"({"ResultStatus":200,"goodsList":[]})");
    }
    void TearDown() override {
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    void servePackages(int total) {
        // The handler reads page.pageNumber and serves min(10, total − (page − 1) × 10), floored
        // at 0. For 23 goods, pages 1, 2 and 3 get 10, 10 and 3, and page 4 would get none.
        server().handle("GET", shopPath(kPackListAction), [total](const testing_support::RecordedRequest& r) {
            const int page = std::stoi(r.queryValue("page.pageNumber"));
            return testing_support::FakeReply::json(
                packagePage(std::max(0, std::min(10, total - (page - 1) * 10)), page));
        });
    }
    std::shared_ptr<TamvoDiscountPack> showPackages() {
        // The screen is created by class name, so the tablet run gets the iPad twin and the phone
        // run the iPhone one.
        const auto twin =
            idiom() == kit::Idiom::Tablet ? "TamvoDiscountPack_iPad" : "TamvoDiscountPack_iPhone";
        auto screen = std::dynamic_pointer_cast<TamvoDiscountPack>(createScreen(twin, "x"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        // A plain root is shown first so the list is the second entry on the stack; tests count on
        // two controllers after opening a goods and one after going back.
        show(std::make_shared<kit::ViewController>(), true);
        navigation()->pushViewController(screen, false);
        // Returns only after the first page has loaded or failed, so every test starts from that
        // settled state.
        waitForPage(*screen);
        return screen;
    }
    bool waitForPage(const TamvoDiscountPack& screen) {
        // Advances the host clock a quarter second per step until paging stops loading, then half
        // a second more so the rows that arrived are laid out. The result says whether loading
        // ended, not whether it succeeded.
        const bool answered = runUntil([&] {
            host().advance(0.25);
            return !screen.paging().isLoading();
        });
        host().advance(0.5);
        return answered;
    }
    // Counts the sections of the table inside this screen, or -1 when none is found, so a missing
    // table cannot pass for an empty one.
    int tableSections(TamvoDiscountPack& screen) {
        auto* table = host().find<kit::TableView>(
            [&](kit::TableView& t) { return t.isDescendantOf(screen.view().get()); });
        return table ? table->numberOfSections() : -1;
    }
};

TEST_P(GoodsPackagesScreenTest, TwentyThreeGoodsComeInThreePagesOnOneOrTwoColumns) {
    servePackages(23);
    auto screen = showPackages();
    ASSERT_TRUE(screen);
    screen->tableViewNeedLoadNextPageData();
    ASSERT_TRUE(waitForPage(*screen));
    screen->tableViewNeedLoadNextPageData();
    ASSERT_TRUE(waitForPage(*screen));
    screen->tableViewNeedLoadNextPageData();  // the third page was short: nothing more is asked
    host().advance(1);
    EXPECT_EQ(screen->productArray().size(), 23u);
    const auto asked = shopRequests("GET", kPackListAction);
    // Exactly three requests show the short third page stopped paging; a further call would have
    // asked for page 4.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked.back().queryValue("page.pageNumber"), "3");
    EXPECT_EQ(asked.back().queryValue("page.pageSize"), "10");
    EXPECT_EQ(asked.back().queryValue("goods.id"), "");
    const bool tablet = idiom() == kit::Idiom::Tablet;
    // The phone shows one goods per section, giving 23. The tablet's two columns put two per
    // section, and 23 / 2 rounded up gives 12.
    EXPECT_EQ(tableSections(*screen), tablet ? 12 : 23);
    EXPECT_NE(host().findByText("合约套餐 0"), nullptr);
    EXPECT_NE(host().findByText("￥2999.00"), nullptr);
}

TEST_P(GoodsPackagesScreenTest, AGoodsOpensInTheListsPlace) {
    servePackages(23);
    auto screen = showPackages();
    ASSERT_TRUE(screen);
    // The fourth goods: the phone's fourth row, the tablet's second row on the right.
    const bool tablet = idiom() == kit::Idiom::Tablet;
    auto* table = host().find<kit::TableView>(
        [&](kit::TableView& t) { return t.isDescendantOf(screen->view().get()); });
    ASSERT_NE(table, nullptr);
    table->scrollToRowAtIndexPath(kit::IndexPath::forRow(0, tablet ? 1 : 3),
                                  kit::TableViewScrollPosition::Top, false);
    settle();
    // The buy button is matched through its cell two superviews up and that cell's index path. On
    // the tablet, (row 1, section 1) is the right column of the second section.
    auto* button = host().find<kit::Button>([&](kit::Button& b) {
        auto* goods =
            dynamic_cast<TamvoDiscountGoodsCell*>(b.superview() ? b.superview()->superview() : nullptr);
        return goods && goods->buyPackBtn.get() == &b &&
               (tablet ? goods->indexPath == kit::IndexPath::forRow(1, 1) : goods->indexPath.section == 3);
    });
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(host().tap(*button));
    host().advance(1);
    const auto stack = navigation()->viewControllers();
    // Two controllers means the blank root and the detail, with the list replaced rather than
    // covered.
    ASSERT_EQ(stack.size(), 2u);
    auto detail = std::dynamic_pointer_cast<TamvoGoodsVC>(stack.back());
    ASSERT_TRUE(detail);
    // The detail's request may still be on its way to the server.
    ASSERT_TRUE(runUntil([&] { return !shopRequests("GET", "goods!goodsDetial.action").empty(); }));
    // The fourth goods is number 3 on page 1, hence id 103.
    EXPECT_EQ(shopRequests("GET", "goods!goodsDetial.action").back().queryValue("id"), "103");
}

TEST_P(GoodsPackagesScreenTest, NoAnswerShowsTheBadNetworkViewWhoseTapAsksAgain) {
    // Dropping the connection makes the first page fail outright.
    server().dropConnection("GET", shopPath(kPackListAction));
    auto screen = showPackages();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isShowingBadNetwork());
    // The handler is installed before the retry tap, so the request that tap sends is answered
    // with three goods.
    servePackages(3);
    host().advance(2);  // the manager's error message goes by first
    auto* view = host().findByText("网络不给力，点击重新加载");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(*view)));
    ASSERT_TRUE(waitForPage(*screen));
    EXPECT_FALSE(screen->isShowingBadNetwork());
    EXPECT_EQ(screen->productArray().size(), 3u);
}

// A first page the server refused in its words is no list without goods
// either: the bad-network view, whose tap asks again.
TEST_P(GoodsPackagesScreenTest, ARefusedFirstPageShowsTheBadNetworkViewNotTheEmptyOne) {
    replyShopStatus("GET", kPackListAction, 999);
    auto screen = showPackages();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isShowingBadNetwork());
    // Both views are checked because a refusal must not leave the empty view up as well.
    EXPECT_FALSE(screen->isShowingEmpty());
    servePackages(3);
    host().advance(2);  // the manager's message goes by first
    auto* view = host().findByText("网络不给力，点击重新加载");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(*view)));
    ASSERT_TRUE(waitForPage(*screen));
    EXPECT_FALSE(screen->isShowingBadNetwork());
    EXPECT_EQ(screen->productArray().size(), 3u);
}

TEST_P(GoodsPackagesScreenTest, AFailedOrRefusedPageKeepsTheGoodsShown) {
    servePackages(23);
    auto screen = showPackages();
    ASSERT_TRUE(screen);
    // After page one loads, page two's connection is dropped; the ten goods shown must stay, with
    // no bad-network view over them.
    server().dropConnection("GET", shopPath(kPackListAction));
    screen->tableViewNeedLoadNextPageData();
    ASSERT_TRUE(waitForPage(*screen));
    EXPECT_EQ(screen->productArray().size(), 10u);
    EXPECT_FALSE(screen->isShowingBadNetwork());
    // A refresh answered with status 500 must likewise keep the ten goods and not show the empty
    // view.
    replyShopStatus("GET", kPackListAction, 500);
    screen->tableViewNeedLoadNewData();
    ASSERT_TRUE(waitForPage(*screen));
    EXPECT_EQ(screen->productArray().size(), 10u);
    EXPECT_FALSE(screen->isShowingEmpty());
    servePackages(23);
    screen->tableViewNeedLoadNextPageData();  // the failed page is asked again
    ASSERT_TRUE(waitForPage(*screen));
    // The retry asks for page 2 again, not page 3, so the failed page was not counted as loaded.
    EXPECT_EQ(shopRequests("GET", kPackListAction).back().queryValue("page.pageNumber"), "2");
    EXPECT_EQ(screen->productArray().size(), 20u);
}

TEST_P(GoodsPackagesScreenTest, AnEmptyListShowsTheEmptyView) {
    servePackages(0);
    auto screen = showPackages();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isShowingEmpty());
    EXPECT_NE(host().findByText("暂无优惠套餐"), nullptr);
}

TEST_P(GoodsPackagesScreenTest, BackInTheHomePagePaneFirstTellsTheHomePage) {
    servePackages(3);
    auto screen = showPackages();
    ASSERT_TRUE(screen);
    // Only the tablet twin is a TamvoHomePagePane, and the assertion ties that to the idiom.
    auto* pane = dynamic_cast<TamvoHomePagePane*>(screen.get());
    ASSERT_EQ(pane != nullptr, idiom() == kit::Idiom::Tablet);
    if (pane) pane->setIsHomePage(true);
    auto* back = host().find<kit::Button>(
        [&](kit::Button& b) { return b.currentTitle() == "返回" && b.isDescendantOf(screen->view().get()); });
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(host().tap(*back));
    host().advance(1);
    // On the tablet, with the pane marked as home page, 返回 posts HomeBackBtnTapped once; the phone
    // posts nothing. In both cases the list is popped, leaving the root alone.
    EXPECT_EQ(postCount("HomeBackBtnTapped"), pane ? 1 : 0);
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
}

TAMVO_BOTH_IDIOMS(GoodsPackagesScreenTest);

}  // namespace

}  // namespace goods_packages_screen_test
