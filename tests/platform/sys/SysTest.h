/*
 * Gives the sys tests a fixture that hands each test a fresh application object and a delegate
 * that records every callback it receives. RecordingDelegate appends events, tokens, refusals,
 * notifications and URLs to public vectors for the tests to inspect, and answers both URL
 * callbacks with its answer field. SysTest resets the process-wide application before and after
 * each test and installs a new delegate in SetUp, so recorded events never carry over between
 * tests.
 */
#pragma once
// Shared by the sys tests: a delegate that records what the application
// object hands it, and the test keys.

#include <any>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestFixture.h"
#include "sys/Application.h"

namespace sys_test {

struct RecordingDelegate : sys::ApplicationDelegate {
    struct DeliveredURL {
        std::string url;
        std::string sourceApplication;  // empty: came through handleOpenURL
    };

    bool didFinishLaunching(sys::Application&, const sys::LaunchOptions& options) override {
        // A launch whose options carry the remote-notification key is recorded differently from a
        // plain launch, so tests can tell how the app was started.
        events.push_back(options.count(sys::kLaunchRemoteNotificationKey) ? "launch(notification)"
                                                                          : "launch");
        return true;
    }
    void willResignActive(sys::Application&) override { events.push_back("willResignActive"); }
    void didEnterBackground(sys::Application&) override { events.push_back("didEnterBackground"); }
    void willEnterForeground(sys::Application&) override { events.push_back("willEnterForeground"); }
    void didBecomeActive(sys::Application&) override { events.push_back("didBecomeActive"); }
    void willTerminate(sys::Application&) override { events.push_back("willTerminate"); }
    void didRegisterForRemoteNotifications(sys::Application&,
                                           const std::vector<std::uint8_t>& token) override {
        tokens.push_back(token);
    }
    void didFailToRegisterForRemoteNotifications(sys::Application&, const std::string&) override {
        ++refusals;
    }
    void didReceiveRemoteNotification(sys::Application& app,
                                      const sys::NotificationPayload& payload) override {
        notifications.push_back(payload);
        // Clears the icon badge on every delivered notification, a side effect the tests can
        // observe on the application object.
        app.setApplicationIconBadgeNumber(0);
    }
    bool handleOpenURL(sys::Application&, const std::string& url) override {
        urls.push_back({url, ""});
        events.push_back("URL");
        // Both URL callbacks return answer, so a test can set it to false to make the delegate
        // refuse URLs.
        return answer;
    }
    bool openURL(sys::Application&, const std::string& url, const std::string& source,
                 const std::any&) override {
        urls.push_back({url, source});
        events.push_back("URL");
        return answer;
    }

    std::vector<std::string> events;
    std::vector<std::vector<std::uint8_t>> tokens;
    int refusals = 0;
    std::vector<sys::NotificationPayload> notifications;
    std::vector<DeliveredURL> urls;
    bool answer = true;
};

// The application object is one per process: every test starts from a fresh one.
class SysTest : public testing_support::TamvoTest {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        // The reset comes before the delegate is installed, so the new delegate sees only what
        // this test triggers.
        app().reset();
        // The fixture keeps the shared_ptr, which holds the delegate alive for the whole test and
        // lets delegate() hand out a plain reference.
        delegate_ = std::make_shared<RecordingDelegate>();
        app().setDelegate(delegate_);
    }
    void TearDown() override {
        // Resetting again on the way out leaves no state from this test for the next one.
        app().reset();
        TamvoTest::TearDown();
    }
    sys::Application& app() { return sys::Application::shared(); }
    RecordingDelegate& delegate() { return *delegate_; }

  private:
    std::shared_ptr<RecordingDelegate> delegate_;
};

}  // namespace sys_test
