/*
 * Checks where the headless host's taps land. The tests cover views hidden or covered, front
 * windows that block or pass touches through, windows without interaction, and a dispatcher that
 * is ignoring interaction. TouchLog overrides the three touch callbacks to record their order, and
 * each test compares that log. Windows are made key and visible before tapping; host.tap returns
 * whether the given view could be hit.
 */
#include <gtest/gtest.h>

#include "host/HeadlessHost.h"
#include "kit/EventDispatcher.h"
#include "kit/Touch.h"
#include "kit/View.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace touch_routing_test {

namespace {

using gfx::Rect;

// Records what touches it hears.
class TouchLog : public kit::View {
  public:
    using View::View;
    // Callback names in arrival order; a completed tap adds began and then ended.
    std::vector<std::string> heard;
    void touchesBegan(const kit::TouchSet&, const kit::Event&) override { heard.push_back("began"); }
    void touchesEnded(const kit::TouchSet&, const kit::Event&) override { heard.push_back("ended"); }
    void touchesCancelled(const kit::TouchSet&, const kit::Event&) override { heard.push_back("cancelled"); }
};

class TouchRoutingTest : public testing_support::TamvoTest {
  protected:
    host::HeadlessHost host;
};

TEST_F(TouchRoutingTest, TapReachesTheViewUnderTheFinger) {
    auto window = std::make_shared<kit::Window>();
    auto target = std::make_shared<TouchLog>(Rect{20, 100, 100, 44});
    window->addSubview(target);
    window->makeKeyAndVisible();

    EXPECT_TRUE(host.tap(*target));
    EXPECT_EQ(target->heard, (std::vector<std::string>{"began", "ended"}));

    // Hidden or covered views cannot be tapped.
    auto cover = std::make_shared<kit::View>(Rect{0, 80, 320, 100});
    // Added after target, the cover lies above it and spans y 80 to 180, over the target's 100 to
    // 144.
    window->addSubview(cover);
    EXPECT_FALSE(host.tap(*target));
    cover->removeFromSuperview();
    target->setHidden(true);
    EXPECT_FALSE(host.tap(*target));
    // The two refused taps added nothing to the log.
    EXPECT_EQ(target->heard.size(), 2u);
}

TEST_F(TouchRoutingTest, FrontWindowTakesTouchesUnlessItPassesThemThrough) {
    auto below = std::make_shared<kit::Window>();
    auto button = std::make_shared<TouchLog>(Rect{100, 300, 120, 44});
    below->addSubview(button);
    below->makeKeyAndVisible();

    auto overlay = std::make_shared<kit::Window>();
    auto box = std::make_shared<TouchLog>(Rect{110, 100, 100, 100});
    overlay->addSubview(box);
    overlay->makeKeyAndVisible();
    EXPECT_TRUE(overlay->isKeyWindow());
    EXPECT_FALSE(below->isKeyWindow());

    // The overlay covers the whole screen: the button below hears nothing.
    host.tapAt(host.screenCenter(*button));
    EXPECT_TRUE(button->heard.empty());

    // Passing through lets taps that hit none of the overlay's subviews reach the window below.
    overlay->setPassesTouchesThrough(true);
    host.tapAt(host.screenCenter(*button));
    EXPECT_EQ(button->heard, (std::vector<std::string>{"began", "ended"}));
    // Its own subviews still take touches.
    host.tapAt(host.screenCenter(*box));
    EXPECT_EQ(box->heard, (std::vector<std::string>{"began", "ended"}));

    // A window of a higher level is in front whatever the order of showing.
    overlay->setPassesTouchesThrough(false);
    overlay->setWindowLevel(kit::windowLevelNormal);
    below->setWindowLevel(kit::windowLevelAlert);
    button->heard.clear();
    host.tapAt(host.screenCenter(*button));
    EXPECT_EQ(button->heard.size(), 2u);
    // windows() is ordered with the front window last, so the alert-level window comes last even
    // though it was shown first.
    EXPECT_EQ(kit::Window::windows().back(), below);
}

TEST_F(TouchRoutingTest, WindowWithoutInteractionLetsTouchesThrough) {
    auto below = std::make_shared<kit::Window>();
    auto target = std::make_shared<TouchLog>(Rect{0, 0, 320, 568});
    below->addSubview(target);
    below->makeKeyAndVisible();
    auto overlay = std::make_shared<kit::Window>();
    // A window that takes no interaction is skipped by hit testing even when it is key and in
    // front.
    overlay->setUserInteractionEnabled(false);
    overlay->makeKeyAndVisible();
    EXPECT_TRUE(host.tap(*target));
    EXPECT_EQ(target->heard.size(), 2u);
}

TEST_F(TouchRoutingTest, IgnoredInteractionDropsNewTouchesOnly) {
    auto window = std::make_shared<kit::Window>();
    auto target = std::make_shared<TouchLog>(Rect{0, 0, 320, 568});
    window->addSubview(target);
    window->makeKeyAndVisible();
    auto& events = kit::EventDispatcher::shared();
    // Touch 1 goes down before ignoring starts.
    events.touchesBegan({{1, {10, 10}}});
    events.beginIgnoringInteractionEvents();
    // Ignoring nests: two begins need two ends.
    events.beginIgnoringInteractionEvents();
    events.touchesEnded({{1, {10, 10}}});  // the touch already down still ends
    // Dropped, because the ignore count is 2.
    host.tapAt({50, 50});
    events.endIgnoringInteractionEvents();
    // Still dropped, because one end leaves the count at 1.
    host.tapAt({50, 50});
    events.endIgnoringInteractionEvents();
    host.tapAt({50, 50});
    // The log holds touch 1's began and ended, then only the tap made after the second end.
    EXPECT_EQ(target->heard, (std::vector<std::string>{"began", "ended", "began", "ended"}));
}

}  // namespace

}  // namespace touch_routing_test
