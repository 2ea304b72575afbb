// The home page as the program shows it over the sample server.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CatalogueRoadParts.h"
#include "RecordingGoodsDetail.h"
#include "account/TamvoSignView.h"
#include "base/Folders.h"
#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "catalogue/TamvoActivityGoodsVC.h"
#include "catalogue/TamvoHDVC.h"
#include "catalogue/TamvoHomeVC_iPad.h"
#include "catalogue/TamvoHomeVC_iPhone.h"
#include "catalogue/TamvoProductFliterVC.h"
#include "catalogue/TamvoRecommendCell_iPhone.h"
#include "catalogue/TamvoRecommendView_iPad.h"
#include "catalogue/TamvoSearchDisplayDelegate.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "kit/PageControl.h"
#include "kit/RemoteImageView.h"
#include "kit/ScrollView.h"
#include "kit/TabBar.h"
#include "net/HttpClient.h"
#include "services/TamvoHotline.h"
#include "support/ScreenRoadTest.h"
#include "support/ScreenWindow.h"
#include "sys/Analytics.h"
#include "sys/Application.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"
#include "ui/UITableViewPull.h"

namespace home_road_test {

namespace {

using catalogue_test::RecordingGoodsDetail;

using catalogue_test::findController;
using catalogue_test::hasEvent;
using catalogue_test::pageViews;

// Runs the home page over the sample server, once for each idiom. Its helpers hide where each
// idiom puts what the page opens: the phone pushes it onto the home tab's navigation stack, and
// the tablet pushes it into the home page's right pane.
class HomeRoadTest : public testing_support::ScreenRoadTest {
  protected:
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    // findController searches under the root for a TamvoHomeVC and can come back empty, so the
    // tests assert the page before they use it.
    std::shared_ptr<TamvoHomeVC> home() const { return findController<TamvoHomeVC>(root()); }
    // The screen on top of what the home page opened: its tab's stack, or the tablet's right pane.
    std::shared_ptr<kit::ViewController> opened() const {
        // On the tablet the static_pointer_cast takes the page to be a TamvoHomeVC_iPad and not
        // null. The top of the right pane's stack is what the page opened last.
        auto page = home();
        if (phone()) return page->navigationController()->topViewController();
        return std::static_pointer_cast<TamvoHomeVC_iPad>(page)->rightViewController()->topViewController();
    }
    ::testing::AssertionResult keepScreenshot(const std::string& screen) {
        // Writes a PNG named catalogue-<screen>-<idiom>.png into the temp directory. For example,
        // "home" on the phone gives catalogue-home-<phone idiom name>.png. It returns an
        // AssertionResult, so a failed render shows up in EXPECT_TRUE.
        return testing_support::renderScreenshot(
            host(), tempDir() / ("catalogue-" + screen + "-" + testing_support::idiomName(idiom()) + ".png"));
    }
    // Pulls the goods list up once and waits for what it asks.
    bool pullUp(TamvoActivityGoodsVC& list) {
        auto& table = list.goodsTable();
        // With no footer there is nothing to pull, and returning false makes the caller's ASSERT
        // fail instead of going on as if a page had been asked for.
        if (!table.footerView()) return false;
        // Reloading through the footer plays the part of the finger's pull-up. idle() then waits
        // for the request it sends and for the reply.
        table.reloadTableViewDataSource(*table.footerView());
        return idle();
    }
    // Taps the first recommendation, whose picture is `path`, where it shows.
    bool tapFirstRecommendation(const std::string& path) {
        // Phone rows are cells holding one recommendation each, so the cell is found by the suffix
        // of its picture's URL.
        if (phone()) {
            auto* cell = host().find<TamvoRecommendCell_iPhone>(
                [&](TamvoRecommendCell_iPhone& c) { return c.showImageView().imageURL().ends_with(path); });
            return cell && host().tap(*cell);
        }
        // Tablet tiles come two to a row, so section 0, tile 0 is recommendation 0. `path` plays
        // no part on this idiom.
        auto* tile = host().find<TamvoRecommendView_iPad>(
            [](TamvoRecommendView_iPad& t) { return t.indexPath().section == 0 && t.indexPath().tile == 0; });
        return tile && host().tap(*tile);
    }
};

// Taps a recommendation and checks that the detail receives the goods request's reply whole.
TEST_P(HomeRoadTest, TheSampleFeedShowsAndARecommendationHandsItsSummaryToTheDetail) {
    // Installed before the page loads, so the goods detail the tap opens is a RecordingGoodsDetail
    // that keeps the summary it was handed.
    RecordingGoodsDetail::install();
    ASSERT_TRUE(idle());
    auto page = home();
    ASSERT_TRUE(page);
    EXPECT_TRUE(everyControlTappable());
    // The sample feed holds 6 banners and 6 recommendations, and the carousel has one page per
    // banner.
    EXPECT_EQ(page->feed().banners().size(), 6u);
    ASSERT_EQ(page->feed().recommendations().size(), 6u);
    EXPECT_EQ(page->homePageView()->totalPages(), 6);
    EXPECT_TRUE(page->badNetWork()->isHidden());
    EXPECT_TRUE(keepScreenshot("home"));

    // The id is read before the tap so that it can be compared with the summary the detail later
    // receives.
    const auto goodsId = page->feed().recommendations()[0].goodsId;
    ASSERT_TRUE(tapFirstRecommendation(page->feed().recommendations()[0].imgPath));
    ASSERT_TRUE(idle());
    // One more second lets the push or the pane's slide finish before the top of the stack is
    // read.
    host().advance(1);

    // This repeats opened(): the phone's tab stack, or the tablet's right pane.
    std::shared_ptr<kit::ViewController> top;
    if (phone())
        top = page->navigationController()->topViewController();
    else
        top = std::static_pointer_cast<TamvoHomeVC_iPad>(page)->rightViewController()->topViewController();
    auto detail = std::dynamic_pointer_cast<RecordingGoodsDetail>(top);
    ASSERT_TRUE(detail);
    EXPECT_TRUE(everyControlTappable());
    ASSERT_TRUE(detail->summary);
    // The summary is the goods reply as it came: a ResultStatus of 200, the tapped goodsId and a
    // name that is not empty.
    EXPECT_EQ(base::json::intValue(*detail->summary, "ResultStatus"), 200);
    EXPECT_EQ(base::json::stringValue(*detail->summary, "goodsId"), goodsId);
    EXPECT_FALSE(base::json::stringValue(*detail->summary, "name").empty());
    // isHomePage holds only on the tablet, where the detail opens inside the home page's pane.
    EXPECT_EQ(detail->isHomePage(), !phone());
}

TEST_P(HomeRoadTest, PhoneHotlineOffersTheNumberAndSignInAsksToLogInThenShowsThePopUpThenTheToast) {
    // Only the phone shows these buttons on its home page.
    if (!phone()) GTEST_SKIP() << "the tablet's sign-in and hotline belong to its root";
    ASSERT_TRUE(idle());
    auto* hotline = host().findByText(TamvoHomeVC_iPhone::kHotlineButtonTitle);
    ASSERT_TRUE(hotline);
    ASSERT_TRUE(host().tap(*hotline));
    host().settle();
    ASSERT_TRUE(visibleAlert());
    // The question shows the number grouped by spaces. Confirming it records a tel: URL carrying
    // the digits alone.
    EXPECT_EQ(visibleAlert()->message, "致电4001 2345 67?");
    ASSERT_TRUE(pressAlertButton(1));
    const auto& urls = sys::Application::shared().recordedURLs();
    ASSERT_FALSE(urls.empty());
    EXPECT_EQ(urls.back(), "tel:4001234567");
    // Nothing here places calls: the person is told so and given the number.
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title, TamvoHotline::kCannotCallTitle);
    EXPECT_EQ(visibleAlert()->message, std::string(TamvoHotline::kCannotCallMessage) + "4001 2345 67");
    // messageLineHolds checks that wrapping keeps the label and the number on one line.
    EXPECT_TRUE(visibleAlert()->messageLineHolds("热线：4001 2345 67")) << "热线： parted from its number";
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_FALSE(visibleAlert());

    // Still logged out: sign-in asks to log in first, and confirming posts exactly one pushToLogin
    // notification.
    auto* sign = host().findByText(TamvoHomeVC_iPhone::kSignButtonTitle);
    ASSERT_TRUE(sign);
    ASSERT_TRUE(host().tap(*sign));
    host().settle();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoHomeVC_iPhone::kSignLoginQuestion);
    const int before = postCount("pushToLogin");
    ASSERT_TRUE(pressAlertButton(1));
    EXPECT_EQ(postCount("pushToLogin"), before + 1);
    host().advance(1);
    // Closes whatever the login notification presented, so the steps after it act on the home page
    // again.
    if (auto presented = root()->presentedViewController()) presented->dismissViewControllerAnimated(false);
    host().advance(1);

    // Logged in: the first sign-in of the day shows the pop-up, the second the toast.
    logIn(kDemoUser, kDemoPassword);
    // The first sign-in of the day shows the pop-up in TamvoSignView's mask window. A tap at (5,
    // 300), near the left edge, takes it away.
    ASSERT_TRUE(host().tap(*host().findByText(TamvoHomeVC_iPhone::kSignButtonTitle)));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(TamvoSignView::sharedView()->maskWindow());
    ASSERT_TRUE(host().tapAt({5, 300}));
    host().advance(1);
    EXPECT_FALSE(TamvoSignView::sharedView()->maskWindow());
    // The second sign-in that day shows only the success HUD with kAlreadySignedText, and no
    // pop-up.
    ASSERT_TRUE(host().tap(*host().findByText(TamvoHomeVC_iPhone::kSignButtonTitle)));
    ASSERT_TRUE(runUntil([&] { return hud().kind == ProgressHUD::Kind::success; }));
    EXPECT_EQ(hud().text, TamvoHomeVC_iPhone::kAlreadySignedText);
    EXPECT_FALSE(TamvoSignView::sharedView()->maskWindow());
    // TamvoSignView is shared across tests, so its state is reset before the next one runs.
    TamvoSignView::resetForTesting();
}

// The server stops; 签到 waits; the banner turns its page and a finger
// that scrolls the page lands on it mid-turn; the time-out alert comes in
// front. Behind it the banner rests on a page, not between two.
TEST_P(HomeRoadTest, PhoneBannerRestsOnAPageBehindTheTimeOutAlert) {
    // The strip and its turning are the same on the tablet, but there the sign-in button belongs
    // to the root.
    if (!phone())
        GTEST_SKIP() << "the tablet's sign-in belongs to its root; its strip is the same (CarouselTest)";
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(idle());
    auto page = home();
    ASSERT_TRUE(page);
    auto& banner = *page->homePageView();
    auto& strip = *banner.scrollView();
    // The width of one page. An offset that is a whole multiple of it means the strip rests on a
    // page.
    const double width = strip.bounds().size.width;
    // Suspending the server holds the sign-in request, and the wait below makes sure it has
    // actually arrived and is being held.
    suspendServer();
    ASSERT_TRUE(host().tap(*host().findByText(TamvoHomeVC_iPhone::kSignButtonTitle)));
    host().settle();
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() >= 1; }));

    // Its next turn, under way.
    for (int step = 0; step < 60 * int(TamvoHomeVC::kAutoScrollInterval) + 60; ++step) {
        // A turn is under way once the offset is more than a quarter page past a boundary. With a
        // width of 320, an offset of 410 gives 90 > 80, so the loop stops.
        if (std::fmod(strip.contentOffset().x, width) > width / 4) break;
        host().advance(1.0 / 60);
    }
    const double mid = strip.contentOffset().x;
    ASSERT_GT(std::fmod(mid, width), width / 4) << "no turn under way at " << mid;
    const auto centre = host::HeadlessHost::screenCenter(banner);
    // An 80-point drag down from the banner's centre puts a finger on the strip while it is
    // between two pages.
    host().drag(centre, {centre.x, centre.y + 80});
    // Every request now times out, including the held sign-in, and that brings the time-out alert.
    net::HttpClient::timeOutEveryRequest();
    host().settle();
    ASSERT_TRUE(visibleAlert()) << "the time-out alert";
    host().advance(1);
    // A remainder of exactly 0 means the strip came to rest on a page. The page control must name
    // that same page.
    EXPECT_EQ(std::fmod(strip.contentOffset().x, width), 0) << "rests at " << strip.contentOffset().x;
    EXPECT_EQ(banner.pageControl()->currentPage(), banner.currentPage());
    ASSERT_TRUE(pressAlertButton(0));
    // Resuming in arrival order lets the held requests go, so no later test finds the server
    // suspended.
    resumeServer(server::ResumeOrder::asTheyCame);
    TamvoSignView::resetForTesting();
}

TEST_P(HomeRoadTest, AnActivityBannerLeadsToItsPosterAndGoodsAndAPromotionBannerToItsList) {
    // Analytics is started so that page views are recorded for pageViews() at the end of the test.
    sys::Analytics::shared().start("catalogue-road");
    ASSERT_TRUE(idle());
    auto page = home();
    ASSERT_TRUE(page);
    EXPECT_TRUE(everyControlTappable());
    const auto& banners = page->feed().banners();
    ASSERT_GE(banners.size(), 2u);
    // The sample feed's first banner is an activity and its second is a promotion. The steps below
    // depend on this order.
    ASSERT_TRUE(banners[0].isActivity());
    ASSERT_FALSE(banners[1].isActivity());

    // The first page of the carousel is the activity: its poster comes.
    ASSERT_TRUE(host().tap(*page->homePageView()));
    ASSERT_TRUE(idle());
    auto poster = std::dynamic_pointer_cast<TamvoHDVC>(opened());
    ASSERT_TRUE(poster);
    EXPECT_TRUE(everyControlTappable());
    // The poster's image view stays hidden until its picture arrives.
    ASSERT_TRUE(host().runUntil([&] { return !poster->postImageView().isHidden(); }));
    host().advance(1);
    // Taller than it is wide: the poster is laid out upright.
    EXPECT_GT(poster->postImageView().frame().size.height, poster->postImageView().frame().size.width);
    EXPECT_TRUE(keepScreenshot("activity"));
    if (!phone()) EXPECT_TRUE(keepScreenshot("home-pane"));

    // Take part: the activity's 25 goods come in pages 1 to 3, then nothing more is asked.
    ASSERT_TRUE(host().tap(poster->participateBtn()));
    ASSERT_TRUE(idle());
    auto goods = std::dynamic_pointer_cast<TamvoActivityGoodsVC>(opened());
    ASSERT_TRUE(goods);
    EXPECT_TRUE(everyControlTappable());
    EXPECT_EQ(goods->list().count(), 10);
    EXPECT_TRUE(keepScreenshot("activitygoods"));
    ASSERT_TRUE(pullUp(*goods));
    ASSERT_TRUE(pullUp(*goods));
    EXPECT_EQ(goods->list().count(), 25);
    EXPECT_FALSE(goods->list().hasNextPage());
    EXPECT_EQ(goods->list().currentPage(), 3u);
    ASSERT_TRUE(pullUp(*goods));
    EXPECT_EQ(goods->list().currentPage(), 3u);
    EXPECT_EQ(goods->list().count(), 25);
    // reloading() being false means the footer did not stay stuck after the pull that asked for
    // nothing.
    EXPECT_FALSE(goods->goodsTable().reloading());

    // Back to the poster, and back to the home page.
    goods->backBtnTapped();
    ASSERT_TRUE(idle());
    EXPECT_EQ(opened(), poster);
    poster->backBtnTapped();
    ASSERT_TRUE(idle());
    if (phone())
        EXPECT_EQ(opened(), page);
    else
        EXPECT_FALSE(std::static_pointer_cast<TamvoHomeVC_iPad>(page)->isPaneShown());

    // The second banner is a promotion: its list opens at once.
    page->didClickPage(*page->homePageView(), 1);
    ASSERT_TRUE(idle());
    auto promotion = std::dynamic_pointer_cast<TamvoActivityGoodsVC>(opened());
    ASSERT_TRUE(promotion);
    EXPECT_TRUE(everyControlTappable());
    // A promotion list is keyed by its banner's activityId.
    EXPECT_EQ(promotion->list().actionId(), banners[1].activityId);
    EXPECT_EQ(promotion->list().count(), 10);
    EXPECT_TRUE(keepScreenshot("promotion"));
    // Each page counted from its appearing to its leaving; the activity's goods list counts none.
    const auto events = pageViews();
    const std::string idiomPrefix = phone() ? "iPhone" : "iPad";
    EXPECT_TRUE(hasEvent(events, "begin " + idiomPrefix + "活动"));
    EXPECT_TRUE(hasEvent(events, "end " + idiomPrefix + "活动"));
    EXPECT_TRUE(hasEvent(events, "begin " + idiomPrefix + "促销"));
    // The home page's end is checked only on the phone, where pushing the poster covers the home
    // page.
    if (phone()) EXPECT_TRUE(hasEvent(events, "end iPhone首页"));
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.find("活动商品") != std::string::npos; }),
              0);
    // Backing out of the promotion on the tablet closes the pane again.
    if (!phone()) {
        promotion->backBtnTapped();
        ASSERT_TRUE(idle());
        EXPECT_FALSE(std::static_pointer_cast<TamvoHomeVC_iPad>(page)->isPaneShown());
    }
}

// The tablet tour's activity, activity goods and promotion stops open in the
// home page's right pane, uncovered as a banner uncovers it, where a person
// sees them: under the root's bars, beside the strip of the table.
TEST_P(HomeRoadTest, TabletTourStopsOfTheHomePageOpenInItsRightPane) {
    // The tour stops of the home page, pushed into its pane as a banner would push them.
    if (phone()) GTEST_SKIP() << "the phone pushes them on its tab";
    ASSERT_TRUE(idle());
    auto page = std::static_pointer_cast<TamvoHomeVC_iPad>(home());
    ASSERT_TRUE(page);
    const auto stops = TamvoTourStops::of(kit::Idiom::Tablet);
    for (const char* name :
         {"TamvoTourActivity_iPad", "TamvoTourActivityGoods_iPad", "TamvoTourPromotion_iPad"}) {
        SCOPED_TRACE(name);
        // Every listed stop must exist, open in the pane on the home tab, and give a pane
        // accessor.
        const auto stop = std::find_if(stops.begin(), stops.end(),
                                       [&](const TamvoTourStop& s) { return s.className == name; });
        ASSERT_NE(stop, stops.end());
        ASSERT_EQ(stop->show, TamvoTourStop::Show::inPane);
        ASSERT_EQ(stop->tab, TamvoTourStop::homeTab);
        ASSERT_TRUE(stop->pane);
        auto* pane = stop->pane(*page);
        // The accessor must hand back the page's own right navigation controller, not some other
        // stack.
        ASSERT_EQ(pane, page->rightViewController().get());
        auto screen = createScreen(name, name);
        // Pushed without animation; idle() and one second then let the pane uncover itself.
        pane->pushViewController(screen, false);
        ASSERT_TRUE(idle());
        host().advance(1);
        EXPECT_TRUE(page->isPaneShown());
        EXPECT_EQ(pane->view()->alpha(), 1);
        EXPECT_TRUE(host::HeadlessHost::isVisible(*screen->view()));
        EXPECT_TRUE(everyControlTappable());
        // Popped so that each stop starts from an empty pane.
        pane->popViewControllerAnimated(false);
        host().advance(1);
    }
}

TEST_P(HomeRoadTest, TabletGoodsDetailInThePaneKeepsItsShareButtonClearOfTheRootsSearchBar) {
    if (phone()) GTEST_SKIP() << "the phone's detail fills its tab";
    ASSERT_TRUE(idle());
    auto page = home();
    ASSERT_FALSE(page->feed().recommendations().empty());
    ASSERT_TRUE(tapFirstRecommendation(page->feed().recommendations()[0].imgPath));
    ASSERT_TRUE(idle());
    host().advance(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<TamvoGoodsVC>(opened()));
    // Finds the visible share button. A tap that succeeds means the hit test reaches the button
    // rather than the root's search bar.
    auto* share = host().find<kit::Button>(
        [](kit::Button& b) { return b.currentTitle() == "分享" && host::HeadlessHost::isVisible(b); });
    ASSERT_NE(share, nullptr);
    // The touch reaches the button, not the search bar lying over the top right.
    EXPECT_TRUE(host().tap(*share));
}

// The tablet home is laid out whole at the page's size, with its pane shown
// or not: the table fills the page down to the tab bar (its last row can be
// scrolled above it), and beside a goods detail or the activity in the pane
// it keeps that size, slid aside to its strip, the pane taking the rest.
TEST_P(HomeRoadTest, TabletHomeIsLaidOutWholeAboveTheTabBarWithItsPaneShownOrNot) {
    if (phone()) GTEST_SKIP() << "the phone pushes what it opens over the home on its tab";
    ASSERT_TRUE(idle());
    host().advance(1);
    auto page = std::static_pointer_cast<TamvoHomeVC_iPad>(home());
    ASSERT_TRUE(page);
    auto& table = *page->recommendTableView();
    auto* tabBar = host().find<kit::TabBar>([](kit::TabBar& b) { return host::HeadlessHost::isVisible(b); });
    ASSERT_TRUE(tabBar);
    const double tabBarTop = host::HeadlessHost::screenPoint(*tabBar, {0, 0}).y;
    const auto bounds = page->view()->bounds();
    // With the pane shown, the table keeps its full width and slides left until only kTableStrip
    // points remain. For example, a width of 1024 and a strip of 300 give x = −724.
    const auto laidOut = [&](bool paneShown) -> ::testing::AssertionResult {
        const gfx::Rect wanted{paneShown ? TamvoHomeVC_iPad::kTableStrip - bounds.size.width : 0, 0,
                               bounds.size.width, bounds.size.height};
        if (table.frame() != wanted)
            return ::testing::AssertionFailure()
                   << "the table stands at " << table.frame().origin.x << ", " << table.frame().origin.y
                   << " (" << table.frame().size.width << " x " << table.frame().size.height << "), not at "
                   << wanted.origin.x << " (" << wanted.size.width << " x " << wanted.size.height << ")";
        // The table's foot may reach at most half a point past the top of the tab bar.
        const double foot = host::HeadlessHost::screenPoint(table, {0, table.bounds().size.height}).y;
        if (foot > tabBarTop + 0.5)
            return ::testing::AssertionFailure()
                   << "the table reaches " << foot << ", under the tab bar at " << tabBarTop;
        const auto pane = page->rightViewController()->view()->frame();
        const gfx::Rect paneWanted{TamvoHomeVC_iPad::kTableStrip, 0,
                                   bounds.size.width - TamvoHomeVC_iPad::kTableStrip, bounds.size.height};
        // The pane's frame is checked only when the pane is shown: from the strip's edge to the
        // right edge, at full height.
        if (paneShown && pane != paneWanted)
            return ::testing::AssertionFailure() << "the pane stands at " << pane.origin.x << " ("
                                                 << pane.size.width << " x " << pane.size.height << ")";
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(laidOut(false));
    // The last row scrolls above the tab bar.
    table.setContentOffset({0, table.maximumContentOffset().y});
    host().advance(1);
    const auto tiles = host().findAll<TamvoRecommendView_iPad>(
        [](TamvoRecommendView_iPad& t) { return host::HeadlessHost::isVisible(t); });
    ASSERT_FALSE(tiles.empty());
    double lowest = 0;
    for (auto* tile : tiles)
        lowest = std::max(lowest, host::HeadlessHost::screenPoint(*tile, {0, tile->bounds().size.height}).y);
    EXPECT_LE(lowest, tabBarTop + 0.5) << "the last row lies under the tab bar";
    table.setContentOffset({0, 0});
    host().advance(1);

    ASSERT_TRUE(tapFirstRecommendation(page->feed().recommendations()[0].imgPath));
    ASSERT_TRUE(idle());
    host().advance(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<TamvoGoodsVC>(opened()));
    EXPECT_TRUE(laidOut(true)) << "beside the goods detail";
    EXPECT_TRUE(everyControlTappable());
    // The same notification the pane's back button posts closes the pane.
    base::NotificationCenter::defaultCenter().post("HomeBackBtnTapped");
    ASSERT_TRUE(idle());
    host().advance(1);
    EXPECT_TRUE(laidOut(false));

    // The carousel has turned meanwhile: its first page is the activity's.
    ASSERT_TRUE(page->feed().banners()[0].isActivity());
    // Clicked by index because the carousel may have turned away from page 0.
    page->didClickPage(*page->homePageView(), 0);
    ASSERT_TRUE(idle());
    host().advance(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<TamvoHDVC>(opened()));
    EXPECT_TRUE(laidOut(true)) << "beside the activity";
    base::NotificationCenter::defaultCenter().post("HomeBackBtnTapped");
    ASSERT_TRUE(idle());
    host().advance(1);
    EXPECT_TRUE(laidOut(false));
}

TEST_P(HomeRoadTest, PhoneSearchFadesTheTopBarOutListsTheKeywordsGoodsAndBringsTheBarBack) {
    // Only the phone's home page has its own search.
    if (!phone()) GTEST_SKIP() << "the tablet searches from the root's bar above every tab";
    ASSERT_TRUE(idle());
    auto page = std::static_pointer_cast<TamvoHomeVC_iPhone>(home());
    auto& bar = *page->navBarView();
    // Both the in-flight presentation alpha and the model alpha must be 1, so a fade still running
    // does not pass.
    const auto showsBar = [&] { return bar.presentationState().alpha == 1 && bar.alpha() == 1; };
    ASSERT_TRUE(showsBar());
    // The search bar waiting under the top bar takes no tap meant for the bar.
    EXPECT_TRUE(everyControlTappable());

    // Cancelled: the bar fades out over the search bar, and back.
    ASSERT_TRUE(host().tap(page->searchButton()));
    // After one fade duration the top bar's presentation alpha has reached 0.
    host().advance(TamvoHomeVC_iPhone::kSearchFadeDuration);
    EXPECT_EQ(bar.presentationState().alpha, 0);
    ASSERT_TRUE(page->searchDisplayController()->isActive());
    auto* cancel = page->searchDisplayController()->searchBar()->cancelButton();
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(host().tap(*cancel));
    // The top bar's return takes kTopBarReturnDuration after the cancel.
    host().advance(TamvoSearchDisplayDelegate_iPhone::kTopBarReturnDuration);
    EXPECT_FALSE(page->searchDisplayController()->isActive());
    EXPECT_TRUE(showsBar());
    EXPECT_TRUE(everyControlTappable());

    // Searched: a keyword list of the goods naming it, pushed without the tab bar.
    ASSERT_TRUE(host().tap(page->searchButton()));
    ASSERT_TRUE(host().typeText("星河"));
    ASSERT_TRUE(host().pressReturn());
    ASSERT_TRUE(idle());
    auto list = std::dynamic_pointer_cast<TamvoProductFliterVC>(opened());
    ASSERT_TRUE(list);
    EXPECT_TRUE(everyControlTappable());
    // Keyword mode: the list is filtered by the words typed, not by a category.
    EXPECT_EQ(list->list().filterType(), GoodsList::kKeywordMode);
    EXPECT_EQ(list->searchField().text(), "星河") << "the goods show under the words that found them";
    EXPECT_TRUE(list->hidesBottomBarWhenPushed());
    const auto& goods = list->list().productArray();
    ASSERT_FALSE(goods.empty());
    // Each goods entry's name must contain the keyword.
    for (const auto& entry : goods)
        EXPECT_NE(base::json::stringValue(entry, "name").find("星河"), std::string::npos) << entry.dump();
    EXPECT_TRUE(showsBar());
}

// Instantiates every test above for both idioms.
TAMVO_BOTH_IDIOMS(HomeRoadTest);

}  // namespace

}  // namespace home_road_test
