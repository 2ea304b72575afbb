/*
 * Builds the demo screen under a headless host, once for the phone idiom and once for the tablet.
 * After layout settles, every visible view except the window itself must lie within the screen
 * bounds or be empty. Then it checks a few landmarks: the welcome label is visible, a disabled
 * button refuses a tap, and two spinners are animating. Finally it renders the screen to a PNG
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "demo/DemoScreen.h"
#include "host/HeadlessHost.h"
#include "kit/ActivityIndicator.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace demo_screen_test {

namespace {

class DemoScreenTest : public testing_support::TamvoTest, public testing::WithParamInterface<kit::Idiom> {};

TEST_P(DemoScreenTest, EverythingFitsOnTheScreenAndRenders) {
    host::HeadlessHost host(GetParam());
    auto window = demo::buildDemoScreen();
    // Layout settles before any frame is measured.
    host.settle();
    const gfx::Rect screen = kit::Screen::main().bounds();
    EXPECT_EQ(window->frame(), screen);
    for (auto* view : host.allViews()) {
        // The window's frame is already checked against the screen, and hidden views are not
        // checked.
        if (view == window.get() || !host::HeadlessHost::isVisible(*view)) continue;
        // Converting to nullptr puts each view's bounds in screen coordinates, so they can be
        // compared with the screen rectangle.
        const gfx::Rect onScreen = view->convertRect(view->bounds(), nullptr);
        EXPECT_TRUE(screen.contains(onScreen) || onScreen.isEmpty())
            << typeid(*view).name() << " at " << onScreen.origin.x << "," << onScreen.origin.y << " "
            << onScreen.size.width << "x" << onScreen.size.height;
    }
    auto* welcome = host.findByText("欢迎光临淘沃商城");
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(host::HeadlessHost::isVisible(*welcome));
    auto disabled = host.find<kit::Button>([](kit::Button& b) { return !b.isEnabled(); });
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(host.tap(*disabled));
    auto spinners = host.findAll<kit::ActivityIndicator>();
    EXPECT_EQ(spinners.size(), 2u);
    for (auto* s : spinners) EXPECT_TRUE(s->isAnimating());

    const auto png = tempDir() / "demo.png";
    ASSERT_TRUE(host.renderScreen(png));
    // More than 10000 bytes shows that the PNG holds a real rendered image.
    EXPECT_GT(std::filesystem::file_size(png), 10000u);
}

INSTANTIATE_TEST_SUITE_P(Idioms, DemoScreenTest, testing::Values(kit::Idiom::Phone, kit::Idiom::Tablet));

}  // namespace

}  // namespace demo_screen_test
