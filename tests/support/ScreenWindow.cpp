/*
 * Helpers that every view fixture shares: a white key window, a screenshot that is rendered and
 * read back before it is kept, an assertion that every control takes a tap, the idiom's name for
 * test and picture names, and two scoped watches that hook a global observer on construction and
 * unhook it on destruction, so a missing picture or a placeholder screen fails whichever test is
 * running.
 */
#include "support/ScreenWindow.h"

#include "gfx/Image.h"
#include "host/ControlReach.h"
#include "host/HeadlessHost.h"
#include "kit/Window.h"
#include "support/TestFixture.h"
#include "ui/TamvoScreens.h"

namespace testing_support {

std::shared_ptr<kit::Window> openWhiteKeyWindow() {
    auto window = std::make_shared<kit::Window>();
    window->setBackgroundColor(gfx::Color::white());
    window->makeKeyAndVisible();
    return window;
}

::testing::AssertionResult renderScreenshot(host::HeadlessHost& host, const std::filesystem::path& path) {
    // A failed render and a file that does not decode give different failures, and keepScreenshot
    // runs only after both checks pass, so any copy it keeps reads back as a picture.
    if (!host.renderScreen(path)) return ::testing::AssertionFailure() << "could not render " << path;
    if (!gfx::Image::fromFile(path)) return ::testing::AssertionFailure() << "unreadable picture " << path;
    keepScreenshot(path);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult everyControlTappable(const kit::View* root) {
    const auto unreachable = host::unreachableControls(root);
    if (unreachable.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "controls a person cannot tap:\n" << host::describe(unreachable);
}

std::string idiomName(kit::Idiom idiom) {
    // Every idiom other than Tablet is named "phone".
    return idiom == kit::Idiom::Tablet ? "tablet" : "phone";
}

MissingPictureWatch::MissingPictureWatch() {
    gfx::Image::setMissingImageObserver([](std::string_view name) {
        ADD_FAILURE() << "asked for the picture \"" << name << "\", which resources/images does not hold";
    });
}

MissingPictureWatch::~MissingPictureWatch() {
    // Setting nullptr unhooks the failing observer, so missing pictures stop failing tests once
    // the watch is gone.
    gfx::Image::setMissingImageObserver(nullptr);
}

PlaceholderWatch::PlaceholderWatch() {
    setPlaceholderObserver([](const std::string& className) {
        ADD_FAILURE() << "no screen class " << className << "; showing a placeholder";
    });
}

PlaceholderWatch::~PlaceholderWatch() {
    setPlaceholderObserver(nullptr);
}

}  // namespace testing_support
