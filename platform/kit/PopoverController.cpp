/*
 * Shows a view controller's view inside a card with an arrow, in a modal window of its own placed
 * above normal windows. A full-window OutsideView lies beneath the card and turns a touch outside
 * the card into outsideTapped(). placeCard() works out a frame for each direction, and place()
 * picks the first allowed direction whose card fits in full, or else the roomiest one. takeDown()
 * drops the window and the card together and wraps removing the content in an appearance
 * transition. A static list holds weak references to every popover that has been presented, for
 * visiblePopovers().
 */
#include "kit/PopoverController.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "gfx/Context.h"
#include "gfx/Path.h"
#include "kit/Screen.h"
#include "kit/TabBar.h"
#include "kit/ViewController.h"
#include "kit/Window.h"

namespace kit {

namespace {

constexpr double border = 6;
constexpr double cardRadius = 8;
constexpr double popoverWindowLevel = windowLevelNormal + 10;
const gfx::Color cardColour = gfx::Color::rgb255(28, 38, 56, 0.96);

// Everything around the card: a touch here closes the popover.
class OutsideView : public View {
  public:
    OutsideView(const gfx::Rect& frame, std::function<void()> tapped)
        : View(frame), tapped_(std::move(tapped)) {}
    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet&, const Event&) override {
        // The function is called on a copy, so it stays alive even if the call ends this view.
        if (auto tapped = tapped_) tapped();
    }

  private:
    std::function<void()> tapped_;
};

// The card with its arrow, drawn in the card view's own coordinates.
class CardView : public View {
  public:
    CardView(const gfx::Rect& frame, PopoverArrowDirection direction, gfx::Point tip)
        : View(frame), direction_(direction), tip_(tip) {}
    void setArrow(PopoverArrowDirection direction, gfx::Point tip) {
        direction_ = direction;
        tip_ = tip;
        setNeedsDisplay();
    }
    void draw(gfx::Context& context) override {
        const gfx::Rect b = bounds();
        context.fillRoundedRect(b, cardRadius, cardColour);
        gfx::Path arrow;
        const double a = PopoverController::arrowLength;
        switch (direction_) {
            case PopoverArrowDirectionUp:
                arrow.moveTo({tip_.x - a, 0});
                arrow.lineTo(tip_);
                arrow.lineTo({tip_.x + a, 0});
                break;
            case PopoverArrowDirectionDown:
                arrow.moveTo({tip_.x - a, b.size.height});
                arrow.lineTo(tip_);
                arrow.lineTo({tip_.x + a, b.size.height});
                break;
            case PopoverArrowDirectionLeft:
                arrow.moveTo({0, tip_.y - a});
                arrow.lineTo(tip_);
                arrow.lineTo({0, tip_.y + a});
                break;
            case PopoverArrowDirectionRight:
                arrow.moveTo({b.size.width, tip_.y - a});
                arrow.lineTo(tip_);
                arrow.lineTo({b.size.width, tip_.y + a});
                break;
            default:
                return;
        }
        arrow.close();
        context.fillPath(arrow, cardColour);
    }
    // The arrow pokes out of the bounds and should be drawn there.
    bool pointInside(gfx::Point point) const override { return bounds().contains(point); }

  private:
    PopoverArrowDirection direction_;
    gfx::Point tip_;
};

struct Placement {
    PopoverArrowDirection direction;
    gfx::Rect card;
    gfx::Point tip;
    double room;  // how much of the wanted size fits, 1 when all of it
};

Placement placeCard(PopoverArrowDirection direction, const gfx::Rect& anchor, gfx::Size card,
                    const gfx::Rect& area) {
    const double a = PopoverController::arrowLength;
    Placement p{direction, {}, {}, 0};
    // Centres `size` on `centre` and clamps it into [lo, hi - size]. When the size is larger than
    // the span, max() pins it at lo. For example, centre 100, size 300 and lo 10 give 100 - 150 =
    // -50, which becomes 10.
    auto along = [](double centre, double size, double lo, double hi) {
        return std::clamp(centre - size / 2, lo, std::max(lo, hi - size));
    };
    double available = 0;
    switch (direction) {
        case PopoverArrowDirectionUp:
            available = area.maxY() - (anchor.maxY() + a);
            p.card = {along(anchor.midX(), card.width, area.minX(), area.maxX()), anchor.maxY() + a,
                      card.width, std::min(card.height, std::max(0.0, available))};
            p.tip = {anchor.midX(), anchor.maxY()};
            // For example, 300 points free for a 400-point card gives a room of 0.75, and the card
            // is cut to 300 points. A negative free space gives a zero height and a negative room.
            p.room = available / card.height;
            break;
        case PopoverArrowDirectionDown:
            available = anchor.minY() - a - area.minY();
            p.card = {along(anchor.midX(), card.width, area.minX(), area.maxX()), 0, card.width,
                      std::min(card.height, std::max(0.0, available))};
            // The origin is set only after the clamped height is known, so the card's bottom sits
            // one arrow length above the anchor.
            p.card.origin.y = anchor.minY() - a - p.card.size.height;
            p.tip = {anchor.midX(), anchor.minY()};
            p.room = available / card.height;
            break;
        case PopoverArrowDirectionLeft:
            available = area.maxX() - (anchor.maxX() + a);
            p.card = {anchor.maxX() + a, along(anchor.midY(), card.height, area.minY(), area.maxY()),
                      std::min(card.width, std::max(0.0, available)), card.height};
            p.tip = {anchor.maxX(), anchor.midY()};
            p.room = available / card.width;
            break;
        default:
            available = anchor.minX() - a - area.minX();
            p.card = {0, along(anchor.midY(), card.height, area.minY(), area.maxY()),
                      std::min(card.width, std::max(0.0, available)), card.height};
            p.card.origin.x = anchor.minX() - a - p.card.size.width;
            p.tip = {anchor.minX(), anchor.midY()};
            p.room = available / card.width;
            break;
    }
    return p;
}

// The top of the tab bars showing in `window` below `anchor` (screen
// coordinates): the card keeps off them, so the tabs stay in sight.
std::optional<double> tabBarTopBelow(const View& root, const gfx::Rect& anchor) {
    if (root.isHidden()) return std::nullopt;
    std::optional<double> top;
    // A bar counts only if its top is at or below the anchor's bottom. The lowest such top found
    // anywhere in the subtree wins, and hidden subtrees are skipped.
    if (dynamic_cast<const TabBar*>(&root)) {
        const gfx::Rect bar = root.convertRect(root.bounds(), nullptr);
        if (bar.minY() >= anchor.maxY()) top = bar.minY();
    }
    for (const auto& sub : root.subviews())
        if (auto below = tabBarTopBelow(*sub, anchor)) top = top ? std::min(*top, *below) : *below;
    return top;
}

std::vector<std::weak_ptr<PopoverController>>& shownPopovers() {
    static std::vector<std::weak_ptr<PopoverController>> shown;
    return shown;
}

}  // namespace

std::vector<std::shared_ptr<PopoverController>> PopoverController::visiblePopovers() {
    std::vector<std::shared_ptr<PopoverController>> visible;
    auto& shown = shownPopovers();
    // Entries whose controller has gone are dropped here, so the list does not grow without end.
    std::erase_if(shown, [](const auto& popover) { return popover.expired(); });
    for (const auto& each : shown)
        if (auto popover = each.lock(); popover && popover->isPopoverVisible()) visible.push_back(popover);
    return visible;
}

View* PopoverController::contentView() const {
    // Returns null while the popover is not shown, or while the content's view is not loaded.
    return window_ && content_->isViewLoaded() ? content_->view().get() : nullptr;
}

PopoverController::PopoverController(std::shared_ptr<ViewController> content)
    : content_(std::move(content)) {}

PopoverController::~PopoverController() {
    if (window_) window_->setHidden(true);
}

void PopoverController::setPopoverContentSize(gfx::Size size) {
    contentSize_ = size;
    // A card on screen takes the new size at once, its content laid out again in it.
    if (window_) place();
}

void PopoverController::presentPopoverFromRect(const gfx::Rect& rect, View& view, unsigned arrowDirections,
                                               bool animated) {
    if (!content_) return;
    // Presenting again first takes down the window from the earlier presentation.
    if (window_) takeDown();
    anchor_ = view.convertRect(rect, nullptr);
    area_ = Screen::main().applicationFrame().inset(screenMargin, screenMargin);
    if (const Window* shownIn = view.window())
        if (auto barTop = tabBarTopBelow(*shownIn, anchor_))
            area_.size.height = std::max(0.0, std::min(area_.maxY(), *barTop - screenMargin) - area_.minY());
    // Bits outside the four directions are ignored. A mask with none of them means any direction.
    allowed_ = arrowDirections & PopoverArrowDirectionAny;
    if (!allowed_) allowed_ = PopoverArrowDirectionAny;

    // The OutsideView captures a weak reference, so the window it lives in does not keep this
    // controller alive.
    std::weak_ptr<PopoverController> weak = weak_from_this();
    window_ = std::make_shared<Window>();
    window_->setWindowLevel(popoverWindowLevel);
    window_->setModal(true);
    window_->addSubview(std::make_shared<OutsideView>(window_->bounds(), [weak] {
        if (auto self = weak.lock()) self->outsideTapped();
    }));
    auto& shown = shownPopovers();
    // A popover presented again is listed only once.
    if (std::none_of(shown.begin(), shown.end(), [&](const auto& each) { return each.lock().get() == this; }))
        shown.push_back(weak);
    // The card starts empty, and place() gives it its frame and arrow.
    card_ = std::make_shared<CardView>(gfx::Rect{}, PopoverArrowDirectionUnknown, gfx::Point{});
    window_->addSubview(card_);
    place();

    // The content loads at the card's size, so it lays itself out for the
    // room it has, and follows the card when it changes.
    const auto& contentView = content_->viewSizedTo(contentFrame());
    contentView->setFrame(contentFrame());
    contentView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    contentView->setClipsToBounds(true);
    contentView->setCornerRadius(cardRadius - border / 2);
    content_->beginAppearanceTransition(true, animated);
    card_->addSubview(contentView);
    window_->setHidden(false);
    // Ends the content's appearance transition, either after the fade or at once.
    auto finish = [content = content_](bool) { content->endAppearanceTransition(); };
    if (animated && View::areAnimationsEnabled()) {
        auto cardView = card_;
        cardView->setAlpha(0);
        View::animate(
            fadeDuration, [cardView] { cardView->setAlpha(1); }, finish);
    } else {
        finish(true);
    }
}

gfx::Rect PopoverController::contentFrame() const {
    return {border, border, std::max(0.0, cardFrame_.size.width - 2 * border),
            std::max(0.0, cardFrame_.size.height - 2 * border)};
}

void PopoverController::place() {
    // The border is added on both sides, so the default 320x480 content gives a 332x492 card.
    const gfx::Size card{contentSize_.width + 2 * border, contentSize_.height + 2 * border};
    std::optional<Placement> chosen, roomiest;
    for (auto direction : {PopoverArrowDirectionUp, PopoverArrowDirectionDown, PopoverArrowDirectionLeft,
                           PopoverArrowDirectionRight}) {
        if (!(allowed_ & direction)) continue;
        const Placement p = placeCard(direction, anchor_, card, area_);
        if (p.room >= 1) {
            chosen = p;
            break;
        }
        if (!roomiest || p.room > roomiest->room) roomiest = p;
    }
    // `allowed_` is never zero once presented, so at least one direction is tried and `roomiest`
    // is set when none fits.
    const Placement p = chosen ? *chosen : *roomiest;
    direction_ = p.direction;
    cardFrame_ = p.card;
    tip_ = p.tip;
    // Without a card, only the stored geometry is updated.
    if (!card_) return;
    card_->setFrame(cardFrame_);
    // The arrow tip is converted from screen coordinates into the card's coordinates.
    static_cast<CardView&>(*card_).setArrow(direction_,
                                            {tip_.x - cardFrame_.origin.x, tip_.y - cardFrame_.origin.y});
    // The content is resized only while it still sits in this card.
    if (content_->isViewLoaded() && content_->view()->superview() == card_.get())
        content_->view()->setFrame(contentFrame());
}

void PopoverController::dismissPopoverAnimated(bool animated) {
    if (!window_) return;
    if (!animated || !View::areAnimationsEnabled()) {
        takeDown();
        return;
    }
    auto window = window_;
    content_->beginAppearanceTransition(false, true);
    // Touches are shut off while the window fades out.
    window->setUserInteractionEnabled(false);
    std::weak_ptr<PopoverController> weak = weak_from_this();
    View::animate(
        fadeDuration, [window] { window->setAlpha(0); },
        [weak, window](bool) {
            auto self = weak.lock();
            // The popover is taken down only if this is still the window that faded. A
            // presentation made during the fade has its own window, which must stay.
            if (self && self->window_ == window) self->takeDown();
        });
}

void PopoverController::takeDown() {
    // The window is cleared first, so a nested call finds no window and returns.
    auto window = std::exchange(window_, nullptr);
    card_.reset();
    if (!window) return;
    // Holds the content controller alive through its transition calls.
    auto keep = content_;
    content_->beginAppearanceTransition(false, false);
    if (content_->isViewLoaded()) content_->view()->removeFromSuperview();
    window->setHidden(true);
    content_->endAppearanceTransition();
}

void PopoverController::outsideTapped() {
    // Keeps this controller alive while the delegate runs, since the delegate may release it.
    auto keep = shared_from_this();
    auto delegate = delegate_.lock();
    if (delegate && !delegate->popoverControllerShouldDismissPopover(*this)) return;
    takeDown();
    // The delegate is told only after the popover is fully taken down, and only on this
    // outside-tap path.
    if (delegate) delegate->popoverControllerDidDismissPopover(*this);
}

}  // namespace kit
