#include <gtest/gtest.h>

#include "ViewControllerTestJournal.h"
#include "kit/Button.h"
#include "kit/TouchOutsideWatch.h"

namespace touch_outside_watch_test {

namespace {

class Taps {
  public:
    void tapped(kit::Control&) { ++count; }
    int count = 0;
};

class TouchOutsideWatchTest : public controller_test::ControllerTest {
  protected:
    void SetUp() override {
        ControllerTest::SetUp();
        panel_ = std::make_shared<kit::View>(gfx::Rect{100, 100, 200, 150});
        inPanel_ = std::make_shared<kit::Button>(gfx::Rect{10, 10, 80, 40});
        panel_->addSubview(inPanel_);
        opener_ = std::make_shared<kit::Button>(gfx::Rect{100, 40, 100, 40});
        other_ = std::make_shared<kit::Button>(gfx::Rect{100, 300, 100, 40});
        other_->addTarget(taps_, &Taps::tapped, kit::ControlEventTouchUpInside);
        window_->addSubview(opener_);
        window_->addSubview(other_);
        window_->addSubview(panel_);
        watch_ = std::make_unique<kit::TouchOutsideWatch>(panel_, [this] {
            ++closes_;
            panel_->setHidden(true);
        });
        watch_->addPassThroughView(opener_);
    }
    void TearDown() override {
        watch_.reset();
        ControllerTest::TearDown();
    }

    std::shared_ptr<kit::View> panel_;
    std::shared_ptr<kit::Button> inPanel_, opener_, other_;
    std::shared_ptr<Taps> taps_ = std::make_shared<Taps>();
    std::unique_ptr<kit::TouchOutsideWatch> watch_;
    int closes_ = 0;
};

TEST_F(TouchOutsideWatchTest, ATouchOutsideClosesThePanelAndStillReachesWhatItLandedOn) {
    // Inside the panel, its own controls take the touch.
    ASSERT_TRUE(host_->tap(*inPanel_));
    ASSERT_TRUE(host_->tap(*panel_));
    EXPECT_EQ(closes_, 0);
    // The opener decides itself.
    ASSERT_TRUE(host_->tap(*opener_));
    EXPECT_EQ(closes_, 0);

    ASSERT_TRUE(host_->tap(*other_));
    EXPECT_EQ(closes_, 1);
    EXPECT_TRUE(panel_->isHidden());
    EXPECT_EQ(taps_->count, 1);
    // Nowhere near any view, too.
    panel_->setHidden(false);
    host_->tapAt({700, 700});
    EXPECT_EQ(closes_, 2);
}

TEST_F(TouchOutsideWatchTest, OnlyAShowingPanelOfALiveWatchCloses) {
    panel_->setHidden(true);
    ASSERT_TRUE(host_->tap(*other_));
    EXPECT_EQ(closes_, 0);
    panel_->setHidden(false);
    panel_->removeFromSuperview();
    ASSERT_TRUE(host_->tap(*other_));
    EXPECT_EQ(closes_, 0);
    window_->addSubview(panel_);
    watch_.reset();
    ASSERT_TRUE(host_->tap(*other_));
    EXPECT_EQ(closes_, 0);
    EXPECT_EQ(taps_->count, 3);
}

TEST_F(TouchOutsideWatchTest, AClosingPanelMayEndItsOwnWatch) {
    watch_ = std::make_unique<kit::TouchOutsideWatch>(panel_, [this] {
        ++closes_;
        watch_.reset();
    });
    ASSERT_TRUE(host_->tap(*other_));
    ASSERT_TRUE(host_->tap(*other_));
    EXPECT_EQ(closes_, 1);
}

}  // namespace

}  // namespace touch_outside_watch_test
