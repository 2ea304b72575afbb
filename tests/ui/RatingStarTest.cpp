/*
 * Tests a row of rating stars: how they are laid out in a view's frame, how a touch sets the
 * rating, and how the lit stars are drawn. `place` adds a star view to the window with a shared
 * `Chosen` delegate, which records every rating it is told of. The tests then read the star
 * frames, the rating and the delegate's record. `lit` counts highlighted stars to check that the
 * drawing matches the rating.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WindowTest.h"
#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/EventDispatcher.h"
#include "kit/ImageView.h"
#include "kit/Window.h"
#include "ui/TamvoCommentStarView.h"

namespace rating_star_test {

namespace {

// Records each rating passed to `updataNum`, in order.
class Chosen : public StartViewDelegate {
  public:
    std::vector<int> numbers;
    void updataNum(int stars) override { numbers.push_back(stars); }
};

class RatingStarTest : public testing_support::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        chosen_ = std::make_shared<Chosen>();
    }
    // Every view placed shares the one `chosen_` delegate, so its record builds up across the
    // views placed in a test.
    std::shared_ptr<TamvoCommentStarView> place(const gfx::Rect& frame, bool selectable) {
        auto stars = std::make_shared<TamvoCommentStarView>(frame);
        stars->setSelectable(selectable);
        stars->setDelegate(chosen_);
        window_->addSubview(stars);
        host_->settle();
        return stars;
    }
    // Counts the highlighted stars out of all `kStarCount`.
    static int lit(const TamvoCommentStarView& stars) {
        int count = 0;
        for (int i = 0; i < TamvoCommentStarView::kStarCount; ++i) count += stars.star(i).isHighlighted();
        return count;
    }

    std::shared_ptr<Chosen> chosen_;
};

TEST_F(RatingStarTest, StarsAreLaidOutAcrossTheWidth) {
    struct Case {
        gfx::Rect frame;
        gfx::Rect secondStar;
    };
    const Case cases[] = {
        {{10, 100, 100, 20}, {20, 2.5, 15, 20}},  // wide cells: 15 wide, as high as the view
        {{10, 100, 75, 15}, {15, 0, 15, 15}},     // cells of 15: square stars
        {{10, 100, 50, 30}, {10, 7.5, 10, 10}},   // narrow cells: square stars of the cell
        {{10, 100, 150, 10}, {30, 0, 15, 30}},    // cells of exactly 30
    };
    for (const auto& c : cases) {
        auto stars = place(c.frame, false);
        stars->setRateNum(2);
        host_->settle();
        EXPECT_EQ(stars->star(1).frame(), c.secondStar);
        // Each star takes one fifth of the width: for a width of 100, star 4 starts at 80.
        EXPECT_EQ(stars->star(4).frame().origin.x, 4 * c.frame.size.width / 5);
        EXPECT_EQ(lit(*stars), 2);
        EXPECT_TRUE(stars->star(1).isHighlighted());
        EXPECT_FALSE(stars->star(2).isHighlighted());
        // Removes the view so the next case's stars start in an empty window.
        stars->removeFromSuperview();
    }
}

TEST_F(RatingStarTest, ATouchChoosesTheStarUnderTheFingerAndThoseLeftOfIt) {
    auto stars = place({10, 100, 100, 20}, true);
    struct Case {
        double x;
        int expected;
    };
    // Cells are 20 wide. x 59 falls in cell 2 (59 / 20 = 2.95), so rating 3. x 20 is the left edge
    // of cell 1, so 2. x 99.9 falls in the last cell, so 5.
    const Case cases[] = {{59, 3}, {0.5, 1}, {20, 2}, {99.9, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        ASSERT_TRUE(host_->tapAt(host::HeadlessHost::screenPoint(*stars, {c.x, 10})));
        EXPECT_EQ(stars->rateNum(), c.expected);
        EXPECT_EQ(lit(*stars), c.expected);
        EXPECT_EQ(chosen_->numbers.back(), c.expected);
    }
}

TEST_F(RatingStarTest, ATouchEndingOutsideGivesAStarRangeValue) {
    auto stars = place({10, 100, 100, 20}, true);
    auto& events = kit::EventDispatcher::shared();
    struct Case {
        double endX;
        int expected;
    };
    // A touch that starts on the stars and ends outside them is clamped: past the left edge it
    // gives 1, past the right edge 5.
    for (const Case c : {Case{-8, 1}, Case{-200, 1}, Case{180, 5}}) {
        SCOPED_TRACE(c.endX);
        // Sends the touch events directly so the finger can leave the view before it lifts, which
        // a tap cannot do.
        events.touchesBegan({{1, host::HeadlessHost::screenPoint(*stars, {50, 10})}});
        host_->advance(0.1);
        events.touchesMoved({{1, host::HeadlessHost::screenPoint(*stars, {c.endX, 10})}});
        events.touchesEnded({{1, host::HeadlessHost::screenPoint(*stars, {c.endX, 10})}});
        host_->settle();
        EXPECT_EQ(stars->rateNum(), c.expected);
        EXPECT_EQ(chosen_->numbers.back(), c.expected);
    }
}

TEST_F(RatingStarTest, AViewThatIsNotSelectableIgnoresTouches) {
    auto stars = place({10, 100, 100, 20}, false);
    stars->setRateNum(4);
    // The tap lands on the first star, yet the rating stays 4 and the delegate hears nothing.
    host_->tapAt(host::HeadlessHost::screenPoint(*stars, {10, 10}));
    EXPECT_EQ(stars->rateNum(), 4);
    EXPECT_TRUE(chosen_->numbers.empty());
}

// Three stars lit, for people to look at; kept when $TAMVO_SCREENSHOT_DIR is set.
TEST_F(RatingStarTest, RendersThreeStars) {
    auto stars = place({110, 200, 100, 20}, false);
    stars->setRateNum(3);
    host_->settle();
    ASSERT_TRUE(keepScreenshot("stars-3.png"));
    auto picture = gfx::Image::fromFile(tempDir() / "stars-3.png");
    ASSERT_TRUE(picture);
    // The middle of the third star is filled (orange), of the fourth not.
    const auto middleOf = [&](int i) {
        const gfx::Rect star = stars->star(i).frame();
        const gfx::Point p = host::HeadlessHost::screenPoint(*stars, star.center());
        // Point coordinates are doubled to find the pixel in the saved picture.
        return picture->pixel(int(p.x * 2), int(p.y * 2));
    };
    // A filled star is strongly red over blue; an empty one is not.
    EXPECT_GT(middleOf(2).r - middleOf(2).b, 0.5);
    EXPECT_LT(middleOf(3).r - middleOf(3).b, 0.3);
}

}  // namespace

}  // namespace rating_star_test
