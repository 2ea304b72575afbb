// The sort bar: every tap reports, also on the selected button; a
// programmatic selection acts as a tap; repeated layouts keep one set of
// buttons and one arrow.

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/KQSegment.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "support/TestFixture.h"

namespace kq_segment_test {

namespace {

class KQSegmentTest : public testing_support::TamvoTest {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        // The 310-point frame and three titles set the starting layout; the later layout test
        // widens this frame to 600 points.
        bar_ = std::make_shared<KQSegment>(gfx::Rect{5, 48, 310, 23});
        bar_->setTitleArr({"销量", "价格", "新品"});
        bar_->setNormalImage("VYRK_iPhone_Topbar_3btn_n.png");
        bar_->setSelectedImage("VYRK_iPhone_Topbar_middlebtn_p.png");
        // Counts each value-changed event, so every test can compare it with the taps and
        // selections it made.
        bar_->addAction([this](kit::Control&) { ++changes_; }, kit::ControlEventValueChanged);
        bar_->layoutSubviews();
    }
    int selectedButtons() const {
        int selected = 0;
        // Adds up the selected flags of the three buttons; exactly one selected button gives 1.
        for (int i = 0; i < 3; ++i) selected += bar_->buttonAt(i)->isSelected();
        return selected;
    }

    std::shared_ptr<KQSegment> bar_;
    int changes_ = 0;
};

TEST_F(KQSegmentTest, EveryTapReportsAndOneButtonIsSelected) {
    EXPECT_TRUE(bar_->buttonAt(0)->isSelected());
    EXPECT_EQ(bar_->buttonAt(1)->tag(), 11);
    EXPECT_EQ(bar_->viewWithTag(KQSegment::kArrowTag), bar_->arrow());
    EXPECT_TRUE(bar_->arrow()->isHidden());

    // Button 0 is already selected, yet the tap must still be reported and raise the count to 1.
    bar_->buttonAt(0)->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    EXPECT_EQ(changes_, 1) << "the selected button again";
    // A selection made in code counts as a change just as a tap does, so the count goes from 1 to
    // 2.
    bar_->setSelectedIndex(2);
    EXPECT_EQ(changes_, 2);
    EXPECT_EQ(bar_->selectedIndex(), 2);
    EXPECT_TRUE(bar_->buttonAt(2)->isSelected());
    EXPECT_EQ(selectedButtons(), 1);
}

TEST_F(KQSegmentTest, ALaterLayoutPlacesTheButtonsItBuiltOnce) {
    const auto before = bar_->subviews().size();
    bar_->setFrame({0, 0, 600, 30});
    bar_->layoutSubviews();
    // An equal subview count shows the second layout moved the existing buttons and arrow rather
    // than adding new ones.
    EXPECT_EQ(bar_->subviews().size(), before);
    // 600 points over three buttons gives 200 each, so the third button starts at 2 × 200 = 400
    // and takes the new frame's height of 30.
    EXPECT_DOUBLE_EQ(bar_->buttonAt(2)->frame().origin.x, 400);
    EXPECT_DOUBLE_EQ(bar_->buttonAt(2)->frame().size.height, 30);
}

}  // namespace

}  // namespace kq_segment_test
