#include "kit/Keyboard.h"

#include <algorithm>
#include <string>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/KeyboardLayout.h"
#include "kit/KeyboardLift.h"
#include "kit/Label.h"
#include "kit/Screen.h"
#include "kit/Window.h"

namespace kit {

namespace {

const gfx::Color kKeyboardColour = gfx::Color::rgb255(0xE6, 0xE6, 0xE6);
const gfx::Color kFunctionKeyColour = gfx::Color::rgb255(0xC8, 0xC8, 0xC8);
const gfx::Color kKeyTextColour = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
constexpr double kKeyRadius = 5;
constexpr double kGlyphSide = 22;

// The keys of the layout the keyboard type stands for, each a rounded key
// with its text or glyph, made anew when the type or the size changes.
class KeyboardView : public View {
  public:
    using View::View;

    void show(KeyboardType type) {
        if (type == type_ && bounds().size == builtSize_ && !subviews().empty()) return;
        type_ = type;
        builtSize_ = bounds().size;
        while (!subviews().empty()) subviews().back()->removeFromSuperview();
        setBackgroundColor(kKeyboardColour);
        for (const auto& key : keyboardKeys(type, Screen::main().idiom(), builtSize_)) addKey(key);
    }

  private:
    void addKey(const KeyboardKey& key) {
        auto view = std::make_shared<View>(key.frame);
        view->setBackgroundColor(key.function ? kFunctionKeyColour : gfx::Color::white());
        view->setCornerRadius(kKeyRadius);
        const gfx::Rect inside{{0, 0}, key.frame.size};
        if (!key.glyph.empty()) {
            auto glyph = std::make_shared<ImageView>(gfx::Image::named(key.glyph));
            glyph->setFrame(
                {inside.midX() - kGlyphSide / 2, inside.midY() - kGlyphSide / 2, kGlyphSide, kGlyphSide});
            view->addSubview(glyph);
        } else {
            auto label = std::make_shared<Label>(inside);
            label->setText(key.title);
            label->setTextAlignment(gfx::TextAlignment::center);
            label->setTextColor(kKeyTextColour);
            label->setBackgroundColor(gfx::Color::clear());
            // Words on function keys are smaller than the letters.
            const double letterSize = std::min(20.0, key.frame.size.height * 0.5);
            label->setFont(gfx::Font::system(key.function ? std::min(15.0, letterSize) : letterSize));
            view->addSubview(label);
        }
        addSubview(view);
    }

    KeyboardType type_ = KeyboardType::Default;
    gfx::Size builtSize_;
};

}  // namespace

Keyboard& Keyboard::shared() {
    static Keyboard keyboard;
    return keyboard;
}

double Keyboard::heightFor(KeyboardType) {
    const Screen& screen = Screen::main();
    if (screen.idiom() == Idiom::Phone) return 216;
    return isLandscape(screen.statusBarOrientation()) ? 352 : 264;
}

gfx::Rect Keyboard::restingFrame(KeyboardType type) const {
    const gfx::Rect screen = Screen::main().bounds();
    const double h = heightFor(type);
    return {0, screen.size.height - h, screen.size.width, h};
}

gfx::Rect Keyboard::hiddenFrame(KeyboardType type) const {
    const gfx::Rect screen = Screen::main().bounds();
    return {0, screen.size.height, screen.size.width, heightFor(type)};
}

gfx::Rect Keyboard::frame() const {
    return visible_ ? restingFrame(type_) : gfx::Rect{};
}

void Keyboard::post(const char* name, const gfx::Rect& begin, const gfx::Rect& end) const {
    base::NotificationCenter::defaultCenter().post(
        name, {},
        {{keyboardFrameBeginUserInfoKey, begin},
         {keyboardFrameEndUserInfoKey, end},
         {keyboardAnimationDurationUserInfoKey, animationDuration},
         {keyboardAnimationCurveUserInfoKey, unsigned(AnimationCurveEaseInOut)}});
}

void Keyboard::show(KeyboardType type) {
    const gfx::Rect begin = visible_ ? restingFrame(type_) : hiddenFrame(type);
    const gfx::Rect end = restingFrame(type);
    const bool rising = !visible_;
    visible_ = true;
    type_ = type;
    const auto generation = ++generation_;
    post(keyboardWillShowNotification, begin, end);
    // The observers moved their panes and scroll areas; what the keyboard
    // still covers of the focused input scrolls into view.
    KeyboardLift::revealFocusedInput();

    if (!window_) {
        window_ = std::make_shared<Window>(end);
        window_->setWindowLevel(windowLevelKeyboard);
        window_->addSubview(std::make_shared<KeyboardView>(gfx::Rect{{0, 0}, end.size}));
    }
    auto view = std::static_pointer_cast<KeyboardView>(window_->subviews().front());
    view->setFrame({{0, 0}, end.size});
    view->show(type);
    window_->setBounds({{0, 0}, end.size});
    window_->setCenter(begin.center());
    window_->setHidden(false);
    if (rising || begin != end) {
        auto window = window_;
        View::animate(animationDuration, 0, AnimationAllowUserInteraction,
                      [window, end] { window->setCenter(end.center()); });
    }
    base::Timer::schedule(animationDuration, false, [generation, begin, end](base::Timer&) {
        auto& self = Keyboard::shared();
        if (generation != self.generation_) return;
        self.post(keyboardDidShowNotification, begin, end);
    });
}

void Keyboard::hide() {
    if (!visible_) return;
    const gfx::Rect begin = restingFrame(type_);
    const gfx::Rect end = hiddenFrame(type_);
    visible_ = false;
    const auto generation = ++generation_;
    post(keyboardWillHideNotification, begin, end);
    if (window_) {
        auto window = window_;
        View::animate(animationDuration, 0, AnimationAllowUserInteraction,
                      [window, end] { window->setCenter(end.center()); });
    }
    base::Timer::schedule(animationDuration, false, [generation, begin, end](base::Timer&) {
        auto& self = Keyboard::shared();
        if (generation != self.generation_) return;
        if (self.window_) self.window_->setHidden(true);
        self.post(keyboardDidHideNotification, begin, end);
    });
}

void Keyboard::reset() {
    ++generation_;
    visible_ = false;
    if (window_) window_->setHidden(true);
    window_.reset();
}

}  // namespace kit
