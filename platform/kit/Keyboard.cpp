/*
 * Keeps the on-screen keyboard as one shared state. Show and hide move its window between a
 * resting frame along the screen's bottom and a hidden frame just below it. Each posts its will
 * notification at once and its did notification from a timer after the animation, and a generation
 * counter lets only the latest move post. Typing, deleting, return and putting away act on the
 * first responder when it is a text input not behind an alert.
 */
#include "kit/Keyboard.h"

#include <algorithm>
#include <string>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "kit/AlertQueue.h"
#include "kit/AlertView.h"
#include "kit/KeyboardLift.h"
#include "kit/KeyboardView.h"
#include "kit/Responder.h"
#include "kit/Screen.h"
#include "kit/Window.h"

namespace kit {

Keyboard& Keyboard::shared() {
    static Keyboard keyboard;
    return keyboard;
}

// The type is not consulted: a landscape tablet, for example, gets 352 whatever type is asked for.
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
    // Already up, it starts from where it rests for the old type, so a type change moves from one
    // resting frame to the other; otherwise it rises from below the screen.
    const gfx::Rect begin = visible_ ? restingFrame(type_) : hiddenFrame(type);
    const gfx::Rect end = restingFrame(type);
    const bool rising = !visible_;
    visible_ = true;
    type_ = type;
    // Bumped before the timer is scheduled: a later show, hide or reset bumps it again, and this
    // show's did notification is then dropped.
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
    view->showKeys(type);
    window_->setBounds({{0, 0}, end.size});
    // Placed at the start frame first so the animation runs from there; when already up at the
    // same height nothing animates, yet both notifications are still posted.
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
        // Hidden only after the animation, so the window slides out before it disappears.
        if (self.window_) self.window_->setHidden(true);
        self.post(keyboardDidHideNotification, begin, end);
    });
}

namespace {

// The input the keys go to: none behind an alert, which takes the keys
// (an input that would not let them go keeps nothing typed).
TextInput* focusedTextInput() {
    auto* input = dynamic_cast<TextInput*>(Responder::firstResponder());
    const auto alert = AlertQueue::shared().current();
    auto* view = dynamic_cast<View*>(input);
    // While an alert shows, an input that is not a view, or one outside the alert's views, counts
    // as no input.
    if (input && alert && (!view || !view->isDescendantOf(alert.get()))) return nullptr;
    return input;
}

}  // namespace

bool Keyboard::typeText(const std::string& text) {
    auto* input = focusedTextInput();
    if (!input || text.empty()) return false;
    input->insertText(text);
    return true;
}

bool Keyboard::deleteBackward() {
    auto* input = focusedTextInput();
    if (!input) return false;
    input->deleteBackward();
    return true;
}

bool Keyboard::pressReturn() {
    // Text inputs take "\n" as their return key.
    return typeText("\n");
}

bool Keyboard::putAway() {
    auto* responder = Responder::firstResponder();
    // Returns false without asking anything to resign when the first responder is not a text
    // input.
    if (!responder || !dynamic_cast<TextInput*>(responder)) return false;
    return responder->resignFirstResponder();
}

void Keyboard::reset() {
    // Bumping the generation silences timers still pending from show or hide; the window is
    // dropped so the next show builds a new one.
    ++generation_;
    visible_ = false;
    if (window_) window_->setHidden(true);
    window_.reset();
}

}  // namespace kit
