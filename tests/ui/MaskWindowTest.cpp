/*
 * Drives the shared action mask window: a caller adds a panel to the mask and shows it over the
 * screen, and the mask closes on a tap outside the panel or on endMaskWindow, running the dismiss
 * handler each time. The fixture puts a counting handler on the shared view before each test and
 * resets the shared state afterwards, so each test starts with no mask up. Timings come from
 * Mask::kShowDuration and Mask::kClearDelay: a tagged panel pops in while showing, and the mask
 * window is torn down only after the clear delay, when the screen's own window is key again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WindowTest.h"
#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/Label.h"
#include "kit/Window.h"
#include "ui/TamvoActionMaskWindow.h"

namespace mask_window_test {

namespace {

using Mask = TamvoActionMaskWindow;

class MaskWindowTest : public testing_support::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The handler lives on the shared view, so it keeps counting across showings within one
        // test.
        Mask::sharedView()->setDismissHandler([this] { ++closings_; });
    }
    void TearDown() override {
        Mask::resetForTesting();
        WindowTest::TearDown();
    }
    // The caller's panel at the bottom of the mask.
    std::shared_ptr<kit::View> addPanel(int tag = Mask::kPanelTag) {
        auto panel = std::make_shared<kit::View>(gfx::Rect{0, 280, 320, 200});
        panel->setBackgroundColor(gfx::Color::white());
        // Only panels carrying Mask::kPanelTag get the pop-in animation;
        // APanelWithoutTheTagShowsAtOnce passes another tag.
        panel->setTag(tag);
        auto title = std::make_shared<kit::Label>(gfx::Rect{0, 10, 320, 30});
        title->setText("选择证件类型");
        title->setTextAlignment(gfx::TextAlignment::center);
        panel->addSubview(title);
        Mask::sharedView()->maskWindow().addSubview(panel);
        return panel;
    }
    // Null once no mask window is up, which is how the tests see that a close has finished.
    kit::Window* mask() { return Mask::sharedView()->currentMaskWindow(); }

    int closings_ = 0;
};

TEST_F(MaskWindowTest, ThePanelPopsInOverTheDimmedScreen) {
    auto panel = addPanel();
    Mask::showMaskWindow();
    host_->settle();
    ASSERT_TRUE(mask());
    EXPECT_TRUE(mask()->isKeyWindow());
    EXPECT_EQ(mask()->backgroundColor(), gfx::Color::rgb255(112, 112, 112, 0.7));
    // Right after showing, the panel starts almost invisible and scaled almost to zero; at 0.25 s
    // its scale overshoots to about 1.05, and by 0.5 s it rests at full alpha with no transform.
    EXPECT_LT(panel->presentationState().alpha, 0.05);
    EXPECT_LT(panel->presentationState().transform.a, 0.05);
    host_->advance(0.25);
    EXPECT_NEAR(panel->presentationState().transform.a, 1.05, 0.01);  // the bounce's top
    host_->advance(0.25);
    EXPECT_EQ(panel->presentationState().alpha, 1);
    EXPECT_EQ(panel->presentationState().transform, gfx::AffineTransform::identity());
    EXPECT_EQ(closings_, 0);
}

TEST_F(MaskWindowTest, ATapOnTheDimmedAreaClosesItOnce) {
    auto panel = addPanel();
    Mask::showMaskWindow();
    host_->advance(Mask::kShowDuration);
    ASSERT_TRUE(host_->tap(*panel));  // the panel keeps its own taps
    EXPECT_EQ(closings_, 0);

    ASSERT_TRUE(host_->tapAt({160, 100}));
    EXPECT_EQ(closings_, 1);
    ASSERT_TRUE(mask());
    // The model alpha drops to 0 as soon as the tap lands while the presentation fades; at 0.12 s
    // both alpha and scale lie between their start and end values.
    EXPECT_EQ(mask()->alpha(), 0);
    host_->advance(0.12);
    const auto fading = mask()->presentationState();
    EXPECT_GT(fading.alpha, 0);
    EXPECT_LT(fading.alpha, 1);
    EXPECT_LT(fading.transform.a, 1);
    // Advancing the rest of the clear delay, kClearDelay minus the 0.12 s already spent, removes
    // the window and the panel, and the original window is key and frontmost again.
    host_->advance(Mask::kClearDelay - 0.12);
    EXPECT_FALSE(mask());
    EXPECT_FALSE(panel->superview());
    EXPECT_TRUE(window_->isKeyWindow());
    EXPECT_EQ(kit::Window::visibleWindowsFrontToBack().front(), window_);
    EXPECT_EQ(closings_, 1);
}

TEST_F(MaskWindowTest, ShowingAgainMakesAFreshWindow) {
    addPanel();
    Mask::showMaskWindow();
    host_->advance(Mask::kShowDuration);
    Mask::endMaskWindow();
    host_->advance(Mask::kClearDelay);

    // After a full close the shared view hands out a new mask window with no subviews, full alpha
    // and no transform.
    auto& fresh = Mask::sharedView()->maskWindow();
    EXPECT_TRUE(fresh.subviews().empty());
    EXPECT_EQ(fresh.alpha(), 1);
    EXPECT_EQ(fresh.transform(), gfx::AffineTransform::identity());
    addPanel();
    Mask::showMaskWindow();
    ASSERT_TRUE(host_->tapAt({160, 100}));
    EXPECT_EQ(closings_, 2);  // the handler outlives a showing
}

TEST_F(MaskWindowTest, AShowWhileClosingIsNotTakenAwayByTheEarlierClose) {
    addPanel();
    Mask::showMaskWindow();
    host_->advance(Mask::kShowDuration);
    Mask::endMaskWindow();
    // A new showing 0.1 s into a close must survive the earlier close's clear at kClearDelay: the
    // new panel stays in the current mask, opaque and key.
    host_->advance(0.1);
    auto panel = addPanel();
    Mask::showMaskWindow();
    host_->advance(Mask::kClearDelay);
    ASSERT_TRUE(mask());
    EXPECT_EQ(panel->window(), mask());
    EXPECT_EQ(mask()->alpha(), 1);
    EXPECT_TRUE(mask()->isKeyWindow());
}

TEST_F(MaskWindowTest, EndingWithNothingShownRunsTheHandlerAndLeavesTheScreenKey) {
    // Ending with no mask shown still calls the handler once and brings up no window.
    Mask::endMaskWindow();
    EXPECT_EQ(closings_, 1);
    host_->advance(Mask::kClearDelay);
    EXPECT_FALSE(mask());
    EXPECT_TRUE(window_->isKeyWindow());
}

TEST_F(MaskWindowTest, APanelWithoutTheTagShowsAtOnce) {
    auto panel = addPanel(5);
    Mask::showMaskWindow();
    host_->settle();
    EXPECT_TRUE(panel->animationKeys().empty());
    EXPECT_EQ(panel->presentationState().alpha, 1);
}

// The open mask, for people to look at; kept when $TAMVO_SCREENSHOT_DIR is set.
TEST_F(MaskWindowTest, RendersTheOpenMask) {
    addPanel();
    Mask::showMaskWindow();
    host_->advance(Mask::kShowDuration);
    ASSERT_TRUE(keepScreenshot("mask.png"));
    auto shot = gfx::Image::fromFile(tempDir() / "mask.png");
    ASSERT_TRUE(shot);
    // Above the panel: white dimmed by grey 112 at 0.7; the panel itself white.
    EXPECT_NEAR(shot->pixel(320, 400).r, 0.7 * 112 / 255 + 0.3, 0.02);
    EXPECT_GT(shot->pixel(320, 2 * 400).r, 0.95);
}

}  // namespace

}  // namespace mask_window_test
