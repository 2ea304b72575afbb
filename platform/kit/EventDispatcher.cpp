/*
 * A single shared dispatcher keeps every touch that is down, keyed by the host's id, from began
 * until it ends or is cancelled. On began it hit-tests the windows, converts the point into the
 * window, counts repeated taps, and fixes which gesture recognizers on the hit view and its
 * superviews follow the touch. Later moves, ends and cancels only update touches it already knows.
 * deliver hands each change first to the recognizers that follow the changed touches, then to the
 * views the touches began on, and then drops touches that ended or were cancelled. Recognizers
 * call mayBegin and didRecognize from setState to settle which of the recognizers sharing touches
 * may run.
 */
#include "kit/EventDispatcher.h"

#include <algorithm>
#include <cmath>

#include "base/RunLoop.h"
#include "kit/GestureRecognizer.h"
#include "kit/TouchOutsideWatch.h"
#include "kit/View.h"
#include "kit/Window.h"

namespace kit {

namespace {

// Taps closer than this in time and place count as one multiple tap.
constexpr double multiTapInterval = 0.35;
// Measured in screen points between the last ended touch and a new one.
constexpr double multiTapDistance = 25;

bool isActive(GestureState s) {
    // A recognizer that has already ended, been cancelled or failed takes no new touches.
    return s == GestureState::Possible || s == GestureState::Began || s == GestureState::Changed;
}

bool allowsTogether(GestureRecognizer& a, GestureRecognizer& b) {
    auto da = a.delegate();
    auto db = b.delegate();
    // Either delegate can allow it, and each is asked with its own recognizer first.
    return (da && da->shouldRecognizeSimultaneously(a, b)) || (db && db->shouldRecognizeSimultaneously(b, a));
}

}  // namespace

EventDispatcher& EventDispatcher::shared() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

void EventDispatcher::reset() {
    // Recognizers must not keep pointers to the touches dropped here.
    for (auto& [id, touch] : touches_) {
        // abandon returns the recognizer to possible without sending any actions.
        for (auto& r : touch->recognizers_) r->abandon();
    }
    touches_.clear();
    // Also ends any nesting of ignore calls.
    ignoring_ = 0;
    lastTapTime_ = -1;
    lastTapCount_ = 0;
}

View* EventDispatcher::hitTest(gfx::Point screenPoint, std::shared_ptr<Window>* windowOut) {
    for (auto& window : Window::visibleWindowsFrontToBack()) {
        // Each window gets the screen point in its own coordinates; the first window that returns
        // a view wins.
        if (View* hit = window->hitTest(window->pointFromSuperview(screenPoint))) {
            if (windowOut) *windowOut = window;
            return hit;
        }
    }
    return nullptr;
}

void EventDispatcher::touchesBegan(const std::vector<TouchInput>& inputs) {
    // Touches begun while ignoring are never stored, so their later moves and ends are skipped as
    // unknown too.
    if (ignoring_ > 0) return;
    const double now = base::RunLoop::main().now();
    std::vector<std::shared_ptr<Touch>> changed;
    for (const auto& input : inputs) {
        // A second began for an id that is already down is skipped, so the first touch keeps its
        // view and recognizers.
        if (touches_.count(input.id)) continue;
        auto touch = std::make_shared<Touch>();
        touch->id_ = input.id;
        touch->timestamp_ = now;
        touch->phase_ = TouchPhase::Began;
        std::shared_ptr<Window> window;
        View* hit = hitTest(input.location, &window);
        // Say the last touch ended at t=1.00 at (100,100) and this one begins at 1.30 at
        // (110,110): 0.30 ≤ 0.35 and the distance ≈14.1 ≤ 25, so tapCount is the last count plus
        // one. A lastTapTime_ of -1 means no tap yet.
        const bool repeat = lastTapTime_ >= 0 && now - lastTapTime_ <= multiTapInterval &&
                            std::hypot(input.location.x - lastTapLocation_.x,
                                       input.location.y - lastTapLocation_.y) <= multiTapDistance;
        touch->tapCount_ = repeat ? lastTapCount_ + 1 : 1;
        if (hit && window) {
            // The touch keeps the view it began on, and later phases go to that view wherever the
            // touch moves.
            touch->view_ = hit->sharedSelf();
            touch->window_ = window;
            touch->location_ = touch->previousLocation_ = window->pointFromSuperview(input.location);
            // Recognizers are fixed here, innermost view first; one added after began never sees
            // this touch.
            for (View* v = hit; v; v = v->superview()) {
                for (auto& r : v->gestureRecognizers()) {
                    if (!r->isEnabled() || !isActive(r->state())) continue;
                    auto d = r->delegate();
                    if (d && !d->shouldReceiveTouch(*r, *touch)) continue;
                    touch->recognizers_.push_back(r);
                }
            }
        } else {
            // A touch that hit nothing stays in screen points and is still tracked, but reaches no
            // view or recognizer.
            touch->location_ = touch->previousLocation_ = input.location;
        }
        touches_[input.id] = touch;
        changed.push_back(touch);
        // Panels shown in place close before the touch reaches what it landed on.
        TouchOutsideWatch::touchBegan(touch->view().get());
    }
    deliver(TouchPhase::Began, changed);
}

void EventDispatcher::touchesMoved(const std::vector<TouchInput>& inputs) {
    const double now = base::RunLoop::main().now();
    std::vector<std::shared_ptr<Touch>> changed;
    for (const auto& input : inputs) {
        if (auto touch = follow(input, TouchPhase::Moved, now)) changed.push_back(std::move(touch));
    }
    deliver(TouchPhase::Moved, changed);
}

void EventDispatcher::touchesEnded(const std::vector<TouchInput>& inputs) {
    const double now = base::RunLoop::main().now();
    std::vector<std::shared_ptr<Touch>> changed;
    for (const auto& input : inputs) {
        auto touch = follow(input, TouchPhase::Ended, now);
        if (!touch) continue;
        // Every ended touch becomes the reference for the next multiple tap; the last one in
        // inputs wins.
        lastTapTime_ = now;
        lastTapLocation_ = input.location;
        lastTapCount_ = touch->tapCount_;
        changed.push_back(std::move(touch));
    }
    deliver(TouchPhase::Ended, changed);
}

std::shared_ptr<Touch> EventDispatcher::follow(const TouchInput& input, TouchPhase phase, double now) {
    auto it = touches_.find(input.id);
    if (it == touches_.end()) return nullptr;
    auto& touch = it->second;
    auto window = touch->window();
    touch->previousLocation_ = touch->location_;
    // A touch with no window keeps screen points.
    touch->location_ = window ? window->pointFromSuperview(input.location) : input.location;
    touch->timestamp_ = now;
    touch->phase_ = phase;
    return touch;
}

void EventDispatcher::touchesCancelled(const std::vector<TouchInput>& inputs) {
    std::vector<std::shared_ptr<Touch>> changed;
    for (const auto& input : inputs) {
        auto it = touches_.find(input.id);
        if (it == touches_.end()) continue;
        // Location and the last-tap record stay as they were.
        it->second->phase_ = TouchPhase::Cancelled;
        changed.push_back(it->second);
    }
    deliver(TouchPhase::Cancelled, changed);
}

void EventDispatcher::deliver(TouchPhase phase, const std::vector<std::shared_ptr<Touch>>& changed) {
    // Nothing is sent when no input matched a stored touch.
    if (changed.empty()) return;
    Event event;
    event.timestamp_ = base::RunLoop::main().now();
    // allTouches lists every stored touch, including unchanged ones and, on end, those about to be
    // dropped.
    for (auto& [id, touch] : touches_) event.allTouches_.push_back(touch.get());

    // Recognizers first, each with the changed touches it follows.
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    for (auto& touch : changed) {
        for (auto& r : touch->recognizers_) {
            // Each recognizer appears once, in the order first met, even when it follows several
            // changed touches.
            if (std::find(recognizers.begin(), recognizers.end(), r) == recognizers.end())
                recognizers.push_back(r);
        }
    }
    for (auto& r : recognizers) {
        if (!r->isEnabled() || !isActive(r->state())) {
            // Still let it forget the touches it held.
            if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
                // Without this, a recognizer that stopped early would keep stale touch pointers
                // and never return to possible.
                for (auto* t : followedBy(*r, changed))
                    r->touches_.erase(std::remove(r->touches_.begin(), r->touches_.end(), t),
                                      r->touches_.end());
                r->resetIfDone();
            }
            continue;
        }
        // Only the changed touches this recognizer follows are passed on.
        r->deliver(phase, followedBy(*r, changed), event);
    }

    // Then the views, grouped by the view each touch began on.
    std::vector<std::pair<std::shared_ptr<View>, TouchSet>> byView;
    for (auto& t : changed) {
        // Once a recognizer has cancelled a touch for its view, that view hears nothing more about
        // it, not even the end.
        if (t->cancelledForView_) continue;
        auto view = t->view();
        if (!view) continue;
        // All changed touches of one view go in a single call.
        auto it = std::find_if(byView.begin(), byView.end(), [&](auto& e) { return e.first == view; });
        if (it == byView.end())
            byView.push_back({view, {t.get()}});
        else
            it->second.push_back(t.get());
    }
    for (auto& [view, set] : byView) {
        switch (phase) {
            case TouchPhase::Began:
                view->touchesBegan(set, event);
                break;
            case TouchPhase::Moved:
                view->touchesMoved(set, event);
                break;
            case TouchPhase::Ended:
                view->touchesEnded(set, event);
                break;
            case TouchPhase::Cancelled:
                view->touchesCancelled(set, event);
                break;
            // No method sends this phase here.
            case TouchPhase::Stationary:
                break;
        }
    }

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (auto& t : changed) {
            // Runs after both recognizers and views have seen the final phase, so nothing still
            // holds the touch when it is erased.
            for (auto& r : t->recognizers_) r->resetIfDone();
            touches_.erase(t->id_);
        }
    }
}

TouchSet EventDispatcher::followedBy(const GestureRecognizer& recognizer,
                                     const std::vector<std::shared_ptr<Touch>>& touches) {
    TouchSet followed;
    for (auto& t : touches) {
        auto& list = t->recognizers_;
        if (std::any_of(list.begin(), list.end(), [&](auto& r) { return r.get() == &recognizer; }))
            followed.push_back(t.get());
    }
    return followed;
}

std::vector<std::shared_ptr<GestureRecognizer>> EventDispatcher::sharingTouches(
    const GestureRecognizer& recognizer) const {
    // Every other recognizer that follows at least one stored touch in common with this one, each
    // listed once.
    std::vector<std::shared_ptr<GestureRecognizer>> others;
    for (auto& [id, touch] : touches_) {
        auto& list = touch->recognizers_;
        const bool mine =
            std::any_of(list.begin(), list.end(), [&](auto& r) { return r.get() == &recognizer; });
        if (!mine) continue;
        for (auto& r : list) {
            if (r.get() != &recognizer && std::find(others.begin(), others.end(), r) == others.end())
                others.push_back(r);
        }
    }
    return others;
}

bool EventDispatcher::mayBegin(GestureRecognizer& recognizer) {
    // The recognizer's delegate can veto first.
    if (auto d = recognizer.delegate(); d && !d->gestureRecognizerShouldBegin(recognizer)) return false;
    // Every view from a touched view up to the recognizer's own may object
    // (a button keeps its taps from a tap recognizer of a superview).
    for (auto* t : recognizer.touches()) {
        for (auto view = t->view(); view;
             view = view->superview() ? view->superview()->sharedSelf() : nullptr) {
            if (!view->gestureRecognizerShouldBegin(recognizer)) return false;
            if (view.get() == recognizer.view()) break;
        }
    }
    for (auto& other : sharingTouches(recognizer)) {
        const bool running = other->state() == GestureState::Began || other->state() == GestureState::Changed;
        // Only recognizers already running block this one; those still possible are made to fail
        // in didRecognize instead.
        if (running && !allowsTogether(recognizer, *other)) return false;
    }
    return true;
}

void EventDispatcher::didRecognize(GestureRecognizer& recognizer) {
    for (auto& other : sharingTouches(recognizer)) {
        // Possible recognizers sharing a touch fail unless a delegate lets both run together.
        if (other->state() == GestureState::Possible && !allowsTogether(recognizer, *other)) other->fail();
    }
    if (!recognizer.cancelsTouchesInView()) return;
    std::vector<std::pair<std::shared_ptr<View>, TouchSet>> byView;
    for (auto* t : recognizer.touches()) {
        // The flag makes each touch cancelled for its view at most once, and deliver skips it
        // afterwards.
        if (t->cancelledForView_) continue;
        t->cancelledForView_ = true;
        auto view = t->view();
        if (!view) continue;
        auto it = std::find_if(byView.begin(), byView.end(), [&](auto& e) { return e.first == view; });
        if (it == byView.end())
            byView.push_back({view, {t}});
        else
            it->second.push_back(t);
    }
    Event event;
    event.timestamp_ = base::RunLoop::main().now();
    for (auto& [id, touch] : touches_) event.allTouches_.push_back(touch.get());
    // One touchesCancelled call per view, with all of its touches this recognizer took.
    for (auto& [view, set] : byView) view->touchesCancelled(set, event);
}

}  // namespace kit
