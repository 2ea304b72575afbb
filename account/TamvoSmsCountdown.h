#pragma once
// The get-code button's countdown (registration and password retrieval):
// once the server has sent a code it disables the button, shows "60" on the
// timer picture and counts down once a second; at 0, or when the owner ends it early, the button gets its
// idle pictures back and can be tapped again. The timer holds the countdown,
// not the screen: a screen that goes away leaves it to run out.

#include <memory>

#include "gfx/Geometry.h"

namespace base {
class Timer;
}
namespace kit {
class Button;
class Label;
}  // namespace kit

class TamvoSmsCountdown : public std::enable_shared_from_this<TamvoSmsCountdown> {
  public:
    static constexpr int kSeconds = 60;
    static constexpr const char* kIdleTitle = "获取验证码";
    static constexpr double kButtonWidth = 60;
    static constexpr double kButtonHeight = 25;

    // A get-code button with its idle pictures, placed at `frame`.
    static std::shared_ptr<kit::Button> makeButton(const gfx::Rect& frame);

    explicit TamvoSmsCountdown(std::shared_ptr<kit::Button> button) : button_(std::move(button)) {}
    ~TamvoSmsCountdown();

    kit::Button& button() const { return *button_; }
    bool isCounting() const;
    int secondsLeft() const { return secondsLeft_; }
    // What the button shows while counting; null while idle.
    kit::Label* label() const { return label_.get(); }

    void start();
    // Ends the countdown at once (also the last tick).
    void stop();

  private:
    void tick();

    std::shared_ptr<kit::Button> button_;
    std::shared_ptr<kit::Label> label_;
    // The run loop holds the timer, and the timer this countdown.
    std::weak_ptr<base::Timer> timer_;
    int secondsLeft_ = 0;
};
