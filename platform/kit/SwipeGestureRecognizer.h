#pragma once
// Recognizes a quick stroke in one of the allowed directions.

#include "kit/GestureRecognizer.h"

namespace kit {

enum SwipeDirection : unsigned {
    SwipeRight = 1 << 0,
    SwipeLeft = 1 << 1,
    SwipeUp = 1 << 2,
    SwipeDown = 1 << 3,
};

class SwipeGestureRecognizer : public GestureRecognizer {
  public:
    // How far the stroke must go, and how long it may take.
    static constexpr double minimumDistance = 50;
    static constexpr double maximumDuration = 0.5;

    unsigned direction() const { return direction_; }
    void setDirection(unsigned direction) { direction_ = direction; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

  private:
    unsigned direction_ = SwipeRight;
    int touchesRequired_ = 1;
    gfx::Point start_;
    double startTime_ = 0;
};

}  // namespace kit
