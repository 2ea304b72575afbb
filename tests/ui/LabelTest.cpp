/*
 * Checks two label subclasses inside a test window: the strike label, whose strike line exists
 * only once strike-through is on and runs across the measured text width at half the label's
 * height, and the underline label, which sizes itself to its text around a given centre and sends
 * only actions added after underlining is on. The strike test also renders the screen to an image
 * and samples one pixel row at doubled coordinates, to see the red line drawn between the glyphs
 * and nothing past the text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WindowTest.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "host/HeadlessHost.h"
#include "kit/EventDispatcher.h"
#include "kit/Window.h"
#include "ui/TamvoStrikeLabel.h"
#include "ui/UnderLineLabel.h"

namespace label_test {

namespace {

using LabelTest = testing_support::WindowTest;

TEST_F(LabelTest, TheStrikeRunsAcrossTheMiddleToTheEndOfTheText) {
    auto label = std::make_shared<TamvoStrikeLabel>(gfx::Rect{20, 100, 200, 30});
    label->setFont(gfx::Font::system(14));
    label->setText("￥2999.00");
    label->setStrikeColor(gfx::Color::red());
    window_->addSubview(label);
    EXPECT_FALSE(label->strikeLine());

    label->setIsStrikeThrough(true);
    const double textWidth = gfx::textWidth("￥2999.00", label->font());
    auto line = label->strikeLine();
    ASSERT_TRUE(line);
    // The label is 30 points tall, so its middle is y 15; the line starts at x 0 in the label's
    // own coordinates, not the window's.
    EXPECT_EQ(line->first, (gfx::Point{0, 15}));
    EXPECT_NEAR(line->second.x, textWidth, 1);
    EXPECT_EQ(line->second.y, 15);

    const auto path = tempDir() / "strike.png";
    ASSERT_TRUE(host_->renderScreen(path));
    auto picture = gfx::Image::fromFile(path);
    ASSERT_TRUE(picture);
    int red = 0;
    // The rendered image is at twice the point scale: the label's left edge at x 20 becomes pixel
    // 40, and its middle row at 100 + 15 = 115 becomes 230. Each mostly red pixel along that row
    // is counted.
    for (int x = 20 * 2; x < int((20 + textWidth) * 2); ++x) {
        const gfx::Color c = picture->pixel(x, 115 * 2);
        red += c.r > 0.8 && c.g < 0.3;
    }
    EXPECT_GT(red, textWidth / 2);                                              // seen between the glyphs
    EXPECT_EQ(picture->pixel(int((20 + textWidth + 10) * 2), 115 * 2).g, 1.0);  // nothing past the text

    // With empty text the line still exists, but with zero length: its end x equals its start x.
    label->setText("");
    line = label->strikeLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->second.x, line->first.x);
}

class UnderLineLabelTest : public LabelTest {
  protected:
    // Shared setup: a 14-point label with a light grey highlight, centred at (160, 200) and added
    // to the window with underlining still off.
    std::shared_ptr<UnderLineLabel> placeLink() {
        auto label = std::make_shared<UnderLineLabel>();
        label->setFont(gfx::Font::system(14));
        label->setHighlightedColor(gfx::Color::lightGrey());
        label->setTextAndCenter("免费注册", {160, 200});
        window_->addSubview(label);
        return label;
    }
};

TEST_F(UnderLineLabelTest, TextAndCentreSizeTheLabelToItsText) {
    auto label = placeLink();
    // The expected size is the text measured within UnderLineLabel::kSizingWidth at unbounded
    // height with tail truncation; the label's frame must match it exactly.
    const gfx::Size size = gfx::measureText("免费注册", label->font(), {UnderLineLabel::kSizingWidth, 0},
                                            gfx::LineBreakMode::tailTruncation);
    EXPECT_EQ(label->frame().size, size);
    EXPECT_EQ(label->center(), (gfx::Point{160, 200}));
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_FALSE(label->underline());

    label->setShouldUnderline(true);
    auto line = label->underline();
    ASSERT_TRUE(line);
    // The underline lies on the label's bottom edge, at y equal to its height, and ends near the
    // text's measured width.
    EXPECT_EQ(line->first, (gfx::Point{0, size.height}));
    EXPECT_NEAR(line->second.x, gfx::textWidth("免费注册", label->font()), 1);
}

TEST_F(UnderLineLabelTest, OnlyActionsAddedOnceUnderlinedAreSentAndThePressTints) {
    auto label = placeLink();
    int early = 0, late = 0;
    label->addAction([&early](kit::Control&) { ++early; });
    EXPECT_FALSE(host_->tap(*label));  // not yet tappable

    label->setShouldUnderline(true);
    label->addAction([&late](kit::Control&) { ++late; });
    // Settle pending layout so the tap hits the label as it now stands.
    host_->settle();
    ASSERT_TRUE(host_->tap(*label));
    // The action added before underlining is never sent, even after underlining is on; only the
    // later one fires, once.
    EXPECT_EQ(early, 0);
    EXPECT_EQ(late, 1);

    auto& events = kit::EventDispatcher::shared();
    const gfx::Point middle = host::HeadlessHost::screenCenter(*label);
    // Touch 7 goes down on the label's on-screen centre; the press alone tints the background with
    // the highlighted colour.
    events.touchesBegan({{7, middle}});
    EXPECT_EQ(label->backgroundColor(), gfx::Color::lightGrey());
    // Dragged far away and let go: clear again, no action.
    events.touchesMoved({{7, {middle.x, middle.y + 200}}});
    events.touchesEnded({{7, {middle.x, middle.y + 200}}});
    EXPECT_EQ(label->backgroundColor(), gfx::Color::clear());
    EXPECT_EQ(late, 1);
}

}  // namespace

}  // namespace label_test
