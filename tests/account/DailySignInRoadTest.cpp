// The daily sign-in from every place that offers it (the phone's 首页 签到
// and 更多 calendar, the tablet root's button), on the sample server: the
// first of the day shows the reward pop-up, a second one says it was done
// already, and once the server forgot the login the member hears that the
// login timed out and is offered the login.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "account/TamvoLoginViewController.h"
#include "account/TamvoSignView.h"
#include "app/TamvoMainViewController_iPad.h"
#include "catalogue/TamvoHomeVC_iPhone.h"
#include "kit/Button.h"
#include "kit/TabBar.h"
#include "member/TamvoMoreViewController_iPhone.h"
#include "server/core/Database.h"
#include "server/core/ServerContext.h"
#include "server/core/Sessions.h"
#include "services/TamvoDailySignIn.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoSessionEnd.h"
#include "services/TamvoShopCartManager.h"
#include "services/TamvoUnsettledSends.h"
#include "support/ScreenRoadTest.h"
#include "support/TapOutcome.h"

namespace daily_sign_in_road_test {

namespace {

class DailySignInRoadTest : public testing_support::ScreenRoadTest {
  protected:
    struct Entry {
        std::string name;
        // Shows the screen that offers the button and answers the button.
        std::function<kit::Button*()> reach;
    };

    void TearDown() override {
        TamvoSignView::resetForTesting();
        ScreenRoadTest::TearDown();
    }
    void settle() {
        ASSERT_TRUE(idle());
        host().advance(2);
        ASSERT_TRUE(idle());
    }
    bool tapTab(const std::string& title) {
        auto* bar = host().find<kit::TabBar>([](kit::TabBar& b) { return host::HeadlessHost::isVisible(b); });
        if (!bar) return false;
        for (const auto& item : bar->items())
            if (item->title() == title) return host().tap(*bar->buttonForItem(item.get())) && idle();
        return false;
    }
    int shopPoints() {
        const auto row = sampleServer().database().queryOne(
            "SELECT shop_points FROM members WHERE username = ?", {std::string(kDemoUser)});
        return row ? int(row->integer("shop_points")) : -1;
    }
    std::vector<Entry> entries() {
        if (idiom() == kit::Idiom::Tablet)
            return {{"tablet root", [this]() -> kit::Button* {
                         return dynamic_cast<TamvoMainViewController_iPad&>(*root()).signButton();
                     }}};
        return {{"首页 签到",
                 [this]() -> kit::Button* {
                     if (!tapTab("首页")) return nullptr;
                     auto home = testing_support::findController<TamvoHomeVC_iPhone>(root());
                     return home ? &home->navBarView()->leftButton() : nullptr;
                 }},
                {"更多 calendar", [this]() -> kit::Button* {
                     if (!tapTab("更多")) return nullptr;
                     auto more = testing_support::findController<TamvoMoreViewController_iPhone>(root());
                     return more ? &more->topBar()->rightButton() : nullptr;
                 }}};
    }
    // Taps the entry's button and waits for what the member is told.
    void signInAt(const Entry& entry) {
        settle();
        auto* button = entry.reach();
        ASSERT_TRUE(button);
        ASSERT_TRUE(host().tap(*button));
        // The toast hides after a second of the clock, so it is read as it comes.
        // The spinner of the tap shows first; then what the member is told.
        ASSERT_TRUE(runUntil([&] {
            return (hud().kind != ProgressHUD::Kind::hidden && hud().kind != ProgressHUD::Kind::spinner) ||
                   visibleAlert() || TamvoSignView::sharedView()->maskWindow();
        }));
    }
};

TEST_P(DailySignInRoadTest, TheSecondSignInOfTheDaySaysItWasDoneAtEveryEntry) {
    logIn(kDemoUser, kDemoPassword);
    const auto all = entries();
    signInAt(all.front());
    ASSERT_TRUE(TamvoSignView::sharedView()->maskWindow());
    // Any tap on the pop-up closes it.
    ASSERT_TRUE(host().tapAt({5, 300}));
    host().advance(1);
    ASSERT_FALSE(TamvoSignView::sharedView()->maskWindow());

    for (const auto& entry : all) {
        SCOPED_TRACE(entry.name);
        signInAt(entry);
        EXPECT_FALSE(TamvoSignView::sharedView()->maskWindow());
        EXPECT_FALSE(visibleAlert());
        EXPECT_EQ(hud().kind, ProgressHUD::Kind::success);
        EXPECT_EQ(hud().text, TamvoDailySignIn::kAlreadySignedText);
    }
}

TEST_P(DailySignInRoadTest, ALoginTheServerForgotIsToldAsTimedOutAndTheLoginOffered) {
    for (const auto& entry : entries()) {
        SCOPED_TRACE(entry.name);
        logIn(kDemoUser, kDemoPassword);
        settle();
        // As after the server restarted: it knows the member no more.
        sampleServer().context().sessions.closeAll(memberIdOf(kDemoUser));
        signInAt(entry);
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(visibleAlert()->message, TamvoSessionEnd::kMessage);
        EXPECT_FALSE(TamvoLoginManager::shareManager()->isLogin());
        EXPECT_FALSE(TamvoSignView::sharedView()->maskWindow());
        ASSERT_TRUE(pressAlertButton(0));
        host().advance(1);
        auto login = testing_support::findController<TamvoLoginViewController>(root());
        ASSERT_TRUE(login);
        ASSERT_TRUE(host::HeadlessHost::isVisible(*login->view()));
        // The member leaves the login screen for the next entry.
        login->dismissViewControllerAnimated(false);
        if (auto* navigation = login->navigationController())
            navigation->dismissViewControllerAnimated(false);
        host().advance(1);
    }
}

// A second sign-in of the day whose answer never came while the server was
// stopped: once it resumes, the look-up finds her signed in today already,
// and that is what she is told, once; it earned nothing, and nothing says
// it did.
TEST_P(DailySignInRoadTest, ASecondSignInLostInAStopIsToldAsSignedInAlready) {
    logIn(kDemoUser, kDemoPassword);
    const auto entry = entries().front();
    signInAt(entry);
    ASSERT_TRUE(TamvoSignView::sharedView()->maskWindow());
    ASSERT_TRUE(host().tapAt({5, 300}));
    host().advance(1);
    settle();
    const int points = shopPoints();

    suspendServer();
    auto* button = entry.reach();
    ASSERT_TRUE(button);
    ASSERT_TRUE(host().tap(*button));
    ASSERT_TRUE(runUntil([&] {
        host().settle();
        return sampleServer().heldRequests() >= 1;
    }));
    tap_outcome::saidOnceGivenUp(host());
    ASSERT_TRUE(firstLookUpHeld()) << "the look-up did not go out";
    resumeServer(server::ResumeOrder::asTheyCame);
    const auto told = tap_outcome::toldWithin(
        host(), 10, [&] { ASSERT_TRUE(idle()); }, tap_outcome::Alerts::readAndClosed);
    const auto found = TamvoUnsettledSends::checked(TamvoDailySignIn::kAlreadySignedText);
    EXPECT_EQ(std::count(told.begin(), told.end(), found), 1) << tap_outcome::joined(told);
    EXPECT_FALSE(tap_outcome::anyHolds(told, "签到已成功")) << tap_outcome::joined(told);
    EXPECT_FALSE(TamvoSignView::sharedView()->maskWindow()) << "a reward popped up";
    EXPECT_EQ(shopPoints(), points) << "the second sign-in earned points";
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

TAMVO_BOTH_IDIOMS(DailySignInRoadTest);

}  // namespace

}  // namespace daily_sign_in_road_test
