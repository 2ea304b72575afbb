/*
 * Implements the target list and the touch tracking of Control. The touch callbacks follow one
 * tracked touch from began to ended or cancelled. They update highlighted and touch-inside state,
 * call the subclass tracking hooks, then send the matching event bits. sendActionsForControlEvents
 * calls every target entry whose mask shares a bit with those events.
 */
#include "kit/Control.h"

#include <algorithm>

#include "kit/TapGestureRecognizer.h"
#include "kit/Touch.h"

namespace kit {

// Clears the given bits from each matching entry and then drops entries left with no events. For
// example, removing TouchDown from an entry for TouchDown|TouchUpInside keeps it for
// TouchUpInside. A null target matches every entry, closure actions included.
void Control::removeTarget(const void* target, unsigned events) {
    for (auto& t : targets_) {
        if (!target || t.target == target) t.events &= ~events;
    }
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [](auto& t) { return t.events == 0; }),
                   targets_.end());
}

unsigned Control::allControlEvents() const {
    unsigned all = 0;
    for (auto& t : targets_) all |= t.events;
    return all;
}

void Control::sendActionsForControlEvents(unsigned events) {
    // keep holds what sharedSelf returns for the whole loop, so an action that drops the control
    // does not end it mid-loop.
    auto keep = sharedSelf();
    // A copy: an action may add or remove targets, or drop the control.
    auto targets = targets_;
    // Actions run in the order they were added. Entries added during the loop wait for the next
    // send, and entries removed during it are still called this time.
    for (auto& t : targets) {
        if (t.events & events) t.action(*this);
    }
}

void Control::setEnabled(bool enabled) {
    // Unchanged values return early, so stateDidChange and the refresh it triggers run only on a
    // real change.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    stateDidChange();
}

// Bits combine: highlighted while disabled gives 1|2 = 3, and a control with no bits set is
// ControlStateNormal (0).
unsigned Control::state() const {
    unsigned s = ControlStateNormal;
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

bool Control::isInsideForTracking(const Touch& touch) const {
    // The bounds grow by 70 on every side, so a finger up to 70 points outside still counts as
    // inside.
    return bounds().inset(-trackingMargin, -trackingMargin).contains(touch.locationInView(this));
}

void Control::touchesBegan(const TouchSet& touches, const Event&) {
    // Only one touch is followed. If beginTracking returned false, tracking_ stays false, and a
    // later touchesBegan may take over trackedTouch_.
    if (tracking_ || touches.empty()) return;
    const Touch& touch = *touches.front();
    trackedTouch_ = &touch;
    touchInside_ = true;
    tracking_ = beginTracking(touch);
    setHighlighted(true);
    unsigned events = ControlEventTouchDown;
    // A second or later tap in quick succession adds TouchDownRepeat to the same send as
    // TouchDown.
    if (touch.tapCount() > 1) events |= ControlEventTouchDownRepeat;
    sendActionsForControlEvents(events);
}

void Control::touchesMoved(const TouchSet& touches, const Event&) {
    auto it = std::find(touches.begin(), touches.end(), trackedTouch_);
    // Sets that do not contain the tracked touch are ignored, as in ended and cancelled.
    if (it == touches.end()) return;
    const Touch& touch = **it;
    const bool wasInside = touchInside_;
    touchInside_ = isInsideForTracking(touch);
    setHighlighted(touchInside_);
    // Once continueTracking returns false it is not called again for this touch, but highlight and
    // drag events keep following the finger.
    if (tracking_) tracking_ = continueTracking(touch);
    unsigned events = touchInside_ ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
    // Enter and exit are sent only on the move that crosses the tracking edge, together with the
    // matching inside or outside drag bit.
    if (touchInside_ && !wasInside) events |= ControlEventTouchDragEnter;
    if (!touchInside_ && wasInside) events |= ControlEventTouchDragExit;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet& touches, const Event&) {
    auto it = std::find(touches.begin(), touches.end(), trackedTouch_);
    if (it == touches.end()) return;
    const Touch& touch = **it;
    touchInside_ = isInsideForTracking(touch);
    if (tracking_) endTracking(touch);
    // Tracking and highlight are reset before the send, so actions see an idle control.
    // touchInside_ stays set during the send and is cleared only afterwards.
    tracking_ = false;
    trackedTouch_ = nullptr;
    setHighlighted(false);
    sendActionsForControlEvents(touchInside_ ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
    touchInside_ = false;
}

void Control::touchesCancelled(const TouchSet& touches, const Event&) {
    if (std::find(touches.begin(), touches.end(), trackedTouch_) == touches.end()) return;
    // Everything is reset before TouchCancel is sent; endTracking is not called on this path.
    if (tracking_) cancelTracking();
    tracking_ = false;
    trackedTouch_ = nullptr;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEventTouchCancel);
}

bool Control::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    // Delegates the decision to TapGestureRecognizer, which compares the recognizer with this
    // control.
    return !TapGestureRecognizer::isPlainTapOfAnotherView(recognizer, *this);
}

}  // namespace kit
