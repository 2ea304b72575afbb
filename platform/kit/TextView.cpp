/*
 * Implements scrollable, editable multi-line text. Focus goes through becomeFirstResponder(),
 * which asks the delegate, and editing is simply being first responder. Typed text and backspaces
 * pass through replace(), which asks the delegate, applies the edit at the end of the text,
 * scrolls to the end and notifies. The view handles its own touches: a drag past dragSlop moves
 * offsetY_, while a tap on an editable view focuses it. Each draw re-lays out the text and shifts
 * it up by the offset.
 */
#include "kit/TextView.h"

#include <algorithm>
#include <cmath>

#include "base/NotificationCenter.h"
#include "gfx/Context.h"
#include "kit/Keyboard.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/Touch.h"

namespace kit {

TextView::TextView(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color::white());
    setClipsToBounds(true);
    layout_.setLineBreakMode(gfx::LineBreakMode::wordWrap);
}

TextView::~TextView() {
    if (isFirstResponder()) Keyboard::shared().hide();
}

void TextView::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    // Re-clamps the current offset against the new text's height, so shorter text cannot leave the
    // view scrolled past its end.
    setContentOffsetY(offsetY_);
    setNeedsDisplay();
}

void TextView::configureLayout(gfx::TextLayout& layout) const {
    layout.setText(text_);
    layout.setFont(font_);
    layout.setWidth(std::max(0.0, bounds().size.width - 2 * inset));
    layout.setAlignment(alignment_);
    layout.setLineBreakMode(gfx::LineBreakMode::wordWrap);
}

// Uses a fresh layout so that this const method leaves layout_, which draw() uses, untouched.
double TextView::contentHeight() const {
    gfx::TextLayout layout;
    configureLayout(layout);
    return layout.size().height + 2 * inset;
}

// Content 300 high in a 200-high view allows offsets up to 100. Content shorter than the view
// allows only 0.
double TextView::maxOffsetY() const {
    return std::max(0.0, contentHeight() - bounds().size.height);
}

void TextView::setContentOffsetY(double y) {
    const double clamped = std::clamp(y, 0.0, maxOffsetY());
    if (clamped == offsetY_) return;
    offsetY_ = clamped;
    setNeedsDisplay();
}

void TextView::setFont(const gfx::Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void TextView::setTextColor(const gfx::Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(gfx::TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextView::setEditable(bool editable) {
    editable_ = editable;
    // Turning editing off also tries to end an edit in progress.
    if (!editable) resignFirstResponder();
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto d = delegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
    return View::becomeFirstResponder();
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto d = delegate(); d && !d->textViewShouldEndEditing(*this)) return false;
    return View::resignFirstResponder();
}

void TextView::didBecomeFirstResponder() {
    auto keep = sharedSelf();
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidBeginEditing(*this);
    Keyboard::shared().show(keyboardType_);
}

void TextView::didResignFirstResponder() {
    auto keep = sharedSelf();
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
    if (!isHandingKeyboardOver()) Keyboard::shared().hide();
}

void TextView::replace(const TextEdit& edit, const std::string& replacement) {
    auto keep = sharedSelf();
    if (auto d = delegate(); d && !d->shouldChangeTextInRange(*this, edit.range, replacement)) return;
    edit.applyTo(text_, replacement);
    // Edits happen at the end of the text, where the caret is: keep it in sight.
    scrollToEnd();
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidChange(*this);
    base::NotificationCenter::defaultCenter().post(textViewTextDidChangeNotification, {}, {}, this);
}

void TextView::insertText(const std::string& text) {
    if (!isFirstResponder()) return;
    // The return key arrives here as "\n" and is inserted like any other text, so a delegate
    // wanting to catch it must do so in shouldChangeTextInRange.
    replace(TextEdit::appending(text_), text);
}

void TextView::deleteBackward() {
    if (!isFirstResponder() || text_.empty()) return;
    replace(TextEdit::deletingLastCharacter(text_), "");
}

void TextView::touchesBegan(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    // Bounds move with the offset; the window's y does not, so the drag is measured there.
    dragStartY_ = touches.front()->locationInView(nullptr).y;
    dragStartOffset_ = offsetY_;
    scrolling_ = false;
}

void TextView::touchesMoved(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    const double moved = touches.front()->locationInView(nullptr).y - dragStartY_;
    // Movement under dragSlop is still a possible tap: 4 points does nothing, while 7 points
    // starts scrolling. Once scrolling has started, it continues even if the finger comes back
    // within the slop.
    if (!scrolling_ && std::abs(moved) < dragSlop) return;
    scrolling_ = true;
    // A downward drag lowers the offset, moving toward the top of the text. setContentOffsetY()
    // clamps the result.
    setContentOffsetY(dragStartOffset_ - moved);
}

void TextView::touchesEnded(const TouchSet& touches, const Event& event) {
    // A touch that scrolled ends without focusing the view.
    if (scrolling_) {
        scrolling_ = false;
        return;
    }
    if (editable_ && !touches.empty() && bounds().contains(touches.front()->locationInView(this))) {
        becomeFirstResponder();
    }
}

bool TextView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    // A tap on an editable text focuses it, as a field's does; a superview's
    // tap would cancel the touch and end the editing it was meant to start.
    return !editable_ || !TapGestureRecognizer::isPlainTapOfAnotherView(recognizer, *this);
}

void TextView::draw(gfx::Context& context) {
    configureLayout(layout_);
    const gfx::Rect b = bounds();
    // The text is drawn inset and shifted up by the offset. Anything that scrolls outside the view
    // is clipped because the constructor turned on setClipsToBounds().
    context.drawText(layout_, {b.origin.x + inset, b.origin.y + inset - offsetY_}, textColor_);
}

}  // namespace kit
