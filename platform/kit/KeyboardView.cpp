/*
 * Builds one key control for each key that keyboardKeys lays out for the current type, screen
 * idiom, view size and page, and turns taps on those keys into Keyboard's actions. showKeys goes
 * back to the type's first page with shift released, and it rebuilds only when something that
 * shapes the layout has changed. press handles each action, and a page key rebuilds the whole set
 * from inside its own tap. The shift state lives in shifted_ and is copied onto each shift key's
 * face through setLatched, so both build and setShifted have to pass it on.
 */
#include "kit/KeyboardView.h"

#include <algorithm>
#include <utility>

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Keyboard.h"
#include "kit/Label.h"
#include "kit/Screen.h"

namespace kit {

namespace {

const gfx::Color kKeyboardColour = gfx::Color::rgb255(0xE6, 0xE6, 0xE6);
const gfx::Color kFunctionKeyColour = gfx::Color::rgb255(0xC8, 0xC8, 0xC8);
const gfx::Color kPressedKeyColour = gfx::Color::rgb255(0xA0, 0xA0, 0xA0);
const gfx::Color kKeyTextColour = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
constexpr double kKeyRadius = 5;
constexpr double kGlyphSide = 22;

std::string upperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

}  // namespace

KeyboardKeyView::KeyboardKeyView(KeyboardKey key) : Control(key.frame), key_(std::move(key)) {
    setCornerRadius(kKeyRadius);
    setBackgroundColor(face());
    const gfx::Rect inside{{0, 0}, key_.frame.size};
    // A key shows either its glyph or its title, never both: the glyph branch returns before any
    // label is made. The glyph is a kGlyphSide square centred on the key, so a 40×44 key places it
    // at (9, 11).
    if (!key_.glyph.empty()) {
        auto glyph = std::make_shared<ImageView>(gfx::Image::named(key_.glyph));
        glyph->setFrame(
            {inside.midX() - kGlyphSide / 2, inside.midY() - kGlyphSide / 2, kGlyphSide, kGlyphSide});
        addSubview(glyph);
        return;
    }
    auto label = std::make_shared<Label>(inside);
    label->setText(key_.title);
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setTextColor(kKeyTextColour);
    label->setBackgroundColor(gfx::Color::clear());
    // Words on function keys are smaller than the letters.
    const double letterSize = std::min(20.0, key_.frame.size.height * 0.5);
    // A 36-high key gets 18 for letters and min(15, 18) = 15 for function words. A 24-high key
    // gets 12 for both.
    label->setFont(gfx::Font::system(key_.function ? std::min(15.0, letterSize) : letterSize));
    addSubview(label);
}

// Pressed wins over everything else. A latched function key, that is a shift key that is on, shows
// the white face of a letter key.
gfx::Color KeyboardKeyView::face() const {
    if (isHighlighted()) return kPressedKeyColour;
    return key_.function && !latched_ ? kFunctionKeyColour : gfx::Color::white();
}

void KeyboardKeyView::setLatched(bool latched) {
    latched_ = latched;
    setBackgroundColor(face());
}

// The base class runs first so that isHighlighted already reflects the new state when face() is
// read.
void KeyboardKeyView::stateDidChange() {
    Control::stateDidChange();
    setBackgroundColor(face());
}

KeyboardView::KeyboardView(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(kKeyboardColour);
}

void KeyboardView::showKeys(KeyboardType type) {
    const KeyboardPage first = firstPageOf(type);
    // Rebuilding is skipped only when keys exist for the same type, the page was already the first
    // one and the size is unchanged. page_ is compared before it is reset. Shift is released in
    // either case.
    const bool same = built_ && type == type_ && page_ == first && bounds().size == builtSize_;
    type_ = type;
    page_ = first;
    setShifted(false);
    if (!same) build();
}

void KeyboardView::build() {
    for (auto& key : keys_) key->removeFromSuperview();
    // A page key turns the page from inside its own touch: the old keys live until the next build.
    retired_ = std::exchange(keys_, {});
    built_ = true;
    builtSize_ = bounds().size;
    // The action holds only a weak pointer because each key owns its action and the keyboard owns
    // the keys; a strong capture would tie the two into a cycle.
    std::weak_ptr<View> weakSelf = weak_from_this();
    for (auto& key : keyboardKeys(type_, Screen::main().idiom(), builtSize_, page_)) {
        auto view = std::make_shared<KeyboardKeyView>(key);
        view->addAction(
            [weakSelf](Control& sender) {
                auto self = std::static_pointer_cast<KeyboardView>(weakSelf.lock());
                if (self) self->press(static_cast<KeyboardKeyView&>(sender).key());
            },
            ControlEventTouchUpInside);
        // A shift key starts latched if shift is on while the keys are built.
        view->setLatched(key.action == KeyAction::Shift && shifted_);
        addSubview(view);
        keys_.push_back(view);
    }
}

void KeyboardView::setShifted(bool shifted) {
    shifted_ = shifted;
    for (auto& key : keys_)
        if (key->key().action == KeyAction::Shift) key->setLatched(shifted);
}

void KeyboardView::press(const KeyboardKey& pressed) {
    // The key goes with the page it turns: act on a copy.
    const KeyboardKey key = pressed;
    auto keep = sharedSelf();
    switch (key.action) {
        case KeyAction::Type:
            // While shifted, "q" types "Q". upperCase changes only a–z, so digits and punctuation
            // type unchanged.
            Keyboard::typeText(shifted_ ? upperCase(key.text) : key.text);
            // Shift holds for one character.
            setShifted(false);
            break;
        case KeyAction::Delete:
            Keyboard::deleteBackward();
            break;
        case KeyAction::Shift:
            // A second tap on shift releases it before any letter is typed.
            setShifted(!shifted_);
            break;
        case KeyAction::Page:
            // Changing the page releases shift and rebuilds, which removes the key being pressed;
            // this is why the switch works on a copy.
            page_ = key.page;
            setShifted(false);
            build();
            break;
        case KeyAction::Return:
            Keyboard::pressReturn();
            break;
        case KeyAction::PutAway:
            Keyboard::putAway();
            break;
    }
}

}  // namespace kit
