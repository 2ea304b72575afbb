/*
 * Follows the centroid of the touches in window coordinates: where it started, where it last was,
 * and a velocity taken from the last two samples. touchesBegan records the start, touchesMoved
 * updates the velocity and moves the state from Possible to Began once past the hysteresis
 * distance, then to Changed, and touchesEnded ends or fails the gesture. reset clears tracking.
 * Translation and velocity are converted into a view only when asked for.
 */
#include "kit/PanGestureRecognizer.h"

#include <cmath>

#include "kit/View.h"

namespace kit {

gfx::Point PanGestureRecognizer::translationInView(const View* view) const {
    const gfx::Point now = centroidInWindow();
    const gfx::Point a = windowPointToView(start_, view), b = windowPointToView(now, view);
    // Both endpoints are converted, not their difference, so the view's offset cancels out while
    // any scaling of the conversion still applies.
    return b - a;
}

void PanGestureRecognizer::setTranslation(gfx::Point translation, const View* view) {
    const gfx::Point now = windowPointToView(centroidInWindow(), view);
    // The start is moved so that the current translation reads `translation`; it is first found in
    // the view's coordinates and then taken back to the window.
    const gfx::Point startInView = now - translation;
    // Back into window coordinates through the view's conversion.
    if (view) {
        const gfx::Point origin = windowPointToView({0, 0}, view);
        const gfx::Point ex = windowPointToView({1, 0}, view) - origin;
        const gfx::Point ey = windowPointToView({0, 1}, view) - origin;
        // The conversion is treated as linear plus an offset: the images of the two unit vectors
        // form a 2x2 matrix, and Cramer's rule inverts it. When the determinant is 0, the view
        // point is used as it stands.
        const double det = ex.x * ey.y - ey.x * ex.y;
        if (det != 0) {
            const gfx::Point d = startInView - origin;
            start_ = {(d.x * ey.y - ey.x * d.y) / det, (ex.x * d.y - d.x * ex.y) / det};
            return;
        }
    }
    start_ = startInView;
}

gfx::Point PanGestureRecognizer::velocityInView(const View* view) const {
    // Velocity is a direction, so the image of the origin is subtracted to drop the conversion's
    // offset.
    const gfx::Point a = windowPointToView({0, 0}, view), b = windowPointToView(velocity_, view);
    return b - a;
}

void PanGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    // Too many fingers fails the gesture only while it is still Possible, and the tracking data is
    // left as it was.
    if (int(touches().size()) > maxTouches_) {
        if (state() == GestureState::Possible) setState(GestureState::Failed);
        return;
    }
    start_ = last_ = centroidInWindow();
    lastTime_ = now();
    velocity_ = {};
    tracking_ = true;
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (!tracking_) return;
    const gfx::Point p = centroidInWindow();
    const double t = now();
    // Two samples with the same time would divide by zero, so only the position moves and the old
    // velocity is kept.
    if (t > lastTime_) {
        velocity_ = {(p.x - last_.x) / (t - lastTime_), (p.y - last_.y) / (t - lastTime_)};
        last_ = p;
        lastTime_ = t;
    } else {
        last_ = p;
    }
    if (state() == GestureState::Possible) {
        // With fewer fingers than the minimum it waits rather than failing.
        if (int(touches().size()) < minTouches_) return;
        if (std::hypot(p.x - start_.x, p.y - start_.y) >= hysteresis) setState(GestureState::Began);
    } else {
        setState(GestureState::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& ended, const Event&) {
    // The gesture ends only when the touches lifting include every touch still down.
    if (touches().size() > ended.size()) return;  // fingers remain
    if (state() == GestureState::Possible) {
        setState(GestureState::Failed);
    } else {
        setState(GestureState::Ended);
    }
}

void PanGestureRecognizer::reset() {
    tracking_ = false;
    velocity_ = {};
}

}  // namespace kit
