/*
 * Sets up a headless host of the test's idiom with a white key window, the picture and placeholder
 * watches, and a screen shown alone or in a navigation. Screenshots are checked for the idiom's
 * ending and rendered with the navigation bar hidden.
 */
#include "support/ScreenTest.h"

#include "kit/NavigationController.h"
#include "kit/ViewController.h"

namespace testing_support {

void ScreenTest::SetUp() {
    ServicesTest::SetUp();
    host_ = std::make_unique<host::HeadlessHost>(idiom());
    window_ = openWhiteKeyWindow();
    pictures_ = std::make_unique<MissingPictureWatch>();
    placeholders_ = std::make_unique<PlaceholderWatch>();
}

void ScreenTest::TearDown() {
    placeholders_.reset();
    pictures_.reset();
    // The window drops its root before the navigation and window are released, while the host and
    // base fixture still exist.
    if (window_) kit::ViewController::setRootViewController(*window_, nullptr);
    navigation_.reset();
    window_.reset();
    host_.reset();
    ServicesTest::TearDown();
}

void ScreenTest::show(const std::shared_ptr<kit::ViewController>& controller, bool inNavigation) {
    // Without a navigation, navigation_ is null, so keepScreenshot leaves any bar alone.
    navigation_ = inNavigation ? std::make_shared<kit::NavigationController>(controller) : nullptr;
    kit::ViewController::setRootViewController(*window_, navigation_ ? navigation_ : controller);
    host_->settle();
}

::testing::AssertionResult ScreenTest::keepScreenshot(const std::string& file) {
    const std::string ending = "-" + idiomName() + ".png";
    // A name that is only the ending, with nothing before it, fails as well.
    if (file.size() <= ending.size() || file.compare(file.size() - ending.size(), ending.size(), ending) != 0)
        return ::testing::AssertionFailure() << file << " does not end in " << ending;
    // The program's roots hide the navigation bar: every screen shows its own top bar.
    const bool hideBar = navigation_ && !navigation_->isNavigationBarHidden();
    if (hideBar) {
        navigation_->setNavigationBarHidden(true);
        host_->settle();
    }
    auto kept = renderScreenshot(*host_, tempDir() / file);
    if (hideBar) {
        navigation_->setNavigationBarHidden(false);
        host_->settle();
    }
    return kept;
}

}  // namespace testing_support
