// The tablet 更多 page's right pane as a person moves through it on the
// seeded sample server: a hub button leaves what was pushed in its pane,
// a shipment's route goes back to the shipments, sent feedback returns to
// the pane it came from, feedback shown again leaves the keyboard down, the
// hub's rows logged out, 功能介绍 turned by swipes and dots; and on both
// devices the points after the daily sign-in.

#include <gtest/gtest.h>

#include "MemberScreenSupport.h"
#include "MoreTabRoad.h"
#include "app/TamvoMainViewController_iPad.h"
#include "kit/EventDispatcher.h"
#include "kit/Keyboard.h"
#include "kit/PageControl.h"
#include "kit/TextView.h"
#include "member/TamvoAddressScreens_Twins.h"
#include "member/TamvoFeedbackViewController.h"
#include "member/TamvoFunctionViewController_iPad.h"
#include "member/TamvoMoreViewController_iPhone.h"
#include "member/TamvoSystemViewController.h"
#include "orders/LogistListScreens.h"
#include "orders/TamvoLogistViewController.h"
#include "server/modules/HomeRoutes.h"
#include "services/TamvoLoginManager.h"

namespace more_pane_road_test {

namespace {

class MorePaneRoadTest : public member_test::MoreTabRoad {
  protected:
    void SetUp() override {
        MoreTabRoad::SetUp();
        if (phone()) GTEST_SKIP() << "the phone pushes what the tablet shows in its pane";
    }
};

TEST_P(MorePaneRoadTest, AHubButtonLeavesWhatWasPushedInItsPane) {
    logIn(kDemoUser, kDemoPassword);
    openMoreTab();
    ASSERT_TRUE(openHubRow("收货地址管理"));
    ASSERT_TRUE(topOf<TamvoAddressViewController>(stack()));
    EXPECT_TRUE(everyControlTappable());
    // The pane ends above the root's tab bar: its foot takes a touch.
    const auto& shown = *stack().view();
    const auto foot = host::HeadlessHost::screenPoint(shown, {20, shown.bounds().size.height - 2});
    auto* hit = kit::EventDispatcher::hitTest(foot);
    EXPECT_TRUE(hit && hit->isDescendantOf(&shown)) << "covered at " << foot.x << ", " << foot.y;
    ASSERT_TRUE(tapHubButton(TamvoMoreMenu::hubButton));
    EXPECT_TRUE(topOf<TamvoMyPhoneViewController>(stack())) << "the hub comes back";
    EXPECT_EQ(tablet().selectedIndex(), TamvoMoreMenu::hubPane);

    // From another pane the button brings the hub itself, not what was left in it.
    ASSERT_TRUE(openHubRow("身边话机查询"));
    ASSERT_TRUE(tapHubButton(TamvoMoreMenu::messagesButton));
    ASSERT_TRUE(tapHubButton(TamvoMoreMenu::hubButton));
    EXPECT_EQ(tablet().selectedIndex(), TamvoMoreMenu::hubPane);
    EXPECT_TRUE(topOf<TamvoMyPhoneViewController>(stack()));
}

TEST_P(MorePaneRoadTest, AShipmentsRouteGoesBackToTheShipments) {
    openMoreTab();
    logIn(kDemoUser, kDemoPassword);
    settleRoad();
    // The order list left open in the hub pane.
    ASSERT_TRUE(openHubRow("商品订单管理"));
    ASSERT_TRUE(tapHubButton(TamvoMoreMenu::shipmentsButton));
    auto& shipments = pane(TamvoMoreMenu::shipmentsPane);
    auto list = topOf<LogistListScreen>(shipments);
    ASSERT_TRUE(list);
    ASSERT_GT(list->mainTable().numberOfRowsInSection(0), 0);
    auto cell = list->mainTable().cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell && host().tap(*cell));
    settleRoad();
    auto route = topOf<TamvoLogistViewController>(shipments);
    ASSERT_TRUE(route);
    EXPECT_TRUE(everyControlTappable());
    ASSERT_TRUE(member_test::tapTitled(host(), "返回", route->view().get()));
    settleRoad();
    EXPECT_EQ(tablet().selectedIndex(), TamvoMoreMenu::shipmentsPane);
    EXPECT_EQ(topOf<LogistListScreen>(shipments), list);
    EXPECT_TRUE(host::HeadlessHost::isVisible(*list->view()));
}

TEST_P(MorePaneRoadTest, SentFeedbackReturnsToThePaneItCameFrom) {
    logIn(kDemoUser, kDemoPassword);
    openMoreTab();
    // The hub pane keeps a pushed map; the member goes on to settings, then to feedback.
    ASSERT_TRUE(openHubRow("身边话机查询"));
    ASSERT_TRUE(testing_support::tapText(host(), "系统设置"));
    settleRoad();
    ASSERT_EQ(tablet().selectedIndex(), TamvoMoreMenu::settingsPane);
    ASSERT_TRUE(tapHubButton(TamvoMoreMenu::feedbackButton));
    auto feedback = topOf<TamvoFeedbackViewController>(pane(TamvoMoreMenu::feedbackPane));
    ASSERT_TRUE(feedback);
    ASSERT_TRUE(feedback->mainTextView().isFirstResponder());
    ASSERT_TRUE(host().typeText("设置页来的意见"));
    // The keyboard put away (the lifted pane is the root's and the form's matter).
    page_->view()->window()->endEditing(true);
    settleRoad();
    ASSERT_TRUE(member_test::tapTitled(host(), "发表", feedback->view().get()));
    settleRoad();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "发表成功");
    ASSERT_TRUE(pressAlertButton(0));
    settleRoad();
    EXPECT_EQ(tablet().selectedIndex(), TamvoMoreMenu::settingsPane);
    EXPECT_TRUE(topOf<TamvoSystemViewController>(pane(TamvoMoreMenu::settingsPane)));
}

// 用户反馈 brings the keyboard as it first shows; each time the 更多 tab
// comes back to it the keyboard stays down until a tap in the box, so the
// tab bar under it takes the next tab tap.
TEST_P(MorePaneRoadTest, FeedbackShownAgainLeavesTheKeyboardDownUntilATapInTheBox) {
    logIn(kDemoUser, kDemoPassword);
    openMoreTab();
    ASSERT_TRUE(tapHubButton(TamvoMoreMenu::feedbackButton));
    auto feedback = topOf<TamvoFeedbackViewController>(pane(TamvoMoreMenu::feedbackPane));
    ASSERT_TRUE(feedback);
    ASSERT_TRUE(feedback->mainTextView().isFirstResponder());
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    ASSERT_TRUE(host().typeText("半句"));
    page_->view()->window()->endEditing(true);
    settleRoad();
    for (const char* away : {"首页", "购物车"}) {
        SCOPED_TRACE(away);
        ASSERT_TRUE(tapTab(away));
        settleRoad();
        ASSERT_TRUE(tapTab("更多"));
        settleRoad();
        EXPECT_FALSE(kit::Keyboard::shared().isVisible());
        EXPECT_FALSE(feedback->mainTextView().isFirstResponder());
        EXPECT_TRUE(everyControlTappable());
    }
    EXPECT_EQ(feedback->mainTextView().text(), "半句");
    ASSERT_TRUE(host().tap(feedback->mainTextView()));
    settleRoad();
    EXPECT_TRUE(feedback->mainTextView().isFirstResponder());
    EXPECT_TRUE(kit::Keyboard::shared().isVisible());
}

// Nobody logged in yet: the profile asks for a login as 用户反馈 does (no
// alert speaks of a login that timed out), and the coupons and favourites
// open as they do for a member, without an alert.
TEST_P(MorePaneRoadTest, LoggedOutTheHubsRowsNeverSpeakOfATimedOutLogin) {
    openMoreTab();
    ASSERT_TRUE(openHubRow("个人资料管理"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "请登录");
    ASSERT_TRUE(pressAlertButton(0));
    settleRoad();
    EXPECT_FALSE(visibleAlert());
    EXPECT_TRUE(topOf<TamvoMyPhoneViewController>(stack()));
    for (const char* row : {"我的消费券", "我的关注查询"}) {
        ASSERT_TRUE(openHubRow(row)) << row;
        if (auto alert = visibleAlert()) {
            ADD_FAILURE() << row << ": " << alert->message;
            pressAlertButton(0);
        }
        EXPECT_FALSE(topOf<TamvoMyPhoneViewController>(stack())) << row << " opened nothing";
        ASSERT_TRUE(tapHubButton(TamvoMoreMenu::hubButton));
    }
}

TEST_P(MorePaneRoadTest, TheFeaturePagesTurnBySwipesAndByTheDots) {
    openMoreTab();
    ASSERT_TRUE(testing_support::tapText(host(), "功能介绍"));
    settleRoad();
    auto feature =
        std::dynamic_pointer_cast<TamvoFunctionViewController_iPad>(page_->presentedViewController());
    ASSERT_TRUE(feature);
    EXPECT_TRUE(everyControlTappable());
    auto& pages = feature->mainScrollView();
    const auto middle = host::HeadlessHost::screenCenter(pages);
    host().drag({middle.x + 300, middle.y}, {middle.x - 300, middle.y});
    host().advance(2);
    EXPECT_EQ(feature->pageIndex(), 1);
    EXPECT_EQ(feature->pageControl().currentPage(), 1);
    // The control's right half goes one dot on.
    auto& dots = feature->pageControl();
    const auto right =
        host::HeadlessHost::screenPoint(dots, {dots.bounds().size.width - 5, dots.bounds().midY()});
    ASSERT_TRUE(host().tapAt(right));
    host().advance(2);
    EXPECT_EQ(feature->pageIndex(), 2);
    EXPECT_EQ(pages.contentOffset().x, 2 * pages.bounds().size.width);
    ASSERT_TRUE(member_test::tapTitled(host(), "返回", feature->view().get()));
    host().advance(1);
    EXPECT_FALSE(page_->presentedViewController());
}

TAMVO_BOTH_IDIOMS(MorePaneRoadTest);

class PointsRoadTest : public member_test::MoreTabRoad {};

// The day's sign-in awards points: the panel shows them at once.
TEST_P(PointsRoadTest, TheDailySignInsPointsReachThePanel) {
    logIn(kDemoUser, kDemoPassword);
    openMoreTab();
    kit::Label* shop = nullptr;
    if (phone()) {
        auto& page = dynamic_cast<TamvoMoreViewController_iPhone&>(*page_);
        shop = &page.creditsLable1();
        ASSERT_EQ(shop->text(), "320");
        ASSERT_TRUE(host().tap(page.topBar()->rightButton()));
    } else {
        shop = &tablet().creditsLable1();
        ASSERT_EQ(shop->text(), "320");
        auto tabletRoot = std::dynamic_pointer_cast<TamvoMainViewController_iPad>(root());
        ASSERT_TRUE(tabletRoot && tabletRoot->signButton());
        ASSERT_TRUE(host().tap(*tabletRoot->signButton()));
    }
    settleRoad();
    EXPECT_EQ(shop->text(), std::to_string(320 + server::HomeRoutes::kSignInPoints));
}

TAMVO_BOTH_IDIOMS(PointsRoadTest);

}  // namespace

}  // namespace more_pane_road_test
