#pragma once
// What every fixture that shows views shares: a white key window on the
// headless host, screenshots rendered for people to look at, and a watch
// that fails the test when a view asks for a picture resources/images lacks.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "kit/Screen.h"

namespace host {
class HeadlessHost;
}
namespace kit {
class View;
class Window;
}  // namespace kit

namespace testing_support {

// A full-screen white window, made key and visible.
std::shared_ptr<kit::Window> openWhiteKeyWindow();

// Renders the screen to `path`, checks that it reads back as a picture, and
// keeps a copy when $TAMVO_SCREENSHOT_DIR is set.
::testing::AssertionResult renderScreenshot(host::HeadlessHost& host, const std::filesystem::path& path);

// Success when every control that shows under `root` (every window when
// null) and is enabled takes a tap at its centre (host/ControlReach.h);
// otherwise a failure that names each control and what a tap there reaches.
::testing::AssertionResult everyControlTappable(const kit::View* root = nullptr);

// "phone" or "tablet": the last part of a screenshot's name, and the
// parameter's name of the tests run for both idioms.
std::string idiomName(kit::Idiom idiom);
struct IdiomTestName {
    template <class ParamInfo>
    std::string operator()(const ParamInfo& info) const {
        return idiomName(info.param);
    }
};

// While it lives, each request for a named picture that is missing fails the
// running test with the picture's name.
class MissingPictureWatch {
  public:
    MissingPictureWatch();
    ~MissingPictureWatch();
    MissingPictureWatch(const MissingPictureWatch&) = delete;
    MissingPictureWatch& operator=(const MissingPictureWatch&) = delete;
};

// While it lives, each screen made by a name no library registered (a
// "即将推出" placeholder) fails the running test with the name.
class PlaceholderWatch {
  public:
    PlaceholderWatch();
    ~PlaceholderWatch();
    PlaceholderWatch(const PlaceholderWatch&) = delete;
    PlaceholderWatch& operator=(const PlaceholderWatch&) = delete;
};

}  // namespace testing_support
