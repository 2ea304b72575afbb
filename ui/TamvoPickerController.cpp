#include "ui/TamvoPickerController.h"

#include <algorithm>
#include <functional>
#include <utility>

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

// Rides on the view a popover points from and owns the popover, which holds
// the picker: the screen's views let both go when they go, whether or not
// the popover was taken down first. Once that view leaves the window (its
// screen closed or popped) the picker closes at once, for nothing else
// would take the popover down, and a fade would keep both after the screen.
class PopoverHolder : public kit::View {
  public:
    PopoverHolder(std::shared_ptr<kit::PopoverController> popover,
                  std::weak_ptr<TamvoPickerController> picker)
        : popover_(std::move(popover)), picker_(std::move(picker)) {
        setHidden(true);
        setUserInteractionEnabled(false);
    }
    void didMoveToWindow() override {
        if (window()) {
            shown_ = true;
            return;
        }
        if (!shown_) return;
        if (auto picker = picker_.lock()) picker->close(false);
    }

  private:
    std::shared_ptr<kit::PopoverController> popover_;
    std::weak_ptr<TamvoPickerController> picker_;
    bool shown_ = false;
};

// Runs `down` once the popover is down: at once when it is already, else
// after its fade. Holds nothing but the call: the popover's holder keeps it
// showing meanwhile.
void whenPopoverDown(std::weak_ptr<kit::PopoverController> popover, std::function<void()> down) {
    if (auto shown = popover.lock(); !shown || !shown->isPopoverVisible()) {
        down();
        return;
    }
    base::Timer::schedule(kit::PopoverController::fadeDuration / 4, false,
                          [popover = std::move(popover), down = std::move(down)](base::Timer&) mutable {
                              whenPopoverDown(std::move(popover), std::move(down));
                          });
}

}  // namespace

void TamvoPickerController::popOverFrom(kit::View& view, gfx::Rect rect, unsigned arrowDirections) {
    auto self = std::static_pointer_cast<TamvoPickerController>(shared_from_this());
    auto popover = std::make_shared<kit::PopoverController>(self);
    popover->setPopoverContentSize(kPopoverSize);
    popover->setDelegate(std::weak_ptr<kit::PopoverControllerDelegate>(self));
    auto holder = std::make_shared<PopoverHolder>(popover, self);
    view.addSubview(holder);
    popover_ = popover;
    popoverHolder_ = holder;
    popover->presentPopoverFromRect(rect, view, arrowDirections, true);
}

void TamvoPickerController::close(bool animated, std::function<void()> then) {
    if (closing_) return;
    closing_ = true;
    auto keep = shared_from_this();  // letting the popover go may let go of the picker
    if (auto popover = popover_.lock()) {
        popover->dismissPopoverAnimated(animated);
        releasePopoverWhenDown(std::move(then));
        return;
    }
    if (presentingViewController()) {
        dismissViewControllerAnimated(animated, std::move(then));
    } else if (then) {
        base::mainQueue().async(std::move(then));
    }
}

void TamvoPickerController::releasePopoverWhenDown(std::function<void()> then) {
    auto popover = std::exchange(popover_, {});
    whenPopoverDown(std::move(popover), [holder = std::exchange(popoverHolder_, {}), then = std::move(then)] {
        if (auto view = holder.lock()) view->removeFromSuperview();
        if (then) then();
    });
}

void TamvoPickerController::popoverControllerDidDismissPopover(kit::PopoverController&) {
    if (closing_) return;
    closing_ = true;
    auto keep = shared_from_this();
    releasePopoverWhenDown({});
    cancelled();
}

void TamvoPickerController::finish(const std::function<void()>& report) {
    auto keep = shared_from_this();  // the report may let go of the picker
    if (auto owner = owner_.lock()) report();
    if (!closing_ && viewControllers().size() <= 1) close(true);
}
