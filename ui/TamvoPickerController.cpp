#include "ui/TamvoPickerController.h"

#include "base/RunLoop.h"

TamvoPickerController::TamvoPickerController(std::shared_ptr<kit::ViewController> page,
                                             std::weak_ptr<void> owner)
    : kit::NavigationController(std::move(page)), owner_(std::move(owner)) {}

void TamvoPickerController::presentFrom(kit::ViewController& owner) {
    setModalTransitionStyle(kit::ModalTransitionStyle::CoverVertical);
    owner.presentViewController(shared_from_this(), true);
}

void TamvoPickerController::popOverFrom(kit::ViewController& owner, gfx::Rect anchor,
                                        unsigned arrowDirections) {
    auto self = std::static_pointer_cast<TamvoPickerController>(shared_from_this());
    popover_ = std::make_shared<kit::PopoverController>(self);
    popover_->setPopoverContentSize(kPopoverSize);
    popover_->setDelegate(std::weak_ptr<kit::PopoverControllerDelegate>(self));
    auto& view = *owner.view();
    if (anchor.size.width <= 0 || anchor.size.height <= 0) anchor = view.bounds();
    popover_->presentPopoverFromRect(anchor, view, arrowDirections, true);
}

void TamvoPickerController::close(bool animated, std::function<void()> then) {
    if (closing_) return;
    closing_ = true;
    if (auto popover = std::move(popover_)) {
        popover->dismissPopoverAnimated(animated);
        // The popover fades on its own clock; the caller's next step waits for it.
        base::Timer::schedule(animated ? kit::PopoverController::fadeDuration : 0, false,
                              [popover, then = std::move(then)](base::Timer&) {
                                  if (then) then();
                              });
        return;
    }
    if (presentingViewController()) {
        dismissViewControllerAnimated(animated, std::move(then));
    } else if (then) {
        base::mainQueue().async(std::move(then));
    }
}

void TamvoPickerController::popoverControllerDidDismissPopover(kit::PopoverController&) {
    if (closing_) return;
    closing_ = true;
    // Let go of the popover once its own call has returned.
    base::mainQueue().async([popover = std::move(popover_)] {});
    cancelled();
}

void TamvoPickerController::finish(const std::function<void()>& report) {
    auto keep = shared_from_this();  // the report may let go of the picker
    if (auto owner = owner_.lock()) report();
    if (!closing_ && viewControllers().size() <= 1) close(true);
}
