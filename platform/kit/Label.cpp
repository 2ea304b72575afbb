/*
 * Holds a label's text and style; each setter marks the label for redraw. Every use of the mutable
 * layout_ first reloads it from the current state through configureLayout. textRectForBounds
 * centres the laid-out text vertically, and draw then paints the optional shadow followed by the
 * text. For one-line labels, effectiveFont can pick a smaller font so the text fits the width.
 */
#include "kit/Label.h"

#include <algorithm>
#include <cmath>

#include "gfx/Context.h"

namespace kit {

// A label takes no touches and has a clear background unless told otherwise.
Label::Label(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setBackgroundColor(gfx::Color::clear());
}

void Label::setText(std::string text) {
    // setText and setFont skip the redraw when nothing changed; the other setters always redraw.
    if (text == text_) return;
    text_ = std::move(text);
    setNeedsDisplay();
}

void Label::setFont(const gfx::Font& font) {
    if (font == font_) return;
    font_ = font;
    setNeedsDisplay();
}

void Label::setTextColor(const gfx::Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(std::optional<gfx::Color> color) {
    highlightedTextColor_ = std::move(color);
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void Label::setEnabled(bool enabled) {
    enabled_ = enabled;
    setNeedsDisplay();
}

void Label::setTextAlignment(gfx::TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    // A negative count becomes 0, which means as many lines as fit.
    numberOfLines_ = std::max(0, lines);
    setNeedsDisplay();
}

void Label::setLineBreakMode(gfx::LineBreakMode mode) {
    lineBreakMode_ = mode;
    setNeedsDisplay();
}

void Label::setShadowColor(std::optional<gfx::Color> color) {
    textShadowColor_ = std::move(color);
    setNeedsDisplay();
}

void Label::setShadowOffset(gfx::Size offset) {
    textShadowOffset_ = offset;
    setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSize_ = adjusts;
    setNeedsDisplay();
}

void Label::setMinimumFontSize(double size) {
    minimumFontSize_ = size;
    setNeedsDisplay();
}

void Label::setKeptTogether(std::vector<std::string> phrases) {
    keptTogether_ = std::move(phrases);
    setNeedsDisplay();
}

gfx::Font Label::effectiveFont() const {
    // Only one-line labels with text and shrinking turned on are ever reduced. The needed <= 0
    // check keeps the scale below from dividing by zero.
    if (!adjustsFontSize_ || numberOfLines_ != 1 || text_.empty()) return font_;
    const double available = bounds().size.width;
    const double needed = gfx::textWidth(text_, font_);
    if (needed <= available || needed <= 0) return font_;
    // Text width grows with the font size: scale down, then step until it fits.
    double size = std::floor(font_.size() * available / needed);
    const double floorSize = minimumFontSize_ > 0 ? minimumFontSize_ : 1;
    size = std::max(size, floorSize);
    while (size > floorSize && gfx::textWidth(text_, font_.withSize(size)) > available) size -= 1;
    return font_.withSize(size);
}

void Label::configureLayout(const gfx::Rect& b) const {
    layout_.setText(text_);
    layout_.setFont(effectiveFont());
    layout_.setWidth(b.size.width);
    layout_.setHeight(numberOfLines_ == 1 ? 0 : b.size.height);
    layout_.setNumberOfLines(numberOfLines_);
    layout_.setLineBreakMode(lineBreakMode_);
    layout_.setAlignment(alignment_);
    layout_.setKeptTogether(keptTogether_);
}

const gfx::TextLayout& Label::layout() const {
    configureLayout(bounds());
    return layout_;
}

gfx::Rect Label::textRectForBounds(const gfx::Rect& b) const {
    configureLayout(b);
    const gfx::Size size = layout_.size();
    const double height = size.height;
    // With bounds 44 high and text 20 high, the text starts 12 below the top. The offset is
    // rounded to a whole value.
    return {b.origin.x, b.origin.y + std::round((b.size.height - height) / 2), b.size.width, height};
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
    if (text_.empty()) return {0, 0};
    // Measures with font_ rather than effectiveFont, so the size is that of the unshrunk text. A
    // one-line label is measured without a width limit.
    const double width = numberOfLines_ == 1 ? 0 : size.width;
    gfx::TextLayout measure(text_, font_);
    measure.setWidth(width);
    measure.setNumberOfLines(numberOfLines_);
    measure.setLineBreakMode(lineBreakMode_);
    measure.setKeptTogether(keptTogether_);
    return measure.size();
}

gfx::Color Label::currentColor() const {
    // A disabled label is always grey, whatever its highlight. The highlighted colour applies only
    // when one has been set.
    if (!enabled_) return gfx::Color::grey(0.55);
    if (highlighted_ && highlightedTextColor_) return *highlightedTextColor_;
    return textColor_;
}

void Label::drawTextInRect(gfx::Context& context, const gfx::Rect& rect) {
    configureLayout(bounds());
    const gfx::Color color = currentColor();
    // The shadow is drawn first, offset by textShadowOffset_, so the text covers it. It is skipped
    // when it has no colour or a clear one.
    if (textShadowColor_ && !textShadowColor_->isClear()) {
        context.drawText(layout_,
                         {rect.origin.x + textShadowOffset_.width, rect.origin.y + textShadowOffset_.height},
                         *textShadowColor_);
    }
    context.drawText(layout_, rect.origin, color);
}

void Label::draw(gfx::Context& context) {
    if (text_.empty()) return;
    drawTextInRect(context, textRectForBounds(bounds()));
}

}  // namespace kit
