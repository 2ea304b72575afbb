#include "kit/Keyboard.h"

#include <string>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "gfx/Context.h"
#include "gfx/TextLayout.h"
#include "kit/Screen.h"
#include "kit/Window.h"

namespace kit {

namespace {

// Draws a plain key grid, enough for a person to see that a keyboard is up.
class KeyboardView : public View {
  public:
    using View::View;
    KeyboardType type = KeyboardType::Default;

    void draw(gfx::Context& context) override {
        const gfx::Rect b = bounds();
        context.fillRect(b, gfx::Color::rgb255(209, 213, 219));
        const bool digits = type == KeyboardType::NumberPad || type == KeyboardType::PhonePad ||
                            type == KeyboardType::DecimalPad;
        const int rows = 4;
        const int columns = digits ? 3 : 10;
        const double gap = 6;
        const double keyHeight = (b.size.height - gap * (rows + 1)) / rows;
        const double keyWidth = (b.size.width - gap * (columns + 1)) / columns;
        const char* labels = digits ? "123456789 0 " : "QWERTYUIOPASDFGHJKL ZXCVBNM   ";
        const gfx::Font font = gfx::Font::system(std::min(18.0, keyHeight * 0.45));
        size_t index = 0;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column, ++index) {
                const gfx::Rect key{gap + column * (keyWidth + gap), gap + row * (keyHeight + gap), keyWidth,
                                    keyHeight};
                if (row == rows - 1 && !digits) {
                    // The bottom row is one space bar.
                    if (column == 0) {
                        context.fillRoundedRect(
                            {gap + 2 * (keyWidth + gap), key.origin.y, 6 * (keyWidth + gap) - gap, keyHeight},
                            5, gfx::Color::white());
                    }
                    continue;
                }
                context.fillRoundedRect(key, 5, gfx::Color::white());
                const char c = index < std::char_traits<char>::length(labels) ? labels[index] : ' ';
                if (c == ' ') continue;
                gfx::TextLayout text(std::string(1, c), font);
                const gfx::Size s = text.size();
                context.drawText(text, {key.midX() - s.width / 2, key.midY() - s.height / 2},
                                 gfx::Color::black());
            }
        }
    }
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

    if (!window_) {
        window_ = std::make_shared<Window>(end);
        window_->setWindowLevel(windowLevelKeyboard);
        window_->addSubview(std::make_shared<KeyboardView>(gfx::Rect{{0, 0}, end.size}));
    }
    auto view = std::static_pointer_cast<KeyboardView>(window_->subviews().front());
    view->type = type;
    view->setFrame({{0, 0}, end.size});
    view->setNeedsDisplay();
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
