/*
 * Turns a label into a tappable, underlined link. Turning underlining on adds a clear control over
 * the label, and its touch events tint or untint the background. Draw strokes a line along the
 * bottom edge, as long as the measured text. Actions and targets attach to that control, so they
 * take effect only after underlining is on.
 */
#include "ui/UnderLineLabel.h"

#include "gfx/Context.h"
#include "gfx/TextLayout.h"

void UnderLineLabel::setShouldUnderline(bool underline) {
    shouldUnderline_ = underline;
    if (underline) setup();
    setNeedsDisplay();
}

void UnderLineLabel::setup() {
    setUserInteractionEnabled(true);
    // Turning underlining off and on again keeps the first control instead of stacking another.
    if (actionControl_) return;
    actionControl_ = std::make_shared<kit::Control>(bounds());
    actionControl_->setBackgroundColor(gfx::Color::clear());
    // The tint callbacks hold the label weakly, so the control it owns never keeps it alive.
    std::weak_ptr<kit::View> weakSelf = weak_from_this();
    const auto tint = [weakSelf](bool on) {
        return [weakSelf, on](kit::Control&) {
            if (auto self = std::static_pointer_cast<UnderLineLabel>(weakSelf.lock())) {
                on ? self->appendHighlightedColor() : self->removeHighlightedColor();
            }
        };
    };
    actionControl_->addAction(tint(true), kit::ControlEventTouchDown);
    actionControl_->addAction(tint(false),
                              kit::ControlEventTouchDragOutside | kit::ControlEventTouchUpInside |
                                  kit::ControlEventTouchUpOutside | kit::ControlEventTouchCancel);
    // Index 0 puts the control beneath the label's other subviews.
    insertSubview(actionControl_, 0);
}

void UnderLineLabel::addAction(kit::Control::Action action) {
    if (actionControl_) actionControl_->addAction(std::move(action), kit::ControlEventTouchUpInside);
}

void UnderLineLabel::setTextAndCenter(std::string text, gfx::Point center) {
    // Measured before setText, in the current font, at most 200 points wide with no height limit.
    const gfx::Size size =
        gfx::measureText(text, font(), {kSizingWidth, 0}, gfx::LineBreakMode::tailTruncation);
    setText(std::move(text));
    setNumberOfLines(0);
    setFrame({0, 0, size.width, size.height});
    setCenter(center);
}

void UnderLineLabel::appendHighlightedColor() {
    setBackgroundColor(highlightedColor_);
}

void UnderLineLabel::removeHighlightedColor() {
    setBackgroundColor(gfx::Color::clear());
}

std::optional<std::pair<gfx::Point, gfx::Point>> UnderLineLabel::underline() const {
    if (!shouldUnderline_) return std::nullopt;
    const gfx::Size frameSize = frame().size;
    // Measured within the frame's width, so the line ends where the measured text ends. Empty text
    // gives a zero-length line at the bottom.
    const double width = text().empty() ? 0
                                        : gfx::measureText(text(), font(), {frameSize.width, 0},
                                                           gfx::LineBreakMode::tailTruncation)
                                              .width;
    return std::pair{gfx::Point{0, frameSize.height}, gfx::Point{width, frameSize.height}};
}

void UnderLineLabel::layoutSubviews() {
    // The tap area follows the label when it is resized.
    if (actionControl_) actionControl_->setFrame(bounds());
}

void UnderLineLabel::draw(gfx::Context& context) {
    kit::Label::draw(context);
    if (auto line = underline()) {
        gfx::StrokeStyle style;
        style.width = kUnderlineWidth;
        context.strokeLine(line->first, line->second, textColor(), style);
    }
}
