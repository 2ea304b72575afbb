/*
 * Draws an optional strike line beneath the label's own text: draw() strokes the line first and
 * then lets kit::Label paint the text over it.
 */
#include "ui/TamvoStrikeLabel.h"

#include "gfx/Context.h"
#include "gfx/TextLayout.h"

std::optional<std::pair<gfx::Point, gfx::Point>> TamvoStrikeLabel::strikeLine() const {
    if (!isStrikeThrough_) return std::nullopt;
    const gfx::Rect& area = bounds();
    // An empty text measures nothing, so the line shrinks to its start point.
    const double textWidth =
        text().empty() ? 0 : gfx::measureText(text(), font(), area.size, lineBreakMode()).width;
    const double middle = area.size.height / 2;
    return std::pair{gfx::Point{area.origin.x, middle}, gfx::Point{textWidth, middle}};
}

void TamvoStrikeLabel::draw(gfx::Context& context) {
    if (auto line = strikeLine()) {
        gfx::StrokeStyle style;
        style.width = 1.0;
        context.strokeLine(line->first, line->second, strikeColor_, style);
    }
    kit::Label::draw(context);
}
