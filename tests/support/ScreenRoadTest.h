#pragma once
// Fixture of the screen roads, run once for each idiom: the sample server
// in-process (SampleServerTest), and the program launched as `tamvo-shop`
// launches it: the delegate of the idiom with every screen registered, the
// payment client's stand-in, the sample pictures as the photo library and
// the sample contacts as the address book, the launch guide already done.
// A screen that names a picture we never drew, or a screen class no library
// registered, fails the test.
//
//   class XxxRoadTest : public testing_support::ScreenRoadTest {};
//   TEST_P(XxxRoadTest, ...) { logIn(kDemoUser, kDemoPassword); auto screen = open("TamvoXxx"); ... }
//   TAMVO_BOTH_IDIOMS(XxxRoadTest);

#include <memory>
#include <string>

#include "host/HeadlessHost.h"
#include "kit/ViewController.h"
#include "support/Patience.h"
#include "support/SampleServerTest.h"
#include "support/ScreenTest.h"

class TamvoAppDelegate;
class TamvoShopProgram;
namespace kit {
class ViewController;
}

namespace testing_support {

// The first controller of type T at or under `controller`: its children depth
// first, then what it presents.
template <class T>
std::shared_ptr<T> findController(const std::shared_ptr<kit::ViewController>& controller) {
    if (!controller) return nullptr;
    if (auto found = std::dynamic_pointer_cast<T>(controller)) return found;
    for (const auto& child : controller->childViewControllers())
        if (auto found = findController<T>(child)) return found;
    if (auto presented = controller->presentedViewController()) return findController<T>(presented);
    return nullptr;
}

class ScreenRoadTest : public SampleServerTest, public ::testing::WithParamInterface<kit::Idiom> {
  protected:
    ScreenRoadTest();
    ~ScreenRoadTest() override;
    void SetUp() override;
    void TearDown() override;

    kit::Idiom idiom() const { return GetParam(); }
    host::HeadlessHost& host() { return *host_; }
    TamvoAppDelegate& delegate() { return *delegate_; }
    // The root of the application's window.
    std::shared_ptr<kit::ViewController> root() const;

    // A new screen of `className` (a placeholder when none is registered)
    // pushed over what shows (on the tablet, or over a presented screen
    // without navigation, presented in a navigation of its own), once
    // requests and pictures are idle.
    std::shared_ptr<kit::ViewController> open(const std::string& className);
    // Turns the run loop until no request is under way and a second of the
    // clock starts none (TamvoTour::waitUntilIdle), within the real-time limit.
    bool idle(double realTimeLimit = kPatience);
    // With the server stopped and a send's answer given up: the clock moved
    // on to its first look-up, whether the look-up went out (the server
    // holds one more request).
    bool firstLookUpHeld();
    // Closes everything opened since the tabs showed: alerts answered (their
    // cancel button), sheets put away, presented screens dismissed, every
    // navigation back at its root, side menus slid back, the first tab
    // selected; idle afterwards.
    void backToTheTabs();
    // Taps tab `index` of the root's bar (TamvoTabTable's order), then idle()
    // unless `waitForReplies` is false (then only what is queued runs);
    // false when no bar shows it.
    bool tapTab(int index, bool waitForReplies = true);
    // The screen tab `index` shows at its root (the tablet's tab screen, the
    // first screen of the phone's tab navigation); on the phone the tab must
    // be the selected one.
    std::shared_ptr<kit::ViewController> tabScreen(int index) const;

    // Renders what shows to `file`, "<lib>-<screen>-<idiom>.png", and keeps it
    // when $TAMVO_SCREENSHOT_DIR is set: the fixtures people look at are
    // taken here, on the sample server, as the program shows them.
    ::testing::AssertionResult keepScreenshot(const std::string& file);
    // Every enabled control that shows takes a tap at its centre (see
    // host/ControlReach.h): call it after each screen a test opens.
    ::testing::AssertionResult everyControlTappable() const {
        return testing_support::everyControlTappable();
    }
    std::string idiomName() const { return testing_support::idiomName(GetParam()); }

  private:
    std::unique_ptr<MissingPictureWatch> pictures_;
    std::unique_ptr<PlaceholderWatch> placeholders_;
    std::unique_ptr<host::HeadlessHost> host_;
    std::unique_ptr<TamvoShopProgram> program_;
    std::shared_ptr<TamvoAppDelegate> delegate_;
};

}  // namespace testing_support
