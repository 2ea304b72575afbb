#pragma once
// Begins once the fingers have moved past a small distance; reports the
// translation from where they touched down and the velocity in points per
// second on the run loop's clock.

#include "kit/GestureRecognizer.h"

namespace kit {

class PanGestureRecognizer : public GestureRecognizer {
  public:
    static constexpr double hysteresis = 10;

    int minimumNumberOfTouches() const { return minTouches_; }
    void setMinimumNumberOfTouches(int touches) { minTouches_ = touches < 1 ? 1 : touches; }
    int maximumNumberOfTouches() const { return maxTouches_; }
    void setMaximumNumberOfTouches(int touches) { maxTouches_ = touches; }

    // In the coordinates of `view` (a null view means the window).
    gfx::Point translationInView(const View* view) const;
    void setTranslation(gfx::Point translation, const View* view);
    gfx::Point velocityInView(const View* view) const;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

  protected:
    void reset() override;

  private:
    int minTouches_ = 1;
    int maxTouches_ = 1 << 20;
    gfx::Point start_;  // window coordinates
    gfx::Point last_;
    double lastTime_ = 0;
    gfx::Point velocity_;  // window points per second
    bool tracking_ = false;
};

}  // namespace kit
