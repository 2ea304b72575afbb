/*
 * Counts taps made with a set number of fingers. Each new finger's start point is kept in window
 * coordinates, and any finger that strays more than allowableMovement from its start fails the
 * gesture. When the last finger lifts, one tap is counted. Reaching numberOfTapsRequired ends the
 * gesture; otherwise a timer of maximumTapInterval waits for the next tap and fails the gesture if
 * none begins. reset() clears the counts, the start points and the timer for the next gesture.
 */
#include "kit/TapGestureRecognizer.h"

#include <cmath>

#include "base/RunLoop.h"

namespace kit {

// Matches only a tap recognizer attached to a different view that needs exactly one tap with one
// finger, so double-tap and two-finger recognizers are never matched.
bool TapGestureRecognizer::isPlainTapOfAnotherView(const GestureRecognizer& recognizer, const View& view) {
    auto* tap = dynamic_cast<const TapGestureRecognizer*>(&recognizer);
    return tap && recognizer.view() != &view && tap->numberOfTapsRequired() == 1 &&
           tap->numberOfTouchesRequired() == 1;
}

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
    // A finger coming down in time for the next tap cancels the pending fail timer.
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    for (auto* t : touches) starts_.push_back({t, t->locationInView(nullptr)});
    // The peak number of fingers down at once in this tap: two fingers down and then one lifted
    // still counts as 2.
    maxTouches_ = std::max(maxTouches_, this->touches().size());
    if (int(this->touches().size()) > touchesRequired_) setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) {
    for (auto* t : touches) {
        for (auto& [touch, start] : starts_) {
            if (touch != t) continue;
            const gfx::Point p = t->locationInView(nullptr);
            if (std::hypot(p.x - start.x, p.y - start.y) > allowableMovement) {
                setState(GestureState::Failed);
                return;
            }
        }
    }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    touchesMoved(touches, event);
    if (state() != GestureState::Possible) return;
    // The tap is complete when its last finger lifts.
    if (this->touches().size() > touches.size()) return;
    // The tap must have had exactly the required finger count: with 2 required, a tap where only
    // one finger was ever down fails here.
    if (int(maxTouches_) != touchesRequired_) {
        setState(GestureState::Failed);
        return;
    }
    ++taps_;
    starts_.clear();
    maxTouches_ = 0;
    if (taps_ >= tapsRequired_) {
        setState(GestureState::Ended);
    } else {
        waitForNextTap();
    }
}

void TapGestureRecognizer::waitForNextTap() {
    // The timer holds only a weak reference, so it never keeps the recognizer alive, and it fails
    // the gesture only if it is still Possible.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timer_ = base::Timer::schedule(maximumTapInterval, false, [weak](base::Timer&) {
        auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock());
        if (self && self->state() == GestureState::Possible) self->setState(GestureState::Failed);
    });
}

void TapGestureRecognizer::reset() {
    taps_ = 0;
    maxTouches_ = 0;
    starts_.clear();
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace kit
