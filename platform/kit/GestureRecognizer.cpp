/*
 * The base recognizer holds the touches the dispatcher hands it, and subclasses move it through
 * its states only by calling setState. Each accepted change sends the actions. setState honours
 * the require-to-fail links by waiting in pending_ until those recognizers fail. It also asks the
 * dispatcher whether it may begin, and tells the dispatcher and its dependents when it recognizes.
 * A recognizer returns to possible through resetIfDone once it has ended, been cancelled or failed
 * and holds no touches; at that point the subclass's reset runs.
 */
#include "kit/GestureRecognizer.h"

#include <algorithm>

#include "base/RunLoop.h"
#include "kit/EventDispatcher.h"
#include "kit/View.h"
#include "kit/Window.h"

namespace kit {

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        if (state_ == GestureState::Began || state_ == GestureState::Changed) {
            // Disabling a running recognizer cancels it and sends actions; a possible one fails
            // without them.
            setState(GestureState::Cancelled);
        } else if (state_ == GestureState::Possible) {
            fail();
        }
        // Dropping the touches lets resetIfDone return to possible at once.
        touches_.clear();
        resetIfDone();
    }
}

void GestureRecognizer::requireToFail(const std::shared_ptr<GestureRecognizer>& other) {
    // A null or self link is ignored; duplicates are not checked.
    if (!other || other.get() == this) return;
    mustFail_.push_back(other);
    // The back link lets `other` tell this recognizer when it fails or recognizes.
    other->dependents_.push_back(weak_from_this());
}

double GestureRecognizer::now() const {
    return base::RunLoop::main().now();
}

gfx::Point GestureRecognizer::centroidInWindow() const {
    // Once all touches have gone, the last centroid is reported.
    if (touches_.empty()) return lastCentroid_;
    gfx::Point sum;
    for (auto* t : touches_) sum = sum + t->locationInView(nullptr);
    // Touches at (0,0) and (10,20) give (5,10).
    return {sum.x / double(touches_.size()), sum.y / double(touches_.size())};
}

gfx::Point GestureRecognizer::windowPointToView(gfx::Point point, const View* view) const {
    auto window = window_.lock();
    // With no view, or the window gone, the point stays in window coordinates.
    if (!view || !window) return point;
    return view->convertPointFrom(point, window.get());
}

gfx::Point GestureRecognizer::locationInView(const View* view) const {
    return windowPointToView(centroidInWindow(), view);
}

gfx::Point GestureRecognizer::locationOfTouch(size_t index, const View* view) const {
    // An index past the touches falls back to the centroid.
    if (index >= touches_.size()) return locationInView(view);
    return windowPointToView(touches_[index]->locationInView(nullptr), view);
}

void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&) {
    if (state_ == GestureState::Began || state_ == GestureState::Changed) {
        setState(GestureState::Cancelled);
    } else if (state_ == GestureState::Possible) {
        setState(GestureState::Failed);
    }
}

void GestureRecognizer::deliver(TouchPhase phase, const TouchSet& touches, const Event& event) {
    // Keeps this recognizer alive while subclass code and actions run.
    auto keep = shared_from_this();
    if (phase == TouchPhase::Began) {
        for (auto* t : touches) {
            if (std::find(touches_.begin(), touches_.end(), t) == touches_.end()) touches_.push_back(t);
            // The window comes from the touches, for converting points later.
            if (auto w = t->window()) window_ = w;
        }
    }
    lastCentroid_ = centroidInWindow();
    switch (phase) {
        case TouchPhase::Began:
            touchesBegan(touches, event);
            break;
        case TouchPhase::Moved:
            touchesMoved(touches, event);
            break;
        case TouchPhase::Ended:
            touchesEnded(touches, event);
            break;
        case TouchPhase::Cancelled:
            touchesCancelled(touches, event);
            break;
        case TouchPhase::Stationary:
            break;
    }
    // Taken again after the subclass call, so the value kept for later reads is the touches' last
    // place.
    lastCentroid_ = centroidInWindow();
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (auto* t : touches)
            touches_.erase(std::remove(touches_.begin(), touches_.end(), t), touches_.end());
        resetIfDone();
    }
}

void GestureRecognizer::resetIfDone() {
    const bool terminal =
        state_ == GestureState::Ended || state_ == GestureState::Cancelled || state_ == GestureState::Failed;
    // A terminal state persists while any touch is still held, so a gesture does not restart until
    // every finger it followed has lifted.
    if (!terminal || !touches_.empty()) return;
    state_ = GestureState::Possible;
    pending_.reset();
    reset();
}

void GestureRecognizer::abandon() {
    touches_.clear();
    state_ = GestureState::Possible;
    pending_.reset();
    reset();
}

void GestureRecognizer::fail() {
    // Only a possible recognizer fails, and failing sends no actions.
    if (state_ != GestureState::Possible) return;
    pending_.reset();
    state_ = GestureState::Failed;
    auto keep = shared_from_this();
    // Iterates over a copy, since dependents' callbacks may change the links.
    for (auto& weak : std::vector(dependents_)) {
        if (auto d = weak.lock()) d->otherFailed(*this);
    }
    resetIfDone();
}

void GestureRecognizer::sendActions() {
    auto keep = shared_from_this();
    // A copy, so actions may add or remove actions while running.
    for (auto& action : std::vector<Action>(actions_)) action(*this);
}

void GestureRecognizer::otherFailed(GestureRecognizer& other) {
    // Only a recognizer that is holding a pending state reacts.
    if (state_ != GestureState::Possible || !pending_) return;
    const bool stillWaiting = std::any_of(mustFail_.begin(), mustFail_.end(), [](auto& weak) {
        auto r = weak.lock();
        return r && r->state_ == GestureState::Possible;
    });
    if (stillWaiting) return;
    auto next = *pending_;
    pending_.reset();
    // The pending state goes through setState again, which checks the blockers and mayBegin
    // afresh.
    setState(next);
}

void GestureRecognizer::otherRecognized(GestureRecognizer&) {
    if (state_ == GestureState::Possible) fail();
}

void GestureRecognizer::setState(GestureState next) {
    auto keep = shared_from_this();
    // Repeated Changed is let through so each movement sends actions; any other repeat is ignored.
    if (next == state_ && next != GestureState::Changed) return;
    // Terminal states are left only through resetIfDone or abandon.
    if (state_ == GestureState::Failed || state_ == GestureState::Ended || state_ == GestureState::Cancelled)
        return;
    if (next == GestureState::Failed) {
        fail();
        return;
    }
    const bool recognizing =
        state_ == GestureState::Possible && (next == GestureState::Began || next == GestureState::Ended);
    if (state_ == GestureState::Possible && !recognizing) return;
    if (recognizing) {
        const bool waiting = std::any_of(mustFail_.begin(), mustFail_.end(), [](auto& weak) {
            auto r = weak.lock();
            return r && r->state_ == GestureState::Possible;
        });
        if (waiting) {
            // Kept until every required recognizer has failed; otherFailed then replays it.
            pending_ = next;
            return;
        }
        const bool blocked = std::any_of(mustFail_.begin(), mustFail_.end(), [](auto& weak) {
            auto r = weak.lock();
            return r && (r->state_ == GestureState::Began || r->state_ == GestureState::Changed ||
                         r->state_ == GestureState::Ended);
        });
        // A required recognizer that has already begun or recognized makes this one fail, as does
        // a veto from the dispatcher.
        if (blocked || !EventDispatcher::shared().mayBegin(*this)) {
            fail();
            return;
        }
    }
    state_ = next;
    if (recognizing) {
        // The dispatcher first fails the sharing recognizers and cancels the view's touches, then
        // the dependents fail.
        EventDispatcher::shared().didRecognize(*this);
        for (auto& weak : std::vector(dependents_)) {
            if (auto d = weak.lock()) d->otherRecognized(*this);
        }
    }
    // Actions run on every accepted change, including Changed and Cancelled.
    sendActions();
    // A recognizer that ends with no touches held goes straight back to possible after its
    // actions.
    resetIfDone();
}

}  // namespace kit
