/*
 * Tests the two-button sliding switch in a headless window. StatusLog, set as the delegate,
 * records each status the switch reports. place() builds a switch either from images or as if from
 * a layout, then sets its pictures, arrangement, frame and optional starting status, and adds it
 * to the window. Tests drive it with taps, drags and raw touches. They read the animated offset
 * from the on button's presentation state to check the slide over time, the drag thresholds that
 * flip or spring back, what is reported, and the rendered colours.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WindowTest.h"
#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "kit/EventDispatcher.h"
#include "kit/Window.h"
#include "ui/CustomSwitch.h"

namespace custom_switch_test {

namespace {

class StatusLog : public CustomSwitchDelegate {
  public:
    // Every status passed to the delegate, in order.
    std::vector<unsigned> reported;
    void customSwitchSetStatus(unsigned status) override { reported.push_back(status); }
};

class CustomSwitchTest : public testing_support::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        log_ = std::make_shared<StatusLog>();
    }

    // The status 1 look (green) is the off button's picture: the off button shows while it is on.
    std::shared_ptr<CustomSwitch> place(unsigned arrange, unsigned status = 0, bool fromLayout = false) {
        // withImages gets null images; both paths receive their pictures on the next lines.
        auto control = fromLayout ? CustomSwitch::fromLayout({100, 100, 60, 25})
                                  : CustomSwitch::withImages(nullptr, nullptr, arrange);
        control->setOnImage(gfx::Image::named("switch_off.png"));
        control->setOffImage(gfx::Image::named("switch_on.png"));
        control->setArrange(arrange);
        control->setFrame({100, 100, 60, 25});
        // A non-zero starting status is set before the delegate is attached, so the log does not
        // hold that report.
        if (status != 0) control->setStatus(status);
        control->setDelegate(log_);
        window_->addSubview(control);
        host_->settle();
        return control;
    }
    // A drag over the switch's middle, `dx` points sideways.
    void dragBy(const CustomSwitch& control, double dx) {
        const gfx::Point from = host::HeadlessHost::screenCenter(control);
        host_->drag(from, {from.x + dx, from.y});
    }
    static double shownTranslation(const CustomSwitch& control) {
        // This is the presentation state, not the model value, so values part-way through an
        // animation can be seen.
        return control.onButton()->presentationState().transform.tx;
    }

    std::shared_ptr<StatusLog> log_;
};

TEST_F(CustomSwitchTest, TwoTapsReportBothChangesAndSlideOverHalfASecond) {
    auto control = place(0);
    ASSERT_TRUE(control->isBuilt());
    EXPECT_EQ(control->buttonTranslation(), CustomSwitch::kTravel);
    // At first the on button is the topmost subview; after a tap the off button takes its place.
    EXPECT_EQ(control->customSwitch()->subviews().back().get(), control->onButton());

    ASSERT_TRUE(host_->tap(*control));
    EXPECT_EQ(control->status(), 1u);
    EXPECT_EQ(control->buttonTranslation(), 0);
    EXPECT_EQ(control->customSwitch()->subviews().back().get(), control->offButton());
    host_->advance(0.25);
    // A quarter second in, the half-second slide lies strictly between its ends; after another
    // quarter second it reaches 0.
    EXPECT_GT(shownTranslation(*control), 0);
    EXPECT_LT(shownTranslation(*control), CustomSwitch::kTravel);
    host_->advance(0.25);
    EXPECT_EQ(shownTranslation(*control), 0);

    ASSERT_TRUE(host_->tap(*control));
    host_->advance(0.5);
    EXPECT_EQ(control->status(), 0u);
    EXPECT_EQ(shownTranslation(*control), CustomSwitch::kTravel);
    // Both changes are reported in order, 1 and then 0.
    EXPECT_EQ(log_->reported, (std::vector<unsigned>{1, 0}));
}

TEST_F(CustomSwitchTest, SettingTheSameStatusMovesNothingButIsReported) {
    auto control = place(1, 1);
    const auto* top = control->customSwitch()->subviews().back().get();
    control->setStatus(1);
    EXPECT_EQ(control->buttonTranslation(), CustomSwitch::kTravel);
    EXPECT_EQ(control->customSwitch()->subviews().back().get(), top);
    // Setting the same status again changes neither the offset nor the top button, but it is
    // reported; the setStatus inside place() came before the delegate, so this is the only entry.
    EXPECT_EQ(log_->reported, (std::vector<unsigned>{1}));
}

TEST_F(CustomSwitchTest, DragsFlipPastTheirThresholdAndSpringBackShortOfIt) {
    struct Case {
        const char* name;
        unsigned arrange;
        unsigned status;  // resting at 0 for these two, at 35 otherwise
        double dx;
        bool flips;
    };
    // The thresholds lie between 17 and 20 points to the right from 0, and between 11 and 12
    // points to the left from 35; a drag towards the end the switch already rests at changes
    // nothing.
    const Case cases[] = {
        {"right 20 from 0", 1, 0, 20, true},
        {"right 17 from 0", 1, 0, 17, false},
        {"right 20 from 0, arranged the other way", 0, 1, 20, true},
        {"left 12 from 35", 1, 1, -12, true},
        {"left 11 from 35", 1, 1, -11, false},
        {"right from 35 goes nowhere", 1, 1, 30, false},
        {"left from 0 goes nowhere", 1, 0, -30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_->reported.clear();
        auto control = place(c.arrange, c.status);
        // The resting offset is taken before the drag: a flip ends at kTravel minus this value,
        // for example 35 - 0 = 35.
        const double rest = control->restingTranslation();
        dragBy(*control, c.dx);
        host_->advance(CustomSwitch::kMoveDuration);
        EXPECT_EQ(control->status(), c.flips ? 1 - c.status : c.status);
        EXPECT_EQ(shownTranslation(*control), c.flips ? CustomSwitch::kTravel - rest : rest);
        // The drag is never taken for a tap.
        EXPECT_EQ(log_->reported.size(), c.flips ? 1u : 0u);
        // Each case's switch is removed, so the next one alone sits under the same centre.
        control->removeFromSuperview();
    }
}

TEST_F(CustomSwitchTest, AShortDragAfterAnotherStillSpringsBack) {
    auto control = place(1);
    dragBy(*control, 17);
    host_->advance(CustomSwitch::kMoveDuration);
    dragBy(*control, 11);
    host_->advance(CustomSwitch::kMoveDuration);
    // Even though 17 + 11 = 28 points together would pass the threshold, each drag falls short by
    // itself, so the status stays 0.
    EXPECT_EQ(control->status(), 0u);
    EXPECT_EQ(shownTranslation(*control), 0);
    EXPECT_TRUE(log_->reported.empty());
}

TEST_F(CustomSwitchTest, TheButtonsFollowTheFingerNoFurtherThanTheTravel) {
    auto control = place(1);
    auto& events = kit::EventDispatcher::shared();
    const gfx::Point from = host::HeadlessHost::screenCenter(*control);
    events.touchesBegan({{1, from}});
    for (double dx : {12.0, 25.0, 60.0}) {
        host_->advance(0.05);
        events.touchesMoved({{1, {from.x + dx, from.y}}});
        // The offset follows the finger, capped at kTravel: 12 and 25 are followed, while 60 is
        // held at the travel.
        EXPECT_EQ(control->buttonTranslation(), std::min(dx, CustomSwitch::kTravel));
    }
    events.touchesEnded({{1, {from.x + 60, from.y}}});
    host_->advance(CustomSwitch::kMoveDuration);
    EXPECT_EQ(control->status(), 1u);
    // Lifting the finger beyond the travel flips the switch to status 1 and leaves it there.
    EXPECT_EQ(shownTranslation(*control), CustomSwitch::kTravel);
}

TEST_F(CustomSwitchTest, ASwitchFromALayoutIsPlacedAtOnceThenSlides) {
    auto control = place(0, 0, true);
    EXPECT_EQ(control->onButton()->tag(), CustomSwitch::kOnButtonTag);
    EXPECT_EQ(control->offButton()->tag(), CustomSwitch::kOffButtonTag);
    // A switch built from a layout is placed at its resting offset without any animation.
    EXPECT_EQ(shownTranslation(*control), CustomSwitch::kTravel);
    EXPECT_FALSE(control->isShowFirst());
    control->setStatus(1);
    host_->advance(0.25);
    // A later status change still slides over time.
    EXPECT_GT(shownTranslation(*control), 0);
}

// Pictures of both states for people to look at; kept when $TAMVO_SCREENSHOT_DIR is set.
TEST_F(CustomSwitchTest, RendersBothStates) {
    auto control = place(0);
    for (auto [file, status] : {std::pair{"switch-off.png", 0u}, std::pair{"switch-on.png", 1u}}) {
        SCOPED_TRACE(file);
        control->setStatus(status);
        host_->advance(CustomSwitch::kMoveDuration);
        ASSERT_TRUE(keepScreenshot(file));
        auto picture = gfx::Image::fromFile(tempDir() / file);
        ASSERT_TRUE(picture);
        // Right of the middle: the knob (white) when on, grey track when off.
        const gfx::Color right = picture->pixel(2 * (100 + 55), 2 * (100 + 12));
        const gfx::Color left = picture->pixel(2 * (100 + 6), 2 * (100 + 12));
        if (status == 1) {
            EXPECT_GT(left.g, left.r + 0.2);  // green track
            EXPECT_GT(right.r, 0.9);
        } else {
            EXPECT_GT(left.r, 0.9);  // white knob
            // When off, the right-hand pixel has red and green within 0.05 of each other.
            EXPECT_NEAR(right.r, right.g, 0.05);
        }
    }
}

}  // namespace

}  // namespace custom_switch_test
