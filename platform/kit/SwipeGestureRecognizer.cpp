/*
 * Follows the centroid of the touches from the moment a touch lands and decides on the first move
 * that has gone minimumDistance along its main axis. If that move comes within maximumDuration,
 * points in an allowed direction, is straight enough and has exactly the required number of
 * touches, the swipe ends; otherwise it fails. Lifting the touches runs the same check first, so a
 * stroke still undecided at that point fails.
 */
#include "kit/SwipeGestureRecognizer.h"

#include <cmath>

namespace kit {

void SwipeGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    // Too many touches fail at once. Each touch that joins resets the start point and start time.
    if (int(touches().size()) > touchesRequired_) {
        setState(GestureState::Failed);
        return;
    }
    start_ = centroidInWindow();
    startTime_ = now();
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (state() != GestureState::Possible) return;
    if (now() - startTime_ > maximumDuration) {
        setState(GestureState::Failed);
        return;
    }
    const gfx::Point d = centroidInWindow() - start_;
    // Ties count as horizontal. Example: d = (60, 20) is SwipeRight with across 20 ≤ 30 and
    // passes; d = (60, 35) fails because 35 > 30.
    const bool horizontal = std::abs(d.x) >= std::abs(d.y);
    const double along = horizontal ? std::abs(d.x) : std::abs(d.y);
    const double across = horizontal ? std::abs(d.y) : std::abs(d.x);
    if (along < minimumDistance) return;
    unsigned dir = horizontal ? (d.x > 0 ? SwipeRight : SwipeLeft) : (d.y > 0 ? SwipeDown : SwipeUp);
    // A stroke that wanders as much across as along is no swipe.
    if (!(direction_ & dir) || across > along * 0.5 || int(touches().size()) != touchesRequired_) {
        setState(GestureState::Failed);
        return;
    }
    setState(GestureState::Ended);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    touchesMoved(touches, event);
    if (state() == GestureState::Possible) setState(GestureState::Failed);
}

}  // namespace kit
