#include "kit/TextView.h"

#include "base/NotificationCenter.h"
#include "gfx/Context.h"
#include "kit/Keyboard.h"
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
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidChange(*this);
    base::NotificationCenter::defaultCenter().post(textViewTextDidChangeNotification, {}, {}, this);
}

void TextView::insertText(const std::string& text) {
    if (!isFirstResponder()) return;
    replace(TextEdit::appending(text_), text);
}

void TextView::deleteBackward() {
    if (!isFirstResponder() || text_.empty()) return;
    replace(TextEdit::deletingLastCharacter(text_), "");
}

void TextView::touchesEnded(const TouchSet& touches, const Event& event) {
    if (editable_ && !touches.empty() && bounds().contains(touches.front()->locationInView(this))) {
        becomeFirstResponder();
    }
}

void TextView::draw(gfx::Context& context) {
    const gfx::Rect area = bounds().inset(inset, inset);
    layout_.setText(text_);
    layout_.setFont(font_);
    layout_.setWidth(area.size.width);
    layout_.setAlignment(alignment_);
    context.drawText(layout_, area.origin, textColor_);
}

}  // namespace kit
