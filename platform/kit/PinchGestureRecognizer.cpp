/*
 * Tracks a two-finger pinch and reports its scale and its rate of change. The distance between the
 * first two touches is measured with no view given, and the scale is that distance over the
 * distance at touch-down, times a base scale. The recognizer begins only after the distance moves
 * by the hysteresis. A third finger fails it while it is still possible, and reset() returns the
 * scale to 1.
 */
#include "kit/PinchGestureRecognizer.h"

#include <cmath>

namespace kit {

double PinchGestureRecognizer::distance() const {
    const auto& t = touches();
    if (t.size() < 2) return 0;
    const gfx::Point a = t[0]->locationInView(nullptr), b = t[1]->locationInView(nullptr);
    return std::hypot(a.x - b.x, a.y - b.y);
}

void PinchGestureRecognizer::setScale(double scale) {
    baseScale_ = scale;
    scale_ = scale;
    initialDistance_ = distance();
}

void PinchGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (touches().size() > 2) {
        if (state() == GestureState::Possible) setState(GestureState::Failed);
        return;
    }
    if (touches().size() == 2) {
        initialDistance_ = distance();
        lastTime_ = now();
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (touches().size() != 2 || initialDistance_ <= 0) return;
    const double d = distance();
    // For example, with a base of 1, a touch-down distance of 100 and a current distance of 150,
    // the scale is 1.5.
    const double next = baseScale_ * d / initialDistance_;
    const double t = now();
    // The check skips the velocity when no time has passed, so it never divides by zero.
    if (t > lastTime_) velocity_ = (next - scale_) / (t - lastTime_);
    lastTime_ = t;
    scale_ = next;
    if (state() == GestureState::Possible) {
        if (std::abs(d - initialDistance_) >= hysteresis) setState(GestureState::Began);
    } else {
        setState(GestureState::Changed);
    }
}

void PinchGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    if (state() == GestureState::Possible) {
        setState(GestureState::Failed);
    } else {
        setState(GestureState::Ended);
    }
}

void PinchGestureRecognizer::reset() {
    initialDistance_ = 0;
    baseScale_ = 1;
    scale_ = 1;
    velocity_ = 0;
}

}  // namespace kit
