/*
 * A navigation container that keeps a stack of child view controllers and shows the top one's view
 * under a NavigationBar. Push, pop, popTo and setViewControllers all build a new stack and hand it
 * to replaceStack, which compares it with the old stack, sends the containment calls, inserts the
 * new top view and either slides it in or finishes at once. A change in flight is kept in pending_
 * and closed by finishPending, either from the slide's completion or at the start of the next
 * change. After every change refreshBar rebuilds the bar from the top's navigation item and the
 * one beneath it, and updateBottomBar hides the tab bar when any stacked controller asks for it.
 */
#include "kit/NavigationController.h"

#include <algorithm>

#include "base/Log.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/TabBarController.h"

namespace kit {

namespace {

constexpr double barMargin = 6;
constexpr double buttonPadding = 10;
// Back button title when the controller beneath has neither a custom back item nor a title.
const char* const defaultBackTitle = "返回";

bool contains(const std::vector<std::shared_ptr<ViewController>>& list,
              const std::shared_ptr<ViewController>& c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

}  // namespace

// NavigationBar --------------------------------------------------------------

NavigationBar::NavigationBar(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color::rgb255(246, 246, 246));
    setAutoresizingMask(FlexibleWidth | FlexibleBottomMargin);
    title_ = std::make_shared<Label>();
    title_->setFont(gfx::Font::boldSystem(18));
    title_->setTextAlignment(gfx::TextAlignment::center);
    addSubview(title_);
    // A half-point hairline along the bar's bottom edge, kept there by the flexible top margin as
    // the bar resizes.
    auto line = std::make_shared<View>(gfx::Rect{0, height - 0.5, frame.size.width, 0.5});
    line->setBackgroundColor(gfx::Color::grey(0.7));
    line->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    addSubview(line);
}

const std::string& NavigationBar::titleText() const {
    return title_->text();
}

std::shared_ptr<Button> NavigationBar::makeButton(const BarButtonItem& item) {
    auto button = std::make_shared<Button>();
    if (item.image()) {
        button->setImage(item.image());
    } else {
        button->setTitle(item.title());
        button->setTitleColor(gfx::Color::rgb255(0, 122, 255));
        button->setTitleColor(gfx::Color::grey(0.7), ControlStateDisabled);
    }
    button->setEnabled(item.isEnabled());
    button->sizeToFit();
    gfx::Rect f = button->frame();
    // The width is the fitted size plus padding on each side, but never less than the bar height:
    // a 20-wide title becomes 40, which the max then raises to the bar height. The height fills
    // the bar minus a margin above and below.
    f.size.width = std::max(f.size.width + 2 * buttonPadding, height);
    f.size.height = height - 2 * barMargin;
    button->setFrame(f);
    return button;
}

void NavigationBar::showItem(const NavigationItem* item, const NavigationItem* back,
                             std::function<void()> goBack) {
    // All three button slots are emptied on every call, so each item is always rebuilt from
    // scratch and no stale button or action survives.
    for (auto* old : {&back_, &left_, &right_}) {
        if (*old) (*old)->removeFromSuperview();
        old->reset();
    }
    if (titleView_) titleView_->removeFromSuperview();
    titleView_ = item ? item->titleView() : nullptr;
    title_->setText(item ? item->title() : std::string{});
    title_->setHidden(titleView_ != nullptr);
    if (titleView_) addSubview(titleView_);

    // A left bar item takes the place of the back button; the back button appears only when there
    // is a controller beneath and the item does not hide it.
    if (item && item->leftBarButtonItem()) {
        auto barItem = item->leftBarButtonItem();
        left_ = makeButton(*barItem);
        left_->addAction([barItem](Control&) { barItem->perform(); }, ControlEventTouchUpInside);
        addSubview(left_);
    } else if (item && back && !item->hidesBackButton()) {
        const auto& custom = back->backBarButtonItem();
        // The custom back item's title is used first, then the beneath controller's title, then
        // the default.
        const std::string title =
            custom ? custom->title() : (back->title().empty() ? defaultBackTitle : back->title());
        back_ = makeButton(BarButtonItem(title, BarButtonItemStyle::Bordered));
        back_->addAction(
            [goBack = std::move(goBack)](Control&) {
                if (goBack) goBack();
            },
            ControlEventTouchUpInside);
        addSubview(back_);
    }
    if (item && item->rightBarButtonItem()) {
        auto barItem = item->rightBarButtonItem();
        right_ = makeButton(*barItem);
        right_->addAction([barItem](Control&) { barItem->perform(); }, ControlEventTouchUpInside);
        addSubview(right_);
    }
    setNeedsLayout();
}

void NavigationBar::layoutSubviews() {
    const double w = bounds().size.width;
    double leftEdge = barMargin, rightEdge = w - barMargin;
    // Whichever of the left or back button exists is placed at the left margin; both are never set
    // together.
    if (auto& l = left_ ? left_ : back_) {
        l->setFrame({barMargin, barMargin, l->bounds().size.width, l->bounds().size.height});
        leftEdge = l->frame().maxX() + barMargin;
    }
    if (right_) {
        const double rw = right_->bounds().size.width;
        right_->setFrame({w - barMargin - rw, barMargin, rw, right_->bounds().size.height});
        rightEdge = right_->frame().minX() - barMargin;
    }
    // Centred on the bar while the buttons leave room, else between them.
    const double side = std::max(leftEdge, w - rightEdge);
    const gfx::Rect titleRect = side * 2 < w
                                    ? gfx::Rect{side, 0, w - 2 * side, height}
                                    : gfx::Rect{leftEdge, 0, std::max(0.0, rightEdge - leftEdge), height};
    title_->setFrame(titleRect);
    // A custom title view is centred on the whole bar whatever the buttons take.
    if (titleView_) titleView_->setCenter({w / 2, height / 2});
}

// NavigationController --------------------------------------------------------

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    // A null root leaves the stack empty. The root is made a child here, but its view waits until
    // loadView.
    if (root) {
        addChildViewController(root);
        stack_.push_back(root);
        root->didMoveToParentViewController(this);
    }
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    // Something presented by the top controller wins, then something presented by this container,
    // else the top itself.
    if (top) {
        if (auto presented = top->presentedViewController()) return presented;
    }
    if (auto presented = presentedViewController()) return presented;
    return top;
}

void NavigationController::loadView() {
    ViewController::loadView();
    // The bar is added after the base view exists; the top view is inserted below it so the bar
    // always stays in front.
    auto& root = *view();
    bar_ = makeNavigationBar({0, 0, root.bounds().size.width, NavigationBar::height});
    bar_->setHidden(barHidden_);
    root.addSubview(bar_);
    if (auto top = topViewController()) {
        const auto& topView = top->viewSizedTo(contentFrame());
        topView->setFrame(contentFrame());
        topView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        root.insertSubviewBelow(topView, bar_.get());
    }
    refreshBar();
}

NavigationBar& NavigationController::navigationBar() {
    // Calling view() forces loadView to run, which is what creates bar_.
    view();
    return *bar_;
}

gfx::Rect NavigationController::contentFrame() {
    const gfx::Rect b = view()->bounds();
    // With the bar hidden the content takes the full bounds; otherwise it starts below the bar.
    if (barHidden_) return b;
    return {b.origin.x, b.origin.y + NavigationBar::height, b.size.width,
            b.size.height - NavigationBar::height};
}

void NavigationController::viewWillLayoutSubviews() {
    if (!bar_) return;
    bar_->setFrame({0, 0, view()->bounds().size.width, NavigationBar::height});
    // While a change is pending, the slide and finishPending own the views' frames.
    if (pending_) return;
    if (auto top = topViewController();
        top && top->isViewLoaded() && top->view()->superview() == view().get())
        top->view()->setFrame(contentFrame());
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    if (!bar_) return;
    bar_->setHidden(hidden);
    if (auto top = topViewController(); top && top->isViewLoaded() && !pending_)
        top->view()->setFrame(contentFrame());
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
    auto top = topViewController();
    // Appearance calls are forwarded only to the top controller, and only once its view is loaded.
    if (top && top->isViewLoaded()) return {top};
    return {};
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
    // A controller already in this stack also has a parent, so pushing it twice is refused too.
    if (!controller || controller->parentViewController() || controller->presentingViewController()) {
        base::log("push refused: the controller is missing or already shown elsewhere");
        return;
    }
    auto next = stack_;
    next.push_back(controller);
    replaceStack(std::move(next), Slide::Push, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    // The root is never popped: with fewer than two controllers nothing changes and null is
    // returned.
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    auto next = stack_;
    next.pop_back();
    replaceStack(std::move(next), Slide::Pop, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(
    bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front().get(), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const ViewController* controller, bool animated) {
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](auto& c) { return c.get() == controller; });
    if (it == stack_.end()) return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    // Popping to the controller that is already on top returns an empty list and leaves the stack
    // alone.
    if (popped.empty()) return {};
    replaceStack({stack_.begin(), it + 1}, Slide::Pop, animated);
    return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    std::vector<std::shared_ptr<ViewController>> accepted;
    for (auto& c : controllers) {
        // Controllers already parented by this container are accepted, so the existing stack can
        // be reordered.
        const bool elsewhere = c && c->parentViewController() && c->parentViewController() != this;
        if (!c || elsewhere || contains(accepted, c)) {
            base::log(
                "setViewControllers: a controller that is missing, repeated or shown elsewhere was left out");
            continue;
        }
        accepted.push_back(c);
    }
    // The slide direction is Push only when the new top is not in the old stack; an empty result
    // or a reused top slides as Pop.
    const bool newTop = !accepted.empty() && !contains(stack_, accepted.back());
    replaceStack(std::move(accepted), newTop ? Slide::Push : Slide::Pop, animated);
}

void NavigationController::replaceStack(std::vector<std::shared_ptr<ViewController>> controllers, Slide slide,
                                        bool animated) {
    // Any slide still running is closed first, so two transitions never overlap.
    finishPending();
    // Holding a strong reference keeps the container alive through the delegate and appearance
    // calls below, and it also seeds the weak pointer used by the animation's completion.
    auto keep = shared_from_this();
    auto oldTop = topViewController();
    std::vector<std::shared_ptr<ViewController>> removed, added;
    for (auto& c : stack_)
        if (!contains(controllers, c)) removed.push_back(c);
    for (auto& c : controllers)
        if (!contains(stack_, c)) added.push_back(c);
    // Removed controllers hear willMove(nullptr) before the stack changes; added ones hear didMove
    // only at the very end, after their views are in place.
    for (auto& c : removed) c->willMoveToParentViewController(nullptr);
    for (auto& c : added) addChildViewController(c);
    stack_ = std::move(controllers);
    // The order of children follows the stack.
    for (auto& c : removed) c->removeFromParentViewController();
    auto newTop = topViewController();

    if (isViewLoaded() && oldTop != newTop) {
        View& root = *view();
        const bool shown = appearance() == Appearance::Appeared && root.window();
        // The slide runs only while the container is on screen with animations enabled and both a
        // new and an old top exist, which is what lets the animated branch dereference both views.
        animated = animated && shown && View::areAnimationsEnabled() && oldTop && newTop;
        if (newTop) newTop->viewSizedTo(contentFrame());
        if (auto delegate = delegate_.lock(); delegate && newTop)
            delegate->willShowViewController(*this, *newTop, animated);
        if (shown) {
            if (oldTop) oldTop->beginAppearanceTransition(false, animated);
            if (newTop) newTop->beginAppearanceTransition(true, animated);
        } else if (appearance() == Appearance::Appearing) {
            // The container's own will-appear has gone out; the new top hears
            // its did-appear with the container's.
            if (oldTop) {
                oldTop->beginAppearanceTransition(false, false);
                oldTop->endAppearanceTransition();
            }
            if (newTop) newTop->beginAppearanceTransition(true, false);
        }
        const gfx::Rect content = contentFrame();
        const double width = content.size.width;
        if (newTop) {
            const auto& newView = newTop->view();
            newView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
            newView->setFrame(content);
            // On a pop the new view goes under the outgoing one, so the old view slides off on top
            // of it; otherwise it goes just beneath the bar.
            if (slide == Slide::Pop && oldTop && oldTop->isViewLoaded() &&
                oldTop->view()->superview() == &root)
                root.insertSubviewBelow(newView, oldTop->view().get());
            else
                root.insertSubviewBelow(newView, bar_.get());
        }
        // Each change gets a new id. A completion from a slide that a later change has already
        // finished sees a different id and does nothing.
        pending_ = Pending{oldTop, newTop, animated, shown, ++nextPendingId_};
        if (animated) {
            auto newView = newTop->view();
            auto oldView = oldTop->view();
            // On a push the new view enters from one full width to the right while the old one
            // shifts a third to the left; a pop mirrors this. With width 320 a push starts the new
            // view at x = 320 and ends the old one at about −106.7.
            const double in = slide == Slide::Push ? width : -width / 3;
            const double out = slide == Slide::Push ? -width / 3 : width;
            newView->setFrame(content.offset(in, 0));
            std::weak_ptr<ViewController> weak = keep;
            const int id = pending_->id;
            View::animate(
                slideDuration,
                [newView, oldView, content, out] {
                    newView->setFrame(content);
                    oldView->setFrame(content.offset(out, 0));
                },
                [weak, id](bool) {
                    auto self = std::static_pointer_cast<NavigationController>(weak.lock());
                    if (self && self->pending_ && self->pending_->id == id) self->finishPending();
                });
        } else {
            finishPending();
        }
    }
    for (auto& c : added) c->didMoveToParentViewController(this);
    refreshBar();
    updateBottomBar(animated);
}

void NavigationController::finishPending() {
    if (!pending_) return;
    // pending_ is copied and cleared before any callouts, so a delegate that starts a new change
    // from didShow does not re-enter this transition.
    const Pending p = *pending_;
    pending_.reset();
    // A slide cut short by the next change stops here: its views would go on
    // sliding away from the frames set below and refuse touches until then.
    if (p.animated) {
        for (const auto& c : {p.from, p.to}) {
            if (!c || !c->isViewLoaded()) continue;
            c->view()->removeAnimation("position");
            c->view()->removeAnimation("bounds");
        }
    }
    // The outgoing view leaves only if its controller is no longer on top, which covers a
    // setViewControllers call that keeps the same top.
    if (p.from && p.from != topViewController() && p.from->isViewLoaded()) {
        const auto& fromView = p.from->view();
        fromView->removeFromSuperview();
        // bar_ is set only by loadView, so this check skips the reset until the container's view
        // exists; the reset means the view comes back in place if it is shown again.
        if (bar_) fromView->setFrame(contentFrame());
    }
    if (p.to && p.to->isViewLoaded()) p.to->view()->setFrame(contentFrame());
    // Appearance ends are sent only when replaceStack began them as a shown transition; the
    // Appearing case was already ended there.
    if (p.appearance) {
        if (p.from) p.from->endAppearanceTransition();
        if (p.to) p.to->endAppearanceTransition();
    }
    if (auto delegate = delegate_.lock(); delegate && p.to)
        delegate->didShowViewController(*this, *p.to, p.animated);
}

void NavigationController::refreshBar() {
    if (!bar_) return;
    auto top = topViewController();
    const NavigationItem* beneath =
        stack_.size() > 1 ? stack_[stack_.size() - 2]->navigationItem().get() : nullptr;
    // The back action captures only a weak pointer, so the bar's button never keeps the container
    // alive.
    std::weak_ptr<ViewController> weak = weak_from_this();
    bar_->showItem(top ? top->navigationItem().get() : nullptr, beneath, [weak] {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
            self->popViewControllerAnimated(true);
    });
}

void NavigationController::updateBottomBar(bool animated) {
    auto* tabs = tabBarController();
    // The tab bar is touched only when this controller is the selected tab's controller.
    if (!tabs || tabs->selectedViewController().get() != this) return;
    // A single controller anywhere in the stack that asks to hide the bottom bar keeps it hidden.
    const bool hide =
        std::any_of(stack_.begin(), stack_.end(), [](auto& c) { return c->hidesBottomBarWhenPushed(); });
    tabs->setTabBarHidden(hide, animated);
}

}  // namespace kit
