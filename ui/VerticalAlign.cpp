/*
 * Measures a label's text with the text layout and changes either its frame height or its text.
 */
#include "ui/VerticalAlign.h"

#include <cmath>

#include "gfx/TextLayout.h"
#include "kit/Label.h"

namespace {

constexpr double kUnlimitedAlignHeight = 1000;

}  // namespace

void alignTop(kit::Label& label) {
    const gfx::Font& font = label.font();
    const double limit =
        label.numberOfLines() == 0 ? kUnlimitedAlignHeight : label.numberOfLines() * font.lineHeight();
    gfx::Rect frame = label.frame();
    frame.size.height =
        gfx::measureText(label.text(), font, {frame.size.width, limit}, label.lineBreakMode()).height;
    label.setFrame(frame);
}

void alignBottom(kit::Label& label) {
    if (label.numberOfLines() == 0) return;
    const gfx::Font& font = label.font();
    // A single space stands in for empty text so that one line still has a height.
    const double oneLine = gfx::measureText(label.text().empty() ? " " : label.text(), font, {}).height;
    if (oneLine <= 0) return;
    const double limit = oneLine * label.numberOfLines();
    const double used =
        gfx::measureText(label.text(), font, {label.frame().size.width, limit}, label.lineBreakMode()).height;
    // Counts only whole empty lines. For example, 3 lines of 20 points give 60, text using 25
    // leaves 35 / 20 = 1.75, and that truncates to 1 blank line.
    const int empty = int(std::trunc((limit - used) / oneLine));
    std::string text = label.text();
    for (int i = 0; i < empty; ++i) text = " \n" + text;
    label.setText(text);
}
