#include "ui/TamvoPickerController.h"

#include <algorithm>

#include "base/RunLoop.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "ui/TamvoRootStrip.h"

namespace {

// The navigation bar with its buttons moved out of the root strip's columns,
// as TamvoStripClearBar moves those of the screens' own bars.
class StripClearNavigationBar : public kit::NavigationBar {
  public:
    using kit::NavigationBar::NavigationBar;

    void layoutSubviews() override {
        kit::NavigationBar::layoutSubviews();
        TamvoRootStrip::keepControlsClear(*this);
        keepTitleBesideRightButton();
    }
    void didMoveToWindow() override {
        kit::NavigationBar::didMoveToWindow();
        setNeedsLayout();
    }

  private:
    // A right button moved left would lie on a centred title: the title
    // centres in the room left of it instead.
    void keepTitleBesideRightButton() {
        auto* right = rightButton();
        if (!right) return;
        const double rightEdge = right->frame().minX() - kTitleGap;
        for (const auto& sub : subviews()) {
            auto* title = dynamic_cast<kit::Label*>(sub.get());
            if (!title || title->frame().maxX() <= rightEdge) continue;
            auto* left = leftButton() ? leftButton() : backButton();
            const double leftEdge = left && !left->isHidden() ? left->frame().maxX() + kTitleGap : kTitleGap;
            gfx::Rect frame = title->frame();
            frame.origin.x = leftEdge;
            frame.size.width = std::max(0.0, rightEdge - leftEdge);
            title->setFrame(frame);
        }
    }

    static constexpr double kTitleGap = 6;
};

}  // namespace

TamvoPickerController::TamvoPickerController(std::shared_ptr<kit::ViewController> page,
                                             std::weak_ptr<void> owner)
    : kit::NavigationController(std::move(page)), owner_(std::move(owner)) {}

std::shared_ptr<kit::NavigationBar> TamvoPickerController::makeNavigationBar(const gfx::Rect& frame) const {
    return std::make_shared<StripClearNavigationBar>(frame);
}

void TamvoPickerController::presentFrom(kit::ViewController& owner) {
    setModalTransitionStyle(kit::ModalTransitionStyle::CoverVertical);
    owner.presentViewController(shared_from_this(), true);
}

void TamvoPickerController::popOverFrom(kit::ViewController& owner, gfx::Rect anchor,
                                        unsigned arrowDirections) {
    auto& view = *owner.view();
    // No anchor: the middle of the view, where the card fits on any side.
    if (anchor.size.width <= 0 || anchor.size.height <= 0) anchor = {view.bounds().center(), {1, 1}};
    popOverFrom(view, anchor, arrowDirections);
}

namespace {

// Rides on the view a popover points from: once that view leaves the window
// (its screen closed or popped), the picker in the popover closes, for
// nothing else would take the popover down and let the two go.
class AnchorWatch : public kit::View {
  public:
    explicit AnchorWatch(std::weak_ptr<TamvoPickerController> picker) : picker_(std::move(picker)) {
        setHidden(true);
        setUserInteractionEnabled(false);
    }
    void didMoveToWindow() override {
        if (window()) {
            shown_ = true;
            return;
        }
        if (!shown_) return;
        if (auto picker = picker_.lock()) picker->close(true);
    }

  private:
    std::weak_ptr<TamvoPickerController> picker_;
    bool shown_ = false;
};

}  // namespace

void TamvoPickerController::popOverFrom(kit::View& view, gfx::Rect rect, unsigned arrowDirections) {
    auto self = std::static_pointer_cast<TamvoPickerController>(shared_from_this());
    popover_ = std::make_shared<kit::PopoverController>(self);
    popover_->setPopoverContentSize(kPopoverSize);
    popover_->setDelegate(std::weak_ptr<kit::PopoverControllerDelegate>(self));
    popover_->presentPopoverFromRect(rect, view, arrowDirections, true);
    anchorWatch_ = std::make_shared<AnchorWatch>(self);
    view.addSubview(anchorWatch_);
}

namespace {

// Holds the popover until its fade has taken it down (a released popover
// would leave its faded window behind), then runs `then`.
void whenPopoverGone(std::shared_ptr<kit::PopoverController> popover, std::function<void()> then) {
    if (!popover->isPopoverVisible()) {
        if (then) then();
        return;
    }
    base::Timer::schedule(kit::PopoverController::fadeDuration / 4, false,
                          [popover = std::move(popover), then = std::move(then)](base::Timer&) mutable {
                              whenPopoverGone(std::move(popover), std::move(then));
                          });
}

}  // namespace

void TamvoPickerController::close(bool animated, std::function<void()> then) {
    if (closing_) return;
    closing_ = true;
    dropAnchorWatch();
    if (auto popover = std::move(popover_)) {
        popover->dismissPopoverAnimated(animated);
        whenPopoverGone(std::move(popover), std::move(then));
        return;
    }
    if (presentingViewController()) {
        dismissViewControllerAnimated(animated, std::move(then));
    } else if (then) {
        base::mainQueue().async(std::move(then));
    }
}

void TamvoPickerController::dropAnchorWatch() {
    if (auto watch = std::move(anchorWatch_)) watch->removeFromSuperview();
}

void TamvoPickerController::popoverControllerDidDismissPopover(kit::PopoverController&) {
    if (closing_) return;
    closing_ = true;
    dropAnchorWatch();
    whenPopoverGone(std::move(popover_), {});
    cancelled();
}

void TamvoPickerController::finish(const std::function<void()>& report) {
    auto keep = shared_from_this();  // the report may let go of the picker
    if (auto owner = owner_.lock()) report();
    if (!closing_ && viewControllers().size() <= 1) close(true);
}
