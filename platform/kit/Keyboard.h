#pragma once
// The on-screen keyboard: it rises when a text input becomes first responder
// and goes down when the last one resigns, in a window of its own along the
// bottom of the screen, posting the will/did show/hide notifications with
// its begin and end frames (screen coordinates) and the animation duration.
// Its keys take taps (kit/KeyboardView.h); its window lies in front of the
// screens and under action sheets and alerts, so what asks a person to
// choose is never covered by it.

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/Geometry.h"
#include "kit/TextInput.h"

namespace kit {

class Window;

inline constexpr const char* keyboardWillShowNotification = "KeyboardWillShowNotification";
inline constexpr const char* keyboardDidShowNotification = "KeyboardDidShowNotification";
inline constexpr const char* keyboardWillHideNotification = "KeyboardWillHideNotification";
inline constexpr const char* keyboardDidHideNotification = "KeyboardDidHideNotification";
// userInfo: frames as gfx::Rect, the duration as double (seconds), the curve as unsigned (an
// AnimationOption).
inline constexpr const char* keyboardFrameBeginUserInfoKey = "KeyboardFrameBeginUserInfoKey";
inline constexpr const char* keyboardFrameEndUserInfoKey = "KeyboardFrameEndUserInfoKey";
inline constexpr const char* keyboardAnimationDurationUserInfoKey = "KeyboardAnimationDurationUserInfoKey";
inline constexpr const char* keyboardAnimationCurveUserInfoKey = "KeyboardAnimationCurveUserInfoKey";

class Keyboard {
  public:
    static constexpr double animationDuration = 0.25;

    static Keyboard& shared();

    // Height for the screen's idiom and orientation: phone 216, tablet 352 in
    // landscape and 264 upright (the number pad is as tall as the letters).
    static double heightFor(KeyboardType type);

    bool isVisible() const { return visible_; }
    // Where the keyboard rests while it shows; empty when it is down.
    gfx::Rect frame() const;
    double visibleHeight() const { return visible_ ? frame().size.height : 0; }
    KeyboardType type() const { return type_; }

    void show(KeyboardType type);
    void hide();
    // Down at once, without notifications (a new test, a new host).
    void reset();

    // What a key does to the first responder when it takes text; the drawn
    // keys and the window host's keys go the same way. An alert takes the
    // keys while it shows: nothing reaches an input behind it, which has
    // them again once the alert has closed. False when no text input takes
    // them (or it would not resign).
    static bool typeText(const std::string& text);
    static bool deleteBackward();
    // The input's return: a field asks its delegate and may end editing, a
    // text view breaks the line through its should-change check.
    static bool pressReturn();
    // The input resigns, so the keyboard goes down and what it covered comes back.
    static bool putAway();

  private:
    void post(const char* name, const gfx::Rect& begin, const gfx::Rect& end) const;
    gfx::Rect restingFrame(KeyboardType type) const;
    gfx::Rect hiddenFrame(KeyboardType type) const;

    bool visible_ = false;
    KeyboardType type_ = KeyboardType::Default;
    std::shared_ptr<Window> window_;
    std::uint64_t generation_ = 0;
};

}  // namespace kit
