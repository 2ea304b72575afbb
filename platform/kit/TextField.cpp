/*
 * Implements a single-line editable field. A tap leads to becomeFirstResponder(), which asks the
 * delegate before the base class makes the field first responder; didBecomeFirstResponder() then
 * sets editing_, sends the actions and notification, and raises the keyboard. Keyboard input
 * arrives through insertText() and deleteBackward(), both of which edit only at the end of the
 * text and go through replace(). replace() lets the delegate veto an edit before anything changes.
 * draw() lays out the text, bullets or placeholder inside textRect() and adds a caret while
 * editing.
 */
#include "kit/TextField.h"

#include <algorithm>

#include "base/NotificationCenter.h"
#include "gfx/Context.h"
#include "kit/Keyboard.h"
#include "kit/Touch.h"

namespace kit {

namespace {

// Produces one bullet per character counted by characterCount(), so a secure field shows the
// length of the text and nothing else.
std::string bullets(std::string_view text) {
    std::string out;
    for (size_t i = 0, n = characterCount(text); i < n; ++i) out += "●";
    return out;
}

}  // namespace

TextField::TextField(const gfx::Rect& frame) : Control(frame) {
    layout_.setLineBreakMode(gfx::LineBreakMode::clip);
    layout_.setNumberOfLines(1);
}

// Gone while editing: the keyboard must not stay up for nobody.
TextField::~TextField() {
    if (isFirstResponder()) Keyboard::shared().hide();
}

void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    setNeedsDisplay();
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setFont(const gfx::Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void TextField::setTextColor(const gfx::Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(gfx::TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool secure) {
    secure_ = secure;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
    borderStyle_ = style;
    setNeedsDisplay();
}

void TextField::setTextInsets(double left, double right) {
    insetLeft_ = left;
    insetRight_ = right;
    setNeedsDisplay();
}

bool TextField::becomeFirstResponder() {
    // Already editing counts as success, and the delegate is not asked again.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    return Control::becomeFirstResponder();
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    // A delegate that refuses keeps the field editing, and the call then returns false.
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
    return Control::resignFirstResponder();
}

void TextField::didBecomeFirstResponder() {
    // Keeps the field alive while the actions, delegate and observers below run.
    auto keep = sharedSelf();
    editing_ = true;
    // Clearing happens before the delegate and observers hear that editing began, so they already
    // see the emptied text.
    if (clearsOnBegin_) text_.clear();
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    base::NotificationCenter::defaultCenter().post(textFieldTextDidBeginEditingNotification, {}, {}, this);
    Keyboard::shared().show(keyboardType_);
}

void TextField::didResignFirstResponder() {
    auto keep = sharedSelf();
    editing_ = false;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    base::NotificationCenter::defaultCenter().post(textFieldTextDidEndEditingNotification, {}, {}, this);
    // The keyboard stays up when isHandingKeyboardOver() is true.
    if (!isHandingKeyboardOver()) Keyboard::shared().hide();
}

void TextField::replace(const TextEdit& edit, const std::string& replacement) {
    auto keep = sharedSelf();
    // A vetoed edit returns before the text changes, so no action or notification is sent for it.
    // setText() skips this path entirely.
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, edit.range, replacement)) return;
    edit.applyTo(text_, replacement);
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventEditingChanged);
    base::NotificationCenter::defaultCenter().post(textFieldTextDidChangeNotification, {}, {}, this);
}

void TextField::insertText(const std::string& text) {
    if (!editing_) return;
    // The return key never becomes text. Editing ends only when the delegate allows the return and
    // some target listens for EditingDidEndOnExit. Even then, resignFirstResponder() can still be
    // refused by the delegate.
    if (text == "\n") {
        auto keep = sharedSelf();
        const bool ok = !delegate() || delegate()->textFieldShouldReturn(*this);
        if (ok && (allControlEvents() & ControlEventEditingDidEndOnExit)) {
            sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
            resignFirstResponder();
        }
        return;
    }
    // The caret stays at the end: typing appends.
    replace(TextEdit::appending(text_), text);
}

void TextField::deleteBackward() {
    // Backspace on empty text does nothing and asks no delegate.
    if (!editing_ || text_.empty()) return;
    replace(TextEdit::deletingLastCharacter(text_), "");
}

void TextField::touchesEnded(const TouchSet& touches, const Event& event) {
    // The decision to focus uses only the first touch, and it is taken before the touch is passed
    // on to Control.
    const bool inside = !touches.empty() && isInsideForTracking(*touches.front());
    Control::touchesEnded(touches, event);
    if (inside) becomeFirstResponder();
}

std::string TextField::displayedText() const {
    return secure_ ? bullets(text_) : text_;
}

gfx::Rect TextField::textRect() const {
    // For example, a 200-wide RoundedRect field with insets 10 and 0 gives x = 7 + 10 = 17 and
    // width = 200 − 14 − 10 = 176. The width never goes below 0.
    const double pad = borderStyle_ == TextBorderStyle::None ? 0 : 7;
    const gfx::Rect b = bounds();
    return {b.origin.x + pad + insetLeft_, b.origin.y,
            std::max(0.0, b.size.width - 2 * pad - insetLeft_ - insetRight_), b.size.height};
}

void TextField::draw(gfx::Context& context) {
    const gfx::Rect b = bounds();
    gfx::StrokeStyle line;
    switch (borderStyle_) {
        case TextBorderStyle::RoundedRect:
            context.fillRoundedRect(b.inset(0.5, 0.5), 6, gfx::Color::white());
            context.strokeRoundedRect(b.inset(0.5, 0.5), 6, gfx::Color::grey(0.7), line);
            break;
        case TextBorderStyle::Line:
            context.strokeRect(b.inset(0.5, 0.5), gfx::Color::black(), line);
            break;
        case TextBorderStyle::Bezel:
            context.fillRect(b, gfx::Color::white());
            context.strokeRect(b.inset(0.5, 0.5), gfx::Color::grey(0.5), line);
            break;
        case TextBorderStyle::None:
            break;
    }
    const gfx::Rect area = textRect();
    // The placeholder is shown only when the text is empty and the placeholder is not. It is drawn
    // in grey, and disabled text is drawn in a lighter grey.
    const bool showPlaceholder = text_.empty() && !placeholder_.empty();
    layout_.setText(showPlaceholder ? placeholder_ : displayedText());
    layout_.setFont(font_);
    layout_.setWidth(area.size.width);
    layout_.setAlignment(alignment_);
    const gfx::Size size = layout_.size();
    // Centres one line vertically: a height of 31 with a line height of 21 puts the top at 5.
    const double top = area.origin.y + (area.size.height - font_.lineHeight()) / 2;
    context.save();
    context.clipToRect(area);
    context.drawText(
        layout_, {area.origin.x, top},
        showPlaceholder ? gfx::Color::grey(0.7) : (isEnabled() ? textColor_ : gfx::Color::grey(0.55)));
    if (editing_) {
        // The caret sits after the text with left alignment, and at the middle plus half the text
        // width with centre alignment. Right alignment pins it to the right edge. Taking the
        // minimum with maxX − 2 keeps the 2-wide caret inside the clip.
        double x = area.origin.x + (text_.empty() ? 0 : size.width);
        if (alignment_ == gfx::TextAlignment::center) x = area.midX() + (text_.empty() ? 0 : size.width / 2);
        if (alignment_ == gfx::TextAlignment::right) x = area.maxX();
        context.fillRect({std::min(x, area.maxX() - 2), top, 2, font_.lineHeight()},
                         gfx::Color::rgb(0.26, 0.42, 0.95));
    }
    context.restore();
}

}  // namespace kit
