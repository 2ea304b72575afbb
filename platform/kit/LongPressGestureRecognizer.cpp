/*
 * Recognises a hold by the required number of touches. A timer is started once exactly that many
 * are down, and the gesture begins if it is still possible with that count when the timer fires.
 * Too many touches, moving too far, or lifting before then all fail it. reset stops the timer.
 */
#include "kit/LongPressGestureRecognizer.h"

#include <cmath>

#include "base/RunLoop.h"

namespace kit {

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    // More touches than required fail at once; fewer simply wait for the rest.
    if (int(touches().size()) > touchesRequired_) {
        setState(GestureState::Failed);
        return;
    }
    if (int(touches().size()) < touchesRequired_) return;
    start_ = centroidInWindow();
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    // Cancels any earlier timer so that only the latest count of touches is timed.
    if (timer_) timer_->invalidate();
    timer_ = base::Timer::schedule(minimumDuration_, false, [weak](base::Timer&) {
        auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock());
        if (self && self->state() == GestureState::Possible &&
            int(self->touches().size()) == self->touchesRequired_) {
            self->setState(GestureState::Began);
        }
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (state() == GestureState::Possible) {
        const gfx::Point p = centroidInWindow();
        // A drift of (3, 4) counts as 5 against allowableMovement_.
        if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement_) setState(GestureState::Failed);
    } else {
        setState(GestureState::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    if (state() == GestureState::Possible) {
        setState(GestureState::Failed);
    } else {
        setState(GestureState::Ended);
    }
}

void LongPressGestureRecognizer::reset() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace kit
