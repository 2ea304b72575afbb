/*
 * Defines the control event bits, the state bits and Control, the base of touch-driven widgets.
 * Callers register actions with an event mask through addTarget or addAction. The touch overrides
 * turn one tracked touch into highlight changes and event bits, which sendActionsForControlEvents
 * matches against every registered mask. Subclasses hook in through the tracking callbacks and
 * stateDidChange, which runs after each real change of enabled, selected or highlighted.
 */
#pragma once
// Controls: views with states (highlighted, selected, disabled) that track a
// touch and send actions per event to their targets. Targets are held
// weakly; closure actions capture weak pointers themselves.

#include <functional>
#include <memory>
#include <vector>

#include "kit/View.h"

namespace kit {

// Bits can be ORed into a mask. The touch events use bits 0-8, within AllTouchEvents (bits 0-11),
// and the editing events use bits 16-19, within AllEditingEvents.
enum ControlEvent : unsigned {
    ControlEventTouchDown = 1 << 0,
    ControlEventTouchDownRepeat = 1 << 1,
    ControlEventTouchDragInside = 1 << 2,
    ControlEventTouchDragOutside = 1 << 3,
    ControlEventTouchDragEnter = 1 << 4,
    ControlEventTouchDragExit = 1 << 5,
    ControlEventTouchUpInside = 1 << 6,
    ControlEventTouchUpOutside = 1 << 7,
    ControlEventTouchCancel = 1 << 8,
    ControlEventValueChanged = 1 << 12,
    ControlEventEditingDidBegin = 1 << 16,
    ControlEventEditingChanged = 1 << 17,
    ControlEventEditingDidEnd = 1 << 18,
    ControlEventEditingDidEndOnExit = 1 << 19,
    ControlEventAllTouchEvents = 0x00000FFF,
    ControlEventAllEditingEvents = 0x000F0000,
    ControlEventAllEvents = 0xFFFFFFFF,
};

// Normal is the absence of bits, so it also serves as the default key in per-state tables.
enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1 << 0,
    ControlStateDisabled = 1 << 1,
    ControlStateSelected = 1 << 2,
};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
  public:
    using View::View;

    // A touch that wanders this far outside still counts as inside.
    static constexpr double trackingMargin = 70;

    // The raw pointer only identifies the entry for removeTarget; the call goes through the weak
    // pointer. Once the target is gone the entry does nothing but stays until removed. Adding the
    // same target twice creates two entries, and both fire.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(Control&), unsigned events) {
        std::weak_ptr<T> weak = target;
        targets_.push_back({target.get(), events, [weak, action](Control& sender) {
                                if (auto t = weak.lock()) ((*t).*action)(sender);
                            }});
    }
    // Same as above for member functions that take no sender.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(), unsigned events) {
        std::weak_ptr<T> weak = target;
        targets_.push_back({target.get(), events, [weak, action](Control&) {
                                if (auto t = weak.lock()) ((*t).*action)();
                            }});
    }
    using Action = std::function<void(Control& sender)>;
    // Closure entries have a null identity, so only removeTarget(nullptr, …) removes them, and
    // that also strips the events from every target.
    void addAction(Action action, unsigned events) {
        targets_.push_back({nullptr, events, std::move(action)});
    }
    // Removes the target's actions for these events (all targets when null).
    void removeTarget(const void* target, unsigned events = ControlEventAllEvents);
    // The OR of every entry's mask.
    unsigned allControlEvents() const;
    void sendActionsForControlEvents(unsigned events);

    bool isEnabled() const { return enabled_; }
    // The base setters call stateDidChange only when the value actually changes.
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    // True only while beginTracking and every continueTracking so far returned true.
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    // Alignment changes only relayout; Button's layoutSubviews reads them.
    void setContentHorizontalAlignment(ContentHorizontalAlignment a) {
        horizontalAlignment_ = a;
        setNeedsLayout();
    }
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a) {
        verticalAlignment_ = a;
        setNeedsLayout();
    }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    // A single tap of a superview's recognizer does not take a control's touch.
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

  protected:
    // Tracking hooks for subclasses; return false to stop tracking.
    virtual bool beginTracking(const Touch& touch) { return true; }
    // Not called again for the current touch once it returns false.
    virtual bool continueTracking(const Touch& touch) { return true; }
    virtual void endTracking(const Touch& touch) {}
    virtual void cancelTracking() {}
    // A disabled control refuses touches in addition to View's own checks.
    bool acceptsTouches() const override { return enabled_ && View::acceptsTouches(); }
    // Default invalidation; overrides call it first, as Button does, then refresh their own
    // content.
    virtual void stateDidChange() {
        setNeedsLayout();
        setNeedsDisplay();
    }
    bool isInsideForTracking(const Touch& touch) const;

  private:
    struct Target {
        // Compared only, never dereferenced, and null for closure actions.
        const void* target;
        unsigned events;
        Action action;
    };
    // Kept in insertion order, which is the order actions run.
    std::vector<Target> targets_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    // Used only to find the tracked touch again in later sets by identity; cleared when the touch
    // ends or is cancelled.
    const Touch* trackedTouch_ = nullptr;
    // Both alignments start centred.
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
};

}  // namespace kit
