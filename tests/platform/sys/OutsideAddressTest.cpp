/*
 * Tests how the Application hands web addresses to an outside launcher and reports a failed launch
 * with an alert, and how DesktopBrowser runs an opener program. The fixture makes a headless host
 * and a visible key window so that an alert can show. Teardown clears the alert queue before
 * dropping the window and host. Scripts made by writeRecorder log the arguments they get, which
 * shows whether an address reached the opener as a single argument.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SysTest.h"
#include "host/HeadlessHost.h"
#include "kit/AlertView.h"
#include "kit/Window.h"
#include "sys/DesktopBrowser.h"

namespace outside_address_test {

namespace {

using sys_test::SysTest;

// A launcher the tests watch: it opens nothing and answers as told.
struct StandInLauncher {
    std::vector<std::string> urls;
    bool opens = true;
    // Each call records the URL and answers on the main queue with the value opens had at call
    // time, so a later change to opens affects only later calls. The lambda holds this, so the
    // struct must outlive its use by the application.
    sys::Application::OutsideLauncher launcher() {
        return [this](const std::string& url, std::function<void(bool)> done) {
            urls.push_back(url);
            base::mainQueue().async([done = std::move(done), opens = opens] { done(opens); });
        };
    }
};

class OutsideAddressTest : public SysTest {
  protected:
    void SetUp() override {
        SysTest::SetUp();
        host_ = std::make_unique<host::HeadlessHost>(kit::Idiom::Phone);
        window_ = std::make_shared<kit::Window>();
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        kit::AlertView::resetQueue();
        window_.reset();
        host_.reset();
        SysTest::TearDown();
    }
    std::unique_ptr<host::HeadlessHost> host_;
    std::shared_ptr<kit::Window> window_;
};

TEST_F(OutsideAddressTest, OutsideAddressesGoToTheLauncherAndAFailureSaysSo) {
    // A headless run has no launcher: the address is only recorded.
    EXPECT_TRUE(app().openURL("https://apps.example.com/tamvo-shop"));
    // Advancing the host runs the queued work. With no launcher set, nothing can fail, so no alert
    // shows.
    host_->advance(1);
    EXPECT_FALSE(kit::AlertView::visibleAlert());

    StandInLauncher browser;
    app().setOutsideLauncher(browser.launcher());
    EXPECT_TRUE(app().openURL("https://weibo.example.com/tamvo"));
    // Only the web address reaches the launcher; the tel address is not handed on.
    EXPECT_TRUE(app().openURL("tel:4001234567"));
    host_->advance(1);
    EXPECT_EQ(browser.urls, (std::vector<std::string>{"https://weibo.example.com/tamvo"}));
    EXPECT_FALSE(kit::AlertView::visibleAlert());

    browser.opens = false;
    // openURL still returns true, since the launcher answers later. The refusal becomes an alert
    // whose message is the failure text, a newline, and the address.
    EXPECT_TRUE(app().openURL("http://apps.example.com/tamvo-shop"));
    host_->advance(1);
    auto alert = kit::AlertView::visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(),
              std::string(sys::Application::kOutsideFailureMessage) + "\nhttp://apps.example.com/tamvo-shop");
}

// The opener stand-in writes its argument count and first argument to a file.
std::filesystem::path writeRecorder(const std::filesystem::path& dir, int exitCode) {
    const auto script = dir / "opener.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << (dir / "argv").string()
                          << "'\nexit " << exitCode << "\n";
    // owner_all replaces the mode with read, write and execute for the owner, which lets the
    // script run.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(OutsideAddressTest, TheDesktopOpenerGetsTheAddressAsOneArgumentAndNoShellReadsIt) {
    const auto marker = tempDir() / "marker";
    // The address holds command substitution, ${IFS}, backticks, ; and |. If a shell expanded it,
    // touch would create the marker file.
    const std::string url = "https://example.com/a?b=1&c=$(touch${IFS}" + marker.string() + ");d=`id`|e";
    std::optional<bool> opened;
    sys::DesktopBrowser browser(writeRecorder(tempDir(), 0).string());
    ASSERT_TRUE(browser.open(url, [&](bool ok) { opened = ok; }));
    ASSERT_TRUE(runUntil([&] { return opened.has_value(); }));
    EXPECT_TRUE(*opened);
    // A count of 1 followed by the whole address shows it arrived as exactly one unchanged
    // argument.
    EXPECT_EQ(readAll(tempDir() / "argv"), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));

    // An opener that fails, or none at all: not opened.
    opened.reset();
    // An opener that exits with 3 still starts, so open returns true, but the callback gets false.
    ASSERT_TRUE(
        sys::DesktopBrowser(writeRecorder(tempDir(), 3).string()).open(url, [&](bool ok) { opened = ok; }));
    ASSERT_TRUE(runUntil([&] { return opened.has_value(); }));
    EXPECT_FALSE(*opened);
    opened.reset();
    // A missing opener makes open return false, and the callback is still called later with false.
    EXPECT_FALSE(sys::DesktopBrowser((tempDir() / "no-such-opener").string()).open(url, [&](bool ok) {
        opened = ok;
    }));
    ASSERT_TRUE(runUntil([&] { return opened.has_value(); }));
    EXPECT_FALSE(*opened);
}

// Accepted addresses are http or https in any case, followed by // and a host. Refused are other
// schemes, no // or no host, blanks or newlines, a leading dash, and the empty string.
TEST_F(OutsideAddressTest, OnlyPlainWebAddressesAreHandedOn) {
    for (const char* url : {"https://example.com/", "http://example.com/a?b=c#d", "HTTPS://example.com"})
        EXPECT_TRUE(sys::DesktopBrowser::isOutsideAddress(url)) << url;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com",
                            "http:example.com", "https://", "https://exa mple.com",
                            "https://example.com/\n-x", "-https://example.com", "mailto:a@example.com", ""})
        EXPECT_FALSE(sys::DesktopBrowser::isOutsideAddress(url)) << url;
    // A refused address starts nothing.
    std::optional<bool> opened;
    // open refuses before running anything: it returns false, the callback gets false, and no argv
    // file appears.
    EXPECT_FALSE(
        sys::DesktopBrowser(writeRecorder(tempDir(), 0).string()).open("file:///etc/passwd", [&](bool ok) {
            opened = ok;
        }));
    ASSERT_TRUE(runUntil([&] { return opened.has_value(); }));
    EXPECT_FALSE(*opened);
    EXPECT_FALSE(std::filesystem::exists(tempDir() / "argv"));
}

}  // namespace

}  // namespace outside_address_test
