#pragma once
// Begins once the fingers have stayed down (within a small movement) for the
// minimum press duration; changes while they move and ends when they lift.

#include <memory>

#include "kit/GestureRecognizer.h"

namespace base {
class Timer;
}

namespace kit {

class LongPressGestureRecognizer : public GestureRecognizer {
  public:
    double minimumPressDuration() const { return minimumDuration_; }
    void setMinimumPressDuration(double seconds) { minimumDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

  protected:
    void reset() override;

  private:
    double minimumDuration_ = 0.5;
    double allowableMovement_ = 10;
    int touchesRequired_ = 1;
    gfx::Point start_;
    std::shared_ptr<base::Timer> timer_;
};

}  // namespace kit
