// 退出当前帐号 from 更多 → 设置 as the demo member taps it, on both devices,
// with the sample server refusing, answering with error pages, hung and
// late: the login ends on the device within a second whatever the server
// does, no spinner holds the window then or afterwards over 更多, nothing is
// said, and the server is told under the session the device has already
// forgotten (a late server closes it once it gets to the request). What
// reloads after it out of sight (the forum's list) stands over nothing she
// does next (the login form she opens) and says nothing where she is.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MoreTabRoad.h"
#include "account/TamvoLoginViewController.h"
#include "member/TamvoSystemViewController.h"
#include "net/CookieJar.h"
#include "net/HttpClient.h"
#include "server/core/ServerContext.h"
#include "server/core/Sessions.h"
#include "services/TamvoLoginManager.h"
#include "support/TapOutcome.h"
#include "ui/ProgressHUD.h"

namespace logout_outages_road_test {

namespace {

class LogoutOutagesRoadTest : public member_test::MoreTabRoad {
  protected:
    // 设置 from the page's list: pushed on the phone, the settings pane on the tablet.
    std::shared_ptr<TamvoSystemViewController> openSettings() {
        auto& table = page_->moreTable();
        auto cell = table.cellForRowAtIndexPath({0, TamvoMoreMenu::settings});
        if (!cell || !host().tap(*cell)) return nullptr;
        settleRoad();
        if (phone()) return topOf<TamvoSystemViewController>(*page_->navigationController());
        return std::dynamic_pointer_cast<TamvoSystemViewController>(
            tablet().paneScreen(TamvoMoreMenu::settingsPane));
    }
    bool tapLogout(TamvoSystemViewController& settings) {
        auto row = settings.systemTable().cellForRowAtIndexPath({1, 0});
        return row && row->textLabel().text() == TamvoSettingsModel::kLogoutTitle && host().tap(*row);
    }
    std::string sessionCookie() {
        auto cookie = net::CookieJar::shared().cookie(TamvoLoginManager::kSessionCookie);
        return cookie ? cookie->value : std::string();
    }
    bool serverKnows(const std::string& session) {
        return sampleServer().context().sessions.memberFor(session).has_value();
    }
    // The page shows nobody: its login button, no name.
    void expectNobodyOnThePage() {
        if (phone()) {
            auto& page = dynamic_cast<TamvoMoreViewController_iPhone&>(*page_);
            EXPECT_EQ(stack().topViewController(), page_) << "settings popped";
            EXPECT_TRUE(page.userInfoView().isHidden());
            EXPECT_FALSE(page.loginButton().isHidden());
        } else {
            EXPECT_FALSE(tablet().loginButton().isHidden());
            EXPECT_EQ(tablet().useNameLable().text(), "用户名") << "nobody's name";
        }
    }
};

TEST_P(LogoutOutagesRoadTest, TheLoginEndsAtOnceWhateverTheServerDoesAndTheServerIsToldUnderHerSession) {
    struct Outage {
        const char* name;
        std::function<void()> begin;
        // The server hears the logout once it is back (a late one carries it out).
        bool toldAfterwards;
    };
    const Outage outages[] = {
        {"refused", [&] { stopServer(); }, false},
        {"error pages", [&] { answerWithErrorPages(); }, false},
        {"hung", [&] { hangServer(); }, false},
        {"late", [&] { answerLate(); }, true},
    };
    logIn(kDemoUser, kDemoPassword);
    openMoreTab();
    for (const auto& outage : outages) {
        SCOPED_TRACE(outage.name);
        if (!TamvoLoginManager::shareManager()->isLogin()) {
            logIn(kDemoUser, kDemoPassword);
            settleRoad();
        }
        auto settings = openSettings();
        ASSERT_TRUE(settings);
        const auto session = sessionCookie();
        ASSERT_FALSE(session.empty());
        const int logouts = postCount("userLogout");
        outage.begin();

        ASSERT_TRUE(tapLogout(*settings)) << "退出当前帐号";
        host().advance(1);
        EXPECT_FALSE(TamvoLoginManager::shareManager()->isLogin()) << "still logged in a second later";
        EXPECT_EQ(TamvoLoginManager::shareManager()->userID(), "");
        EXPECT_EQ(postCount("userLogout"), logouts + 1);
        EXPECT_EQ(sessionCookie(), "") << "the device still holds her session";
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner) << "a spinner stands after the logout";
        EXPECT_FALSE(visibleAlert()) << visibleAlert()->message;
        expectNobodyOnThePage();
        // Nothing on 更多 waits on the failing server afterwards either, and
        // nothing reads as the logout having failed.
        for (int second = 0; second < 5; ++second) {
            host().advance(1);
            EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner)
                << "a spinner over 更多 " << second + 2 << " s on";
            EXPECT_EQ(tap_outcome::wordsShown(), "") << second + 2 << " s after the logout";
        }

        if (outage.toldAfterwards) {
            ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() > 0; }))
                << "the server was not told";
            EXPECT_TRUE(serverKnows(session)) << "a late server has not got to it yet";
            net::HttpClient::timeOutEveryRequest();
            carryOutLateRequests();
            EXPECT_FALSE(serverKnows(session)) << "the logout did not carry her session";
        } else {
            net::HttpClient::timeOutEveryRequest();
            host().settle();
            EXPECT_EQ(tap_outcome::wordsShown(), "") << "a reload she never saw is told over 更多";
            startServer();
        }
        settleRoad();
        EXPECT_FALSE(TamvoLoginManager::shareManager()->isLogin());
        EXPECT_FALSE(visibleAlert()) << visibleAlert()->message;
    }
}

// The login form she opens at once after the logout, with the server hung:
// the forum list seen before reloads for nobody out of sight, and no spinner
// of it covers the form (合作账号登录 included) while it waits, nor do its
// words when it gives up.
TEST_P(LogoutOutagesRoadTest, WhatReloadsAfterTheLogoutStandsOverNothingSheDoesNext) {
    logIn(kDemoUser, kDemoPassword);
    settleRoad();
    ASSERT_TRUE(tapTab("社区"));
    settleRoad();
    openMoreTab();
    auto settings = openSettings();
    ASSERT_TRUE(settings);
    hangServer();
    ASSERT_TRUE(tapLogout(*settings)) << "退出当前帐号";
    host().advance(1);
    ASSERT_FALSE(TamvoLoginManager::shareManager()->isLogin());
    auto& login = phone() ? dynamic_cast<TamvoMoreViewController_iPhone&>(*page_).loginButton()
                          : tablet().loginButton();
    ASSERT_TRUE(host().tap(login)) << "登录 on 更多";
    host().advance(1);
    auto form = testing_support::findController<TamvoLoginViewController>(root());
    ASSERT_TRUE(form && form->view()->window()) << "no login form";
    for (int second = 0; second < 35; ++second) {
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner)
            << "a spinner over the login form " << second << " s on";
        EXPECT_EQ(tap_outcome::wordsShown(), "") << second << " s on";
        host().advance(1);
    }
    net::HttpClient::timeOutEveryRequest();
    host().settle();
    EXPECT_EQ(tap_outcome::wordsShown(), "") << "a reload she never saw is told over the login form";
    startServer();
}

TAMVO_BOTH_IDIOMS(LogoutOutagesRoadTest);

}  // namespace

}  // namespace logout_outages_road_test
