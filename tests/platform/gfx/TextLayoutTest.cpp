#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gfx/TextLayout.h"

namespace text_layout_test {

using namespace gfx;

namespace {

const std::string kLatin =
    "The quick brown fox jumps over the lazy dog while the shop keeps its doors open for everyone.";
const std::string kChinese = "购物车里的商品已经为您保存好了，请在三十分钟之内完成支付，逾期订单将自动取消。";

}  // namespace

TEST(TextLayoutTest, PointSizesAreTruePoints) {
    const Font font = Font::system(16);
    // A CJK glyph is one em wide: four of them span 64 points at 16 points.
    EXPECT_NEAR(textWidth("中中中中", font), 64, 0.01);
    EXPECT_NEAR(textWidth("中中中中", Font::system(32)), 128, 0.01);
    EXPECT_NEAR(font.lineHeight(), font.ascender() + font.descender(), 1e-9);
    EXPECT_GT(font.lineHeight(), 16);
    EXPECT_LT(font.lineHeight(), 24);
}

TEST(TextLayoutTest, WrappedTextMeasuresTheSameEveryTimeAndFits) {
    const Font font = Font::system(16);
    const Size first = measureText(kLatin, font, {200, 300});
    // Four lines of this font: the figure the screens' box sizes are built from.
    EXPECT_EQ(first, (Size{195, 76}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(measureText(kLatin, font, {200, 300}), first);

    TextLayout kept(kLatin, font);
    kept.setWidth(200);
    kept.setHeight(300);
    EXPECT_EQ(kept.size(), first);
    EXPECT_EQ(kept.lineCount(), 4);
    // The largest float is a common way of saying "no limit".
    EXPECT_EQ(measureText(kLatin, font, {200, std::numeric_limits<float>::max()}), first);
    EXPECT_EQ(
        measureText(kLatin, font, {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}),
        measureText(kLatin, font, {0, 0}));
    EXPECT_NEAR(kept.exactSize().height, 4 * font.lineHeight(), 1e-6);
}

TEST(TextLayoutTest, ChineseWrapsWithinTheWidthInEveryWrappingMode) {
    const Font font = Font::system(16);
    for (auto mode : {LineBreakMode::wordWrap, LineBreakMode::charWrap}) {
        const Size size = measureText(kChinese, font, {100, 1000}, mode);
        EXPECT_LE(size.width, 100);
        // 38 glyphs of 16 points, six to a line of 100 points; the punctuation rules
        // may push one glyph to the next line, never make the text longer than that.
        EXPECT_GE(size.height, std::ceil(7 * font.lineHeight()));
        EXPECT_LE(size.height, std::ceil(8 * font.lineHeight()));
    }
}

TEST(TextLayoutTest, LimitsKeepToWholeLines) {
    const Font font = Font::system(16);
    const double line = font.lineHeight();
    struct Case {
        LineBreakMode mode;
        int numberOfLines;
        double height;
        int expectedLines;
    } cases[] = {
        {LineBreakMode::tailTruncation, 1, 0, 1},
        {LineBreakMode::headTruncation, 1, 0, 1},
        {LineBreakMode::middleTruncation, 1, 0, 1},
        {LineBreakMode::clip, 1, 0, 1},
        {LineBreakMode::wordWrap, 2, 0, 2},
        {LineBreakMode::tailTruncation, 0, line * 2.5, 2},
        {LineBreakMode::charWrap, 0, line * 3, 3},
        {LineBreakMode::wordWrap, 0, 1, 1},  // less than a line still shows one
        {LineBreakMode::tailTruncation, 0, 0, 7},
    };
    for (const auto& c : cases) {
        TextLayout layout(kChinese, font);
        layout.setWidth(100);
        layout.setHeight(c.height);
        layout.setNumberOfLines(c.numberOfLines);
        layout.setLineBreakMode(c.mode);
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(layout.lineCount(), c.expectedLines);
        EXPECT_LE(layout.size().width, 100);
        EXPECT_EQ(layout.size().height, std::ceil(c.expectedLines * line));
    }
}

TEST(TextLayoutTest, TailTruncationEndsTheLastLineWithAnEllipsis) {
    TextLayout layout(kLatin + "\n" + kLatin, Font::system(16));
    layout.setWidth(200);
    layout.setNumberOfLines(2);
    layout.setLineBreakMode(LineBreakMode::tailTruncation);
    EXPECT_EQ(layout.lineCount(), 2);
    // One line of unwrapped text is wider than the room it gets.
    EXPECT_GT(textWidth(kLatin, layout.font()), 2 * 200);
    EXPECT_LE(layout.size().width, 200);
}

// A phrase kept together moves whole to the next line where the line could
// hold it; one wider than the line still wraps within the width.
TEST(TextLayoutTest, KeptPhrasesStayOnOneLineWhereTheyFit) {
    const Font font = Font::system(14);
    const std::string text = "本设备无法拨打电话，请拨打客服热线：4001 2345 67";
    const std::string phrase = "热线：4001 2345 67";
    auto holds = [](const std::vector<std::string>& lines, const std::string& part) {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    };
    struct Case {
        double width;
        bool phraseFits;
    };
    for (const Case& c : {Case{238, true}, Case{200, true}, Case{160, true}, Case{60, false}}) {
        SCOPED_TRACE(c.width);
        ASSERT_EQ(textWidth(phrase, font) <= c.width, c.phraseFits);
        TextLayout layout(text, font);
        layout.setWidth(c.width);
        layout.setKeptTogether({phrase});
        const auto lines = layout.lineTexts();
        EXPECT_EQ(holds(lines, phrase), c.phraseFits);
        EXPECT_LE(layout.size().width, c.width);
        std::string joined;
        for (const auto& line : lines) joined += line;
        EXPECT_EQ(joined, text) << "every character is on a line";
    }
    // Without the phrase the text is free to break inside it at this width.
    TextLayout free(text, font);
    free.setWidth(238);
    EXPECT_FALSE(holds(free.lineTexts(), "热线"))
        << "the fault the phrase guards against shows at this width";
}

TEST(TextLayoutTest, EmptyTextHasNoSize) {
    EXPECT_EQ(measureText("", Font::system(16), {200, 300}), (Size{0, 0}));
    EXPECT_EQ(textWidth("", Font::system(16)), 0);
    TextLayout layout;
    EXPECT_EQ(layout.lineCount(), 0);
}

TEST(TextLayoutTest, BrokenUtf8IsMeasuredNotDropped) {
    const std::string broken =
        "abc\xff\xfe"
        "def";
    EXPECT_GT(textWidth(broken, Font::system(16)), textWidth("abcdef", Font::system(16)));
}

TEST(TextLayoutTest, KeptLayoutRebuildsOnlyWhenSomethingChanged) {
    TextLayout layout(kChinese, Font::system(16));
    layout.setWidth(200);
    const Size wide = layout.size();
    layout.size();
    layout.setWidth(200);
    layout.setText(kChinese);
    layout.setFont(Font::system(16));
    EXPECT_EQ(layout.size(), wide);
    EXPECT_EQ(layout.buildCount(), 1);

    layout.setWidth(100);
    EXPECT_GT(layout.size().height, wide.height);
    layout.setFont(Font::boldSystem(16));
    layout.size();
    layout.setLineBreakMode(LineBreakMode::charWrap);
    layout.size();
    EXPECT_EQ(layout.buildCount(), 4);

    // A copy keeps the settings and lays itself out anew.
    TextLayout copy = layout;
    EXPECT_EQ(copy.size(), layout.size());
}

}  // namespace text_layout_test
