#pragma once
// Two fingers moving apart or together: the scale is their distance over
// the distance at touch-down (times the scale the action last set).

#include "kit/GestureRecognizer.h"

namespace kit {

class PinchGestureRecognizer : public GestureRecognizer {
  public:
    static constexpr double hysteresis = 8;

    double scale() const { return scale_; }
    // Restarts the measure from the current distance at this scale.
    void setScale(double scale);
    double velocity() const { return velocity_; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

  protected:
    void reset() override;

  private:
    double distance() const;
    double initialDistance_ = 0;
    double baseScale_ = 1;
    double scale_ = 1;
    double velocity_ = 0;
    double lastTime_ = 0;
};

}  // namespace kit
