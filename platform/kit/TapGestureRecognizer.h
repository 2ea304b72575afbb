#pragma once
// Recognizes a number of taps with a number of fingers; a finger that moves
// too far, or a pause too long between taps, makes it fail.

#include <memory>

#include "kit/GestureRecognizer.h"

namespace base {
class Timer;
}

namespace kit {

class TapGestureRecognizer : public GestureRecognizer {
  public:
    static constexpr double allowableMovement = 10;
    static constexpr double maximumTapInterval = 0.35;

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    // A single one-finger tap recognizer of a view other than `view`: the
    // kind a control or an editable text keeps its own taps from, so a
    // superview's "tap to put the keyboard away" does not swallow them.
    static bool isPlainTapOfAnotherView(const GestureRecognizer& recognizer, const View& view);

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

  protected:
    void reset() override;

  private:
    void waitForNextTap();
    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int taps_ = 0;
    size_t maxTouches_ = 0;
    std::vector<std::pair<const Touch*, gfx::Point>> starts_;
    std::shared_ptr<base::Timer> timer_;
};

}  // namespace kit
