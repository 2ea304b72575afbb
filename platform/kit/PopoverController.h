#pragma once
// A popover (tablet): a controller's view in a card with an arrow that
// points at a rectangle of some view. It floats in a window of its own over
// the application's windows; a tap outside the card closes it after asking
// the delegate, and only such a tap tells the delegate that it closed.

#include <memory>
#include <vector>

#include "gfx/Geometry.h"

namespace kit {

class PopoverController;
class View;
class ViewController;
class Window;

enum PopoverArrowDirection : unsigned {
    PopoverArrowDirectionUnknown = 0,
    PopoverArrowDirectionUp = 1 << 0,
    PopoverArrowDirectionDown = 1 << 1,
    PopoverArrowDirectionLeft = 1 << 2,
    PopoverArrowDirectionRight = 1 << 3,
    PopoverArrowDirectionAny = 0xF,
};

class PopoverControllerDelegate {
  public:
    virtual ~PopoverControllerDelegate() = default;
    virtual bool popoverControllerShouldDismissPopover(PopoverController& popover) { return true; }
    virtual void popoverControllerDidDismissPopover(PopoverController& popover) {}
};

class PopoverController : public std::enable_shared_from_this<PopoverController> {
  public:
    static constexpr double arrowLength = 13;
    static constexpr double screenMargin = 10;
    static constexpr double fadeDuration = 0.2;

    explicit PopoverController(std::shared_ptr<ViewController> content);
    ~PopoverController();
    PopoverController(const PopoverController&) = delete;
    PopoverController& operator=(const PopoverController&) = delete;

    const std::shared_ptr<ViewController>& contentViewController() const { return content_; }
    gfx::Size popoverContentSize() const { return contentSize_; }
    // The size the content wants; the card is narrower or lower where the
    // screen has less room, and the content is laid out at the card's size.
    // Set while the popover shows, the card changes at once and its content
    // is laid out again in it.
    void setPopoverContentSize(gfx::Size size);

    // `rect` is in `view`'s coordinates; the arrow takes the first allowed
    // direction (up, down, left, right) whose card fits on screen (above a
    // tab bar of `view`'s window below the rect), or else the allowed one
    // with most room, the card shrunk to that room.
    void presentPopoverFromRect(const gfx::Rect& rect, View& view, unsigned arrowDirections, bool animated);
    // Closes it without asking or telling the delegate.
    void dismissPopoverAnimated(bool animated);
    bool isPopoverVisible() const { return window_ != nullptr; }
    PopoverArrowDirection popoverArrowDirection() const { return direction_; }
    // The card (content and border, without the arrow) in screen coordinates.
    gfx::Rect popoverFrame() const { return cardFrame_; }
    // The arrow's tip in screen coordinates.
    gfx::Point arrowTip() const { return tip_; }
    // The card's content view while it shows (what the card holds).
    View* contentView() const;
    // Popovers on screen, oldest first.
    static std::vector<std::shared_ptr<PopoverController>> visiblePopovers();

    void setDelegate(std::weak_ptr<PopoverControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  private:
    // Places the card (and its content) by the anchor for the content size.
    void place();
    // Where the content shows in the card.
    gfx::Rect contentFrame() const;
    void outsideTapped();
    void takeDown();

    std::shared_ptr<ViewController> content_;
    gfx::Size contentSize_{320, 480};
    std::shared_ptr<Window> window_;
    std::shared_ptr<View> card_;
    // What the arrow points at and the room the card may take, on the screen.
    gfx::Rect anchor_;
    gfx::Rect area_;
    unsigned allowed_ = PopoverArrowDirectionAny;
    PopoverArrowDirection direction_ = PopoverArrowDirectionUnknown;
    gfx::Rect cardFrame_;
    gfx::Point tip_;
    std::weak_ptr<PopoverControllerDelegate> delegate_;
};

}  // namespace kit
