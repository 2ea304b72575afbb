#pragma once
// Fixture of the screen tests, run once for each idiom:
//
//   class XxxScreenTest : public testing_support::ScreenTest {};
//   TEST_P(XxxScreenTest, ...) { show(createScreen(...), true); ... keepScreenshot("goods-xxx-" + idiomName()
//   + ".png"); } TAMVO_BOTH_IDIOMS(XxxScreenTest);
//
// Everything ServicesTest gives (fake server, fresh singletons, alerts, HUD,
// posted notifications), a headless host of the test's idiom with a white key
// window, and a test that fails when a screen names a picture we never drew
// or a screen class no library registered.

#include <memory>
#include <string>

#include "host/HeadlessHost.h"
#include "kit/Window.h"
#include "support/ScreenWindow.h"
#include "support/ServicesTest.h"

namespace kit {
class NavigationController;
class ViewController;
}  // namespace kit

namespace testing_support {

class ScreenTest : public ServicesTest, public ::testing::WithParamInterface<kit::Idiom> {
  protected:
    void SetUp() override;
    void TearDown() override;

    kit::Idiom idiom() const { return GetParam(); }
    std::string idiomName() const { return testing_support::idiomName(idiom()); }
    host::HeadlessHost& host() { return *host_; }
    kit::Window& window() { return *window_; }

    // Makes `controller` the window's root, alone or as the first screen of a
    // navigation controller (navigation() then answers it), and lets it appear.
    void show(const std::shared_ptr<kit::ViewController>& controller, bool inNavigation);
    const std::shared_ptr<kit::NavigationController>& navigation() const { return navigation_; }

    // Renders the screen to `file`, "<lib>-<screen>-<idiom>.png", in the test's
    // folder (without the navigation bar, which the program's roots hide) and
    // keeps it when $TAMVO_SCREENSHOT_DIR is set; a name that does not end in
    // the test's idiom fails. Fixtures of what a person sees come from the
    // roads on the sample server (ScreenRoadTest); keep these for states a
    // road cannot reach (no network).
    ::testing::AssertionResult keepScreenshot(const std::string& file);
    // Every enabled control that shows takes a tap at its centre (see
    // host/ControlReach.h): call it after each screen a test opens.
    ::testing::AssertionResult everyControlTappable() const {
        return testing_support::everyControlTappable();
    }

  private:
    std::unique_ptr<host::HeadlessHost> host_;
    std::shared_ptr<kit::Window> window_;
    std::shared_ptr<kit::NavigationController> navigation_;
    std::unique_ptr<MissingPictureWatch> pictures_;
    std::unique_ptr<PlaceholderWatch> placeholders_;
};

}  // namespace testing_support

// Runs the TEST_P tests of `Suite` on the phone and on the tablet.
#define TAMVO_BOTH_IDIOMS(Suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Idioms, Suite, ::testing::Values(kit::Idiom::Phone, kit::Idiom::Tablet), \
                             ::testing_support::IdiomTestName())
