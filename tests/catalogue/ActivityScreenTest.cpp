// The activity and promotion screens against the scripted server, on both
// idioms: the poster fitted to its picture, paging to the end of an
// activity, the tablet's tiles, and what refused, unreadable, failed or late
// replies leave on screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RecordingGoodsDetail.h"
#include "catalogue/CatalogueScreens.h"
#include "catalogue/TamvoActivityGoodsVC.h"
#include "catalogue/TamvoHDVC.h"
#include "gfx/Bitmap.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "kit/ScrollView.h"
#include "net/HttpClient.h"
#include "support/ScreenTest.h"
#include "ui/PullRefreshView.h"
#include "ui/TamvoProductFliterCell_iPad.h"
#include "ui/TamvoScreens.h"
#include "ui/UITableViewPull.h"

namespace activity_screen_test {

namespace {

using catalogue_test::RecordingGoodsDetail;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

constexpr const char* kActivityGoodsAction = "mobie_manager!twoList.action";

// Activity "8" of `total` goods, numbered from 0, paged as the request asks.
FakeReply activityReply(const RecordedRequest& request, int total) {
    // Page and size come from the request's form; a missing or non-numeric field reads as 0
    // through atoi and is raised to 1, so a request with no form at all is answered as page 1 of
    // one-goods pages.
    const int page = std::max(1, std::atoi(request.formValue("page.pageNumber").c_str()));
    const int size = std::max(1, std::atoi(request.formValue("page.pageSize").c_str()));
    nlohmann::json goods = nlohmann::json::array();
    // Goods are numbered across pages: with a total of 25, page 3 of size 10 runs i from 20 to
    // min(25, 30), giving five goods, a short page; page 4 would start at 30 and give an empty
    // list.
    for (int i = (page - 1) * size; i < std::min(total, page * size); ++i)
        goods.push_back({{"goodsId", std::to_string(i)},
                         {"name", "活动商品" + std::to_string(i)},
                         {"price", std::to_string(500 + i) + ".00"},
                         {"level", i % 6}});
    // A ResultStatus of 200 is what the list takes as a good reply; the failure test swaps in 999
    // through replyShopStatus to see the refused case.
    return FakeReply::json(nlohmann::json{{"ResultStatus", 200}, {"goodsList", goods}}.dump());
}

// A solid orange PNG at scale 1 with exactly the given size, so the poster test can predict the
// fitted frame from the 640 by 900 proportions alone.
FakeReply pngReply(double width, double height) {
    gfx::Bitmap bitmap({width, height}, 1);
    bitmap.context().fillRect({0, 0, width, height}, gfx::Color::orange());
    return FakeReply{200, bitmap.pngData(), "image/png", {}};
}

class ActivityScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The registry is cleared before RecordingGoodsDetail installs and the catalogue screens
        // register, so createScreen and the list's taps resolve to these classes and not to any
        // left by an earlier test.
        kit::ClassRegistry::shared().clear();
        RecordingGoodsDetail::install();
        registerCatalogueScreens();
    }
    void TearDown() override {
        // The list is released before the registry is cleared and the base teardown runs, so the
        // screen does not outlive the host and server it was built on.
        list_.reset();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    // A stem becomes the class of the idiom under test: "TamvoCXVC" gives "TamvoCXVC_iPhone" on
    // the phone and "TamvoCXVC_iPad" on the tablet.
    std::string idiomClass(const std::string& stem) const { return stem + (phone() ? "_iPhone" : "_iPad"); }

    void serveActivity(int total) {
        // The handler pages each request on its own form values, so the one handler answers first
        // pages, pull-ups, pull-downs and reloads alike.
        server().handle("POST", shopPath(kActivityGoodsAction),
                        [total](const RecordedRequest& r) { return activityReply(r, total); });
    }
    // The promotion list (or another list class) of activity "8" in a navigation of its own.
    void showList(const std::string& stem = "TamvoCXVC") {
        // A class that is not an activity goods list casts to empty, which the ASSERT below turns
        // into a failure rather than a crash on setActionId.
        list_ = std::dynamic_pointer_cast<TamvoActivityGoodsVC>(createScreen(idiomClass(stem), "促销"));
        ASSERT_TRUE(list_);
        list_->setActionId("8");
        show(list_, true);
        navigation()->setNavigationBarHidden(true);
    }
    std::vector<RecordedRequest> asked() const { return shopRequests("POST", kActivityGoodsAction); }
    // Reads the newest request, so it may only be called once at least one goods request has been
    // recorded.
    std::string lastPageAsked() const { return asked().back().formValue("page.pageNumber"); }
    int goods() const { return list_->list().count(); }
    // Rows come from the data source rather than the goods count, because the tablet puts two
    // goods in a row: seven goods give four rows there and seven on the phone.
    int rows() const {
        auto& table = list_->goodsTable();
        return table.dataSource()->numberOfRowsInSection(table, 0);
    }
    // Waits for `requests` requests in all and their replies shown, the loading ended.
    bool waitFor(size_t requests) {
        // Done only when the count of requests matches exactly and none is still under way; the
        // done-loading delay is then advanced each time so the table can leave its reloading state
        // before the check.
        return host().runUntil([&] {
            if (asked().size() != requests || net::HttpClient::requestsUnderWay() > 0) return false;
            host().advance(TamvoActivityGoodsVC::kDoneLoadingDelay);
            return !list_->goodsTable().reloading();
        });
    }
    // The cell of `row`, scrolled into view.
    std::shared_ptr<kit::TableViewCell> cellAt(int row) {
        // The row is scrolled to the middle and the host settled before the cell is asked for, so
        // the table has laid one out for that row.
        list_->goodsTable().scrollToRowAtIndexPath({0, row}, kit::TableViewScrollPosition::Middle, false);
        host().settle();
        return list_->goodsTable().cellForRowAtIndexPath({0, row});
    }
    void pull(bool up) {
        auto& table = list_->goodsTable();
        // The footer stands for a pull-up, asking the next page, and the header for a pull-down,
        // starting again at page 1.
        auto view = up ? table.footerView() : table.headerView();
        ASSERT_TRUE(view);
        table.reloadTableViewDataSource(*view);
        host().settle();
    }

    std::shared_ptr<TamvoActivityGoodsVC> list_;
};

TEST_P(ActivityScreenTest, AListPagesByTenUntilAShortOrEmptyPageAndAPullDownStartsAgain) {
    struct Case {
        int total;
        std::vector<std::string> pages;
    };
    // With pages of ten, 25 goods take pages 1 to 3 and stop at the short third; 10 goods need
    // page 2 to come back empty; 7 goods stop after the short first page.
    const Case cases[] = {{25, {"1", "2", "3"}}, {10, {"1", "2"}}, {7, {"1"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        server().clearLog();
        serveActivity(c.total);
        showList();
        ASSERT_TRUE(waitFor(1));
        // Counting starts at 2 because showing the list already asked page 1.
        for (size_t n = 2; n <= c.pages.size(); ++n) {
            pull(true);
            ASSERT_TRUE(waitFor(n));
        }
        // The end: a pull-up asks nothing and only ends the loading.
        pull(true);
        // No request follows a pull-up at the end, so waitFor cannot be used; only the delay is
        // advanced for the loading to end.
        host().advance(TamvoActivityGoodsVC::kDoneLoadingDelay);
        EXPECT_FALSE(list_->goodsTable().reloading());
        std::vector<std::string> pages;
        for (const auto& request : asked()) {
            pages.push_back(request.formValue("page.pageNumber"));
            EXPECT_EQ(request.formValue("activityId"), "8");
            EXPECT_EQ(request.formValue("page.pageSize"), "10");
        }
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(goods(), c.total);
        // Tablet rows are the goods halved and rounded up: 25 goods give 13 rows, 10 give 5 and 7
        // give 4.
        EXPECT_EQ(rows(), phone() ? c.total : (c.total + 1) / 2);
        EXPECT_FALSE(list_->goodsTable().isHidden());

        // A pull-down asks page 1 again and replaces the list, so goods fall back to at most ten:
        // 25 becomes 10 and 7 stays 7.
        pull(false);
        ASSERT_TRUE(waitFor(c.pages.size() + 1));
        EXPECT_EQ(lastPageAsked(), "1");
        EXPECT_EQ(goods(), std::min(c.total, 10));
    }
}

TEST_P(ActivityScreenTest, ATappedGoodsOpensItsDetailAndTheTabletTilesCountTwoARow) {
    serveActivity(7);
    showList();
    ASSERT_TRUE(waitFor(1));
    host().advance(1);

    struct Tap {
        int row;
        int tile;
        std::string goodsId;  // empty: nothing opens
    };
    std::vector<Tap> taps;
    if (phone()) {
        // On the phone each row is one goods, so rows 4 and 6 open goods 4 and 6.
        taps = {{4, 0, "4"}, {6, 0, "6"}};
    } else {
        // Row 3 holds goods 6 alone; a tap between the tiles does nothing.
        auto* cell = dynamic_cast<TamvoProductFliterCell_iPad*>(cellAt(3).get());
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->leftView().isHidden());
        EXPECT_TRUE(cell->rightView().isHidden());
        // A tablet row r holds goods 2r and 2r+1, so row 2 gives goods 4 on the left and 5 on the
        // right; a tile of -1 marks the tap between them.
        taps = {{2, 0, "4"}, {2, 1, "5"}, {2, -1, ""}};
    }
    for (const auto& tap : taps) {
        // Traces the goods index of the tap: row 2, tile 1 reads 5; the gap tap on row 2 reads 3.
        SCOPED_TRACE(tap.row * 2 + tap.tile);
        auto cell = cellAt(tap.row);
        ASSERT_TRUE(cell);
        bool tapped = false;
        if (phone()) {
            tapped = host().tap(*cell);
        } else if (tap.tile < 0) {
            const auto frame = cell->convertRect(cell->bounds(), nullptr);
            // The point lies four points left of where the right tile begins, halfway down the
            // cell, in window coordinates from converting the bounds to no view.
            tapped = host().tapAt({frame.origin.x + TamvoProductFliterCell_iPad::kRightTileX - 4,
                                   frame.origin.y + frame.size.height / 2});
        } else {
            auto* ipadCell = dynamic_cast<TamvoProductFliterCell_iPad*>(cell.get());
            tapped = host().tap(tap.tile == 0 ? ipadCell->leftView() : ipadCell->rightView());
        }
        ASSERT_TRUE(tapped);
        host().advance(1);
        // The cast is empty when the tap pushed no detail, which is what the gap tap must leave.
        auto detail = std::dynamic_pointer_cast<RecordingGoodsDetail>(navigation()->topViewController());
        if (tap.goodsId.empty()) {
            EXPECT_FALSE(detail);
            continue;
        }
        ASSERT_TRUE(detail);
        ASSERT_TRUE(detail->summary);
        EXPECT_EQ(base::json::stringValue(*detail->summary, "goodsId"), tap.goodsId);
        EXPECT_FALSE(detail->isHomePage());
        navigation()->popViewControllerAnimated(false);
        host().advance(1);
        // Back on the list, the tapped row is no longer drawn chosen.
        EXPECT_FALSE(list_->goodsTable().indexPathForSelectedRow());
        EXPECT_FALSE(cell->isSelected());
    }
    // Opening and closing details never reloads the list: the one request is still the first page.
    EXPECT_EQ(asked().size(), 1u);
}

TEST_P(ActivityScreenTest, FailuresEndTheLoadingKeepTheGoodsAndTheReloadAsksTheFailedPage) {
    serveActivity(25);
    showList();
    ASSERT_TRUE(waitFor(1));

    struct Case {
        const char* name;
        std::function<void()> script;
        bool noNetworkPicture;
    };
    // Three kinds of failure: a refused status, a body that is not JSON, and a dropped connection;
    // only the dropped connection swaps the table for the no-network picture.
    const Case cases[] = {
        {"status 999", [&] { replyShopStatus("POST", kActivityGoodsAction, 999); }, false},
        {"unreadable",
         [&] { server().reply("POST", shopPath(kActivityGoodsAction), FakeReply::text("<html>")); }, false},
        {"transport", [&] { server().dropConnection("POST", shopPath(kActivityGoodsAction)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        const size_t before = asked().size();
        pull(true);
        ASSERT_TRUE(waitFor(before + 1));
        host().advance(1.5);
        // After any failure the first page's ten goods stay, the current page stays 1 and a next
        // page is still expected, so the following pull-up asks page 2 again.
        EXPECT_EQ(goods(), 10);
        EXPECT_EQ(list_->list().currentPage(), 1u);
        EXPECT_TRUE(list_->list().hasNextPage());
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner);
        EXPECT_EQ(list_->goodsTable().isHidden(), c.noNetworkPicture);
        EXPECT_EQ(list_->badNetworkView().isHidden(), !c.noNetworkPicture);
        // Paging is served again before the reload so the retry succeeds and the next case starts
        // from a working server.
        serveActivity(25);
        if (c.noNetworkPicture) {
            auto* reload = host().findByText("重新加载");
            ASSERT_TRUE(reload);
            ASSERT_TRUE(host().tap(*reload));
            ASSERT_TRUE(waitFor(before + 2));
            // The reload asks the page that failed, page 2, and adds its ten goods to the ten
            // kept, giving 20.
            EXPECT_EQ(lastPageAsked(), "2");
            EXPECT_EQ(goods(), 20);
            EXPECT_FALSE(list_->goodsTable().isHidden());
        }
    }
}

TEST_P(ActivityScreenTest, AFirstPageThatFailsOrIsEmptyIsAskedAgainWhenTheListComesBack) {
    server().dropConnection("POST", shopPath(kActivityGoodsAction));
    showList("TamvoHDDetailVC");
    ASSERT_TRUE(waitFor(1));
    host().advance(1.5);
    EXPECT_FALSE(list_->badNetworkView().isHidden());
    EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner);

    // Another screen over the list, then back: page 1 again, now empty.
    replyShop("POST", kActivityGoodsAction, R"({"ResultStatus":200,"goodsList":[]})");
    // Pushing another screen and popping it brings the list back into sight, which is when a
    // failed or empty first page is asked again.
    navigation()->pushViewController(std::make_shared<kit::ViewController>(), false);
    host().advance(1);
    navigation()->popViewControllerAnimated(false);
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(lastPageAsked(), "1");
    // An empty first page shows the empty-goods view, not the bad-network one, and leaves no HUD.
    EXPECT_FALSE(list_->emptyProductView().isHidden());
    EXPECT_TRUE(list_->badNetworkView().isHidden());
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    host().advance(1);

    serveActivity(3);
    navigation()->pushViewController(std::make_shared<kit::ViewController>(), false);
    host().advance(1);
    navigation()->popViewControllerAnimated(false);
    ASSERT_TRUE(waitFor(3));
    EXPECT_EQ(goods(), 3);
    // With goods, coming back asks nothing.
    navigation()->pushViewController(std::make_shared<kit::ViewController>(), false);
    host().advance(1);
    navigation()->popViewControllerAnimated(false);
    host().advance(1);
    // Three requests in all: the dropped one, the empty one and the one with three goods; the last
    // return asked nothing.
    EXPECT_EQ(asked().size(), 3u);
}

// Closed before its first page arrives, the list takes its spinner with it;
// the late page stops nothing another screen started.
TEST_P(ActivityScreenTest, ClosedBeforeItsFirstPageArrivesItStopsItsSpinner) {
    // A default request carries no form values, so page and size both become 1 and the held reply
    // holds goods 0 alone.
    server().hold("POST", shopPath(kActivityGoodsAction), activityReply({}, 3));
    show(std::make_shared<kit::ViewController>(), true);
    list_ = std::dynamic_pointer_cast<TamvoActivityGoodsVC>(createScreen(idiomClass("TamvoCXVC"), "促销"));
    ASSERT_TRUE(list_);
    list_->setActionId("8");
    navigation()->pushViewController(list_, false);
    // Only the request is awaited here; its reply stays held until release below.
    ASSERT_TRUE(host().runUntil([&] { return asked().size() == 1u; }));
    // The frame after the push shows the wait of the screen now in sight.
    host().advance(0);
    settle();
    ASSERT_EQ(hud().kind, ProgressHUD::Kind::spinner);
    navigation()->popViewControllerAnimated(false);
    // Dropping the test's pointer lets the popped list go away while its first page is still held.
    list_.reset();
    host().advance(0);
    settle();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    // This spinner plays the wait of some other screen; once the late page lands it must still be
    // up.
    ProgressHUD::startIsEnabled(true);  // what the next screen shows
    server().release();
    ASSERT_TRUE(host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }));
    settle();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::spinner);
}

TEST_P(ActivityScreenTest, APullUpOvertakenByAPullDownIsDroppedWhenItsReplyComesLate) {
    serveActivity(25);
    showList();
    ASSERT_TRUE(waitFor(1));
    // The hold catches the pull-up's page 2; the page 1 reply set next answers the pull-down with
    // a single goods.
    server().hold("POST", shopPath(kActivityGoodsAction), activityReply({}, 25));
    pull(true);
    ASSERT_TRUE(server().waitForRequests(2));
    replyShop("POST", kActivityGoodsAction, R"({"ResultStatus":200,"goodsList":[{"goodsId":"90"}]})");
    pull(false);
    // Three requests: the first page, the held page 2 and the pull-down's page 1, whose one goods
    // replaced the list.
    ASSERT_TRUE(host().runUntil([&] { return asked().size() == 3 && goods() == 1; }));
    // The held page 2 arrives after page 1 and changes nothing.
    server().release();
    ASSERT_TRUE(host().runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }));
    host().advance(1);
    EXPECT_EQ(goods(), 1);
    // One goods is shorter than a page of ten, so the list expects no next page, and the late page
    // 2 did not turn that back.
    EXPECT_FALSE(list_->list().hasNextPage());
    EXPECT_EQ(list_->list().currentPage(), 1u);
}

TEST_P(ActivityScreenTest, ThePosterFitsItsPictureAndTakingPartOpensTheActivitysGoods) {
    serveActivity(25);
    // A 640 by 900 poster, taller than wide, so its fitted width depends on the height the page
    // leaves.
    server().reply("GET", "/poster-8.png", pngReply(640, 900));
    auto page = std::dynamic_pointer_cast<TamvoHDVC>(createScreen(idiomClass("TamvoHDVC"), "活动"));
    ASSERT_TRUE(page);
    page->setActionId("8");
    page->setImgPath(server().url("/poster-8.png"));
    show(page, true);
    navigation()->setNavigationBarHidden(true);
    ASSERT_TRUE(host().runUntil([&] { return !page->postImageView().isHidden(); }));
    host().advance(TamvoHDVC::kFadeDuration);
    // In its proportions, as wide as the page unless its whole would not fit
    // above the button; never narrower than half the page (then it scrolls).
    const gfx::Size room = page->imgContainer().bounds().size;
    // For example, a room 320 wide and 500 tall with a top of 20 gives (500 − 20) × 640 / 900 ≈
    // 341, clamped down to 320; a room only 200 tall gives 160, raised to the half-width floor.
    const double width =
        std::clamp((room.height - TamvoHDVC::kPosterTop) * 640 / 900, room.width / 2, room.width);
    const gfx::Rect frame = page->postImageView().frame();
    EXPECT_NEAR(frame.size.width, width, 0.5);
    EXPECT_NEAR(frame.size.height, frame.size.width * 900 / 640, 0.5);
    EXPECT_NEAR(frame.midX(), room.width / 2, 1);
    EXPECT_EQ(frame.origin.y, TamvoHDVC::kPosterTop);
    // The container scrolls exactly to the poster's bottom edge, so a poster held at half the
    // page's width and taller than the room can be scrolled through.
    EXPECT_EQ(page->imgContainer().contentSize(), (gfx::Size{room.width, frame.maxY()}));
    EXPECT_DOUBLE_EQ(page->postImageView().alpha(), 1);

    ASSERT_TRUE(host().tap(page->participateBtn()));
    host().advance(1);
    list_ = std::dynamic_pointer_cast<TamvoActivityGoodsVC>(navigation()->topViewController());
    ASSERT_TRUE(list_);
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(asked().front().formValue("activityId"), "8");
    EXPECT_EQ(goods(), 10);
    host().advance(1);

    // The goods list's back button returns to the poster; the poster's own
    // back pops on the phone and leaves the tablet home page's pane.
    auto* back = host().findByText("返回");
    ASSERT_TRUE(back);
    ASSERT_TRUE(host().tap(*back));
    host().advance(1);
    EXPECT_EQ(navigation()->topViewController(), page);
    // The count is taken before the back so only this back's notification is measured.
    const int leaves = postCount(TamvoHDVC::kHomeBackNotification);
    page->backBtnTapped();
    host().advance(1);
    // The phone's back pops and posts nothing; the tablet's posts one notification to leave the
    // home page's pane.
    EXPECT_EQ(postCount(TamvoHDVC::kHomeBackNotification), leaves + (phone() ? 0 : 1));
}

TEST_P(ActivityScreenTest, APosterThatCannotBeLoadedLeavesTheBackgroundAndTheButton) {
    // A 404 with a text body, so the poster view has no picture to show.
    server().reply("GET", "/missing.png", FakeReply::text("no", 404));
    auto page = std::dynamic_pointer_cast<TamvoHDVC>(createScreen(idiomClass("TamvoHDVC"), "活动"));
    ASSERT_TRUE(page);
    page->setImgPath(server().url("/missing.png"));
    show(page, true);
    ASSERT_TRUE(host().runUntil([&] { return !page->postImageView().isLoading(); }));
    host().advance(1);
    // The failed poster stays hidden while the take-part button remains usable.
    EXPECT_TRUE(page->postImageView().isHidden());
    EXPECT_FALSE(page->participateBtn().isHidden());
}

// Runs every test of the fixture once on the phone idiom and once on the tablet.
TAMVO_BOTH_IDIOMS(ActivityScreenTest);

}  // namespace

}  // namespace activity_screen_test
