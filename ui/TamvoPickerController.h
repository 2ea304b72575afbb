#pragma once
// What the image and contacts pickers share: a navigation stack that a
// screen (its owner) opens, and one way to close it, whichever way it was
// shown: presented full screen, or in a popover on the tablet.
//
// Its bar keeps its buttons clear of the tablet root's strip, as every
// pane's bar does, for the picker shows over a pane when its owner is one.
//
// The owner is held weakly: a result reaches the completion only while the
// owner lives, so the completion may use it. The completion decides what
// comes next (close the picker, push a cropper onto it); a picker that it
// leaves open closes itself, animated.

#include <functional>
#include <memory>

#include "gfx/Geometry.h"
#include "kit/NavigationController.h"
#include "kit/PopoverController.h"

class TamvoPickerController : public kit::NavigationController, public kit::PopoverControllerDelegate {
  public:
    static constexpr gfx::Size kPopoverSize{320, 480};

    // Presented by the owner (cover vertical, animated).
    void presentFrom(kit::ViewController& owner);
    // In a popover from `anchor` of the owner's view (its middle when empty).
    void popOverFrom(kit::ViewController& owner, gfx::Rect anchor, unsigned arrowDirections);
    // In a popover whose arrow points at `rect` of `view`. The popover is
    // owned by a hidden view riding on `view` (the picker and its popover
    // hold each other only weakly the other way), so both go with the
    // screen's views, at once; the picker also closes, without a fade, when
    // `view` leaves the window, its screen gone.
    void popOverFrom(kit::View& view, gfx::Rect rect, unsigned arrowDirections);

    // Closes the picker (and what is pushed onto it); `then` runs once it is gone.
    void close(bool animated, std::function<void()> then = {});
    bool isClosing() const { return closing_; }
    // As the person's "取消": the completion hears nothing was chosen.
    void cancel() {
        if (!closing_) cancelled();
    }
    // The popover the picker shows in; null when presented or closed.
    kit::PopoverController* popover() const { return popover_.lock().get(); }

    void popoverControllerDidDismissPopover(kit::PopoverController& popover) override;

  protected:
    TamvoPickerController(std::shared_ptr<kit::ViewController> page, std::weak_ptr<void> owner);

    // Runs `report` while the owner lives, then closes the picker unless
    // `report` closed it or pushed a screen onto it.
    void finish(const std::function<void()>& report);
    // "取消", or a tap outside the popover: tells the completion nothing was chosen.
    virtual void cancelled() = 0;
    std::shared_ptr<kit::NavigationBar> makeNavigationBar(const gfx::Rect& frame) const override;

  private:
    // Lets the popover go once it is down (its fade over): its holder leaves
    // the view it rode on; then `then` runs.
    void releasePopoverWhenDown(std::function<void()> then);

    std::weak_ptr<void> owner_;
    // In the popover: the popover, and the view that owns it and rides on
    // the view it points from (see popOverFrom). Both weak: the popover
    // holds this picker as its content.
    std::weak_ptr<kit::PopoverController> popover_;
    std::weak_ptr<kit::View> popoverHolder_;
    bool closing_ = false;
};
