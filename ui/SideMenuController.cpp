/*
 * Implements a container holding a root controller and optional left and right menu controllers.
 * Showing a menu inserts its view behind the root and slides the root view, and the weakly held
 * main tab bar, sideways. Showing the root slides them back and removes the menu views. Pan and
 * tap recognizers on the container drive this by hand, and settlePan finishes a pan with a
 * keyframe bounce. Every slide takes a new slide_ number, and a completion acts only while its
 * number is still current, so the latest slide owns the showing flags, the menu views and the tap.
 * The container also pushes over an open menu, replaces the root, sets the menu bar buttons and
 * handles rotation.
 */
#include "ui/SideMenuController.h"

#include <cmath>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "gfx/Image.h"
#include "kit/Animation.h"
#include "kit/BarButtonItem.h"
#include "kit/EventDispatcher.h"
#include "kit/ImageView.h"
#include "kit/NavigationController.h"
#include "kit/PanGestureRecognizer.h"
#include "kit/Renderer.h"
#include "kit/Screen.h"
#include "kit/TabBar.h"
#include "kit/TabBarController.h"
#include "kit/TapGestureRecognizer.h"

namespace {

// Runs `changes` as a block animation, or at once with animations switched
// off around it; the completion comes on the run loop in both cases.
void animateOrNot(bool animated, double duration, const std::function<void()>& changes,
                  kit::View::Completion completion) {
    if (animated) {
        kit::View::animate(duration, changes, std::move(completion));
        return;
    }
    // Restores the earlier flag rather than forcing it on, so a caller that had already switched
    // animations off keeps them off.
    const bool enabled = kit::View::areAnimationsEnabled();
    kit::View::setAnimationsEnabled(false);
    kit::View::animate(duration, changes, std::move(completion));
    kit::View::setAnimationsEnabled(enabled);
}

// Holds the application's touches off while it lives, so that touches come
// back even when the animation that should end it never completes.
class IgnoringInteraction {
  public:
    IgnoringInteraction() { kit::EventDispatcher::shared().beginIgnoringInteractionEvents(); }
    ~IgnoringInteraction() { end(); }
    IgnoringInteraction(const IgnoringInteraction&) = delete;
    IgnoringInteraction& operator=(const IgnoringInteraction&) = delete;
    void end() {
        // exchange makes the end call run at most once, whether it comes through end() or the
        // destructor.
        if (std::exchange(ignoring_, false)) kit::EventDispatcher::shared().endIgnoringInteractionEvents();
    }

  private:
    bool ignoring_ = true;
};

// Copies the rect with only origin.x replaced; the slides keep y, width and height.
gfx::Rect withX(gfx::Rect rect, double x) {
    rect.origin.x = x;
    return rect;
}

}  // namespace

SideMenuController::SideMenuController(std::shared_ptr<kit::ViewController> root) : root_(std::move(root)) {
    // The root's view is only installed in viewDidLoad or setRootViewController.
    if (root_) addChildViewController(root_);
}

SideMenuController::~SideMenuController() = default;

std::shared_ptr<SideMenuController> SideMenuController::self() {
    // Needs this controller to be owned by a std::shared_ptr; otherwise shared_from_this throws
    // std::bad_weak_ptr.
    return std::static_pointer_cast<SideMenuController>(shared_from_this());
}

// Children ---------------------------------------------------------------------

void SideMenuController::setRootViewController(std::shared_ptr<kit::ViewController> controller) {
    // Passing the current root skips detaching and attaching, but still re-installs the view and
    // rebuilds the buttons.
    if (controller != root_) {
        if (auto old = std::exchange(root_, nullptr)) {
            if (old->isViewLoaded()) {
                auto& oldView = old->view();
                oldView->removeFromSuperview();
                // It may come back later: not frozen, no shadow of this container.
                oldView->setUserInteractionEnabled(true);
                oldView->setShadowOpacity(0);
            }
            old->willMoveToParentViewController(nullptr);
            old->removeFromParentViewController();
        }
        root_ = std::move(controller);
        if (root_) addChildViewController(root_);
    }
    // Before the container's view exists, viewDidLoad does the install.
    if (isViewLoaded()) installRootView();
    resetNavButtons();
}

void SideMenuController::installRootView() {
    if (!root_) return;
    auto& rootView = root_->view();
    rootView->setFrame(view()->bounds());
    rootView->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    // Frame and mask are reset even when the view is already in place; the early return stops
    // didMoveToParentViewController from running twice.
    if (rootView->superview() == view().get()) return;
    view()->addSubview(rootView);
    root_->didMoveToParentViewController(this);
}

void SideMenuController::setLeftViewController(std::shared_ptr<kit::ViewController> controller) {
    replaceMenu(Side::Left, std::move(controller));
}

void SideMenuController::setRightViewController(std::shared_ptr<kit::ViewController> controller) {
    replaceMenu(Side::Right, std::move(controller));
}

void SideMenuController::replaceMenu(Side side, std::shared_ptr<kit::ViewController> controller) {
    auto& menu = side == Side::Left ? left_ : right_;
    if (controller == menu) return;
    if (menu) {
        removeMenuView(side);
        (side == Side::Left ? showingLeft_ : showingRight_) = false;
        menu->willMoveToParentViewController(nullptr);
        menu->removeFromParentViewController();
    }
    menu = std::move(controller);
    if (menu) {
        // The menu's view is not inserted here; insertMenuView does that when the menu is shown.
        addChildViewController(menu);
        menu->didMoveToParentViewController(this);
    }
    // A side with a menu gets a button and a side without one loses it.
    resetNavButtons();
}

void SideMenuController::setDelegate(std::weak_ptr<SideMenuControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
    respondsToWillShow_ = !delegate_.expired();
}

void SideMenuController::setMainTabBar(kit::TabBar* bar) {
    // A null bar clears the held bar; the bar is held weakly through its own shared pointer.
    mainTabBar_ = bar ? std::static_pointer_cast<kit::TabBar>(bar->sharedSelf()) : nullptr;
}

// The tap starts disabled; a finished menu opening enables it and showing the root disables it.
// The controller is delegate of both recognizers, so gestureRecognizerShouldBegin filters them.
// The casts pick the tap and pan overloads.
void SideMenuController::viewDidLoad() {
    installRootView();
    auto me = self();
    tap_ = std::make_shared<kit::TapGestureRecognizer>();
    tap_->addTarget(
        me, static_cast<void (SideMenuController::*)(kit::TapGestureRecognizer&)>(&SideMenuController::tap));
    tap_->setDelegate(me);
    tap_->setEnabled(false);
    view()->addGestureRecognizer(tap_);
    pan_ = std::make_shared<kit::PanGestureRecognizer>();
    pan_->addTarget(
        me, static_cast<void (SideMenuController::*)(kit::PanGestureRecognizer&)>(&SideMenuController::pan));
    pan_->setDelegate(me);
    view()->addGestureRecognizer(pan_);
}

// Menus ------------------------------------------------------------------------

void SideMenuController::showLeftController(bool animated) {
    showMenu(Side::Left, animated);
}

void SideMenuController::showRightController(bool animated) {
    showMenu(Side::Right, animated);
}

void SideMenuController::showLeft(kit::BarButtonItem&) {
    showLeftController(true);
}

void SideMenuController::showRight(kit::BarButtonItem&) {
    showRightController(true);
}

void SideMenuController::showMenu(Side side, bool animated) {
    const auto& menu = side == Side::Left ? left_ : right_;
    // Nothing opens, so nothing would ever give the tab bar its touches back.
    if (!menu) return;
    // The tab bar is frozen and the content stretched over its place until showRootController
    // gives touches back.
    setTabBarTouchable(false);
    auto keep = self();
    const Side other = side == Side::Left ? Side::Right : Side::Left;
    // Only one menu view ever lies behind the root.
    removeMenuView(other);
    (other == Side::Left ? showingLeft_ : showingRight_) = false;

    // The delegate hears of the menu before the menu's appearance transition begins.
    if (auto delegate = delegate_.lock()) delegate->menuController(*this, *menu);

    (side == Side::Left ? showingLeft_ : showingRight_) = true;
    showShadow(true);
    // The appearance transition begins before the view is inserted and ends in the slide's
    // completion.
    menu->beginAppearanceTransition(true, animated);
    insertMenuView(side);

    // With a menu frame ending at 260 and leftMenuCovered 20, the root slides to x = 240; the
    // right menu always uses rightOpenX.
    const double x = side == Side::Left ? menu->view()->frame().maxX() - leftMenuCovered : rightOpenX;
    // The root is frozen so that touches on its visible strip reach only the tap recognizer.
    if (root_) root_->view()->setUserInteractionEnabled(false);
    const auto slide = ++slide_;
    std::weak_ptr<SideMenuController> weak = keep;
    std::weak_ptr<kit::ViewController> weakMenu = menu;
    slideRoot(x, animated, [weak, weakMenu, slide](bool) {
        auto me = weak.lock();
        auto shown = weakMenu.lock();
        if (!me || !shown) return;
        // A slide started since then (closing, or the other menu) owns the state now.
        if (slide != me->slide_) return;
        if (me->tap_) me->tap_->setEnabled(true);
        shown->endAppearanceTransition();
    });
}

void SideMenuController::showRootController(bool animated) {
    // Touches come back and the tap goes off at once; menu views and the shadow go only when this
    // slide completes as the latest.
    setTabBarTouchable(true);
    if (tap_) tap_->setEnabled(false);
    if (root_) root_->view()->setUserInteractionEnabled(true);
    const auto slide = ++slide_;
    std::weak_ptr<SideMenuController> weak = self();
    slideRoot(0, animated, [weak, slide](bool) {
        auto me = weak.lock();
        if (!me || slide != me->slide_) return;
        me->removeMenuView(Side::Left);
        me->removeMenuView(Side::Right);
        me->showingLeft_ = false;
        me->showingRight_ = false;
        me->showShadow(false);
    });
}

void SideMenuController::insertMenuView(Side side) {
    const auto& menu = side == Side::Left ? left_ : right_;
    if (!menu) return;
    const gfx::Rect b = view()->bounds();
    // The left menu is pinned to the left edge and the right menu to the right edge, menuWidth
    // wide and full height. The far margin is flexible, so the menu stays pinned on resize.
    const double x = side == Side::Left ? b.origin.x : b.origin.x + b.size.width - menuWidth;
    auto& menuView = menu->view();
    menuView->setFrame({x, b.origin.y, menuWidth, b.size.height});
    menuView->setAutoresizingMask(kit::FlexibleHeight |
                                  (side == Side::Left ? kit::FlexibleRightMargin : kit::FlexibleLeftMargin));
    // Index 0 or sending to the back keeps the menu under the root view.
    if (menuView->superview() == view().get()) {
        view()->sendSubviewToBack(menuView.get());
    } else {
        view()->insertSubview(menuView, 0);
    }
}

void SideMenuController::removeMenuView(Side side) {
    const auto& menu = side == Side::Left ? left_ : right_;
    if (!menu || !menu->isViewLoaded() || !menu->view()->superview()) return;
    // A strong copy keeps the menu controller alive through its appearance calls even if the
    // member is reassigned during them.
    auto keep = menu;
    keep->beginAppearanceTransition(false, false);
    keep->view()->removeFromSuperview();
    keep->endAppearanceTransition();
}

void SideMenuController::slideRoot(double x, bool animated, std::function<void(bool)> completion) {
    // Root view and bar are captured before the animation; both move to the same x.
    auto rootView = root_ ? root_->view() : nullptr;
    auto bar = mainTabBar_.lock();
    animateOrNot(
        animated, slideDuration,
        [&] {
            if (rootView) rootView->setFrame(withX(rootView->frame(), x));
            if (bar) bar->setFrame(withX(bar->frame(), x));
        },
        std::move(completion));
}

void SideMenuController::setRootX(double x) {
    if (root_) root_->view()->setFrame(withX(root_->view()->frame(), x));
}

void SideMenuController::setTabBarX(double x) {
    if (auto bar = mainTabBar_.lock()) bar->setFrame(withX(bar->frame(), x));
}

void SideMenuController::changeTabbarFrame() {
    // Brings the bar's x in line with wherever the root view now is.
    if (root_) setTabBarX(root_->view()->frame().origin.x);
}

void SideMenuController::viewDidLayoutSubviews() {
    // The tab bar controller lays its content out anew when a pushed screen
    // that hid the bar goes: while a menu shows, the content keeps covering
    // the bar's place and the bar its slid place, so the menu looks and
    // answers as it did before the push.
    if (!showingLeft_ && !showingRight_) return;
    // Only while the menu is on show: a screen pushed over it has the bar to itself.
    if (auto* stack = navigationController()) {
        // Walks up to the ancestor that is a direct child of the navigation controller; if that
        // ancestor is not on top, the bar is left alone.
        const kit::ViewController* shown = this;
        while (shown->parentViewController() && shown->parentViewController() != stack)
            shown = shown->parentViewController();
        if (stack->topViewController().get() != shown) return;
    }
    setTabBarTouchable(false);
    changeTabbarFrame();
}

void SideMenuController::setTabBarTouchable(bool touchable) {
    auto host = mainVC_.lock();
    auto* tabs = host ? host->tabBarController() : nullptr;
    if (!tabs) return;
    tabs->tabBar().setUserInteractionEnabled(touchable);
    if (!touchable) {
        // Over the bar's place, within the tab bar controller's own area
        // (under the status bar, not the whole screen).
        const gfx::Rect area = tabs->view()->bounds();
        // Enabling touches leaves the content frame as it is.
        tabs->contentView().setFrame({0, 0, area.size.width, area.size.height});
    }
}

void SideMenuController::showShadow(bool show) {
    if (!root_) return;
    auto& rootView = root_->view();
    // Corner, offset, radius and path are set only when showing; hiding zeroes the opacity alone.
    rootView->setShadowOpacity(show ? shadowOpacityShown : 0);
    if (!show) return;
    rootView->setCornerRadius(4);
    rootView->setShadowOffset({0, 0});
    rootView->setShadowRadius(4);
    rootView->setShadowPath(view()->bounds());
}

// Replacing and pushing --------------------------------------------------------

void SideMenuController::setRootController(std::shared_ptr<kit::ViewController> controller, bool animated) {
    if (!controller) {
        setRootViewController(nullptr);
        return;
    }
    // With no left menu open, or no root yet, the root is replaced directly and slid home.
    if (!showingLeft_ || !root_) {
        setRootViewController(std::move(controller));
        showRootController(animated);
        return;
    }
    // Touches stay off while the old root slides off to the right; the completion holds the guard,
    // so touches return when it runs or when it is destroyed.
    auto ignoring = std::make_shared<IgnoringInteraction>();
    auto oldView = root_->view();
    const gfx::Rect offScreen = withX(oldView->frame(), oldView->frame().size.width);
    std::weak_ptr<SideMenuController> weak = self();
    kit::View::animate(
        slideDuration, [&] { oldView->setFrame(offScreen); },
        [weak, ignoring, controller = std::move(controller), offScreen, animated](bool) {
            ignoring->end();
            auto me = weak.lock();
            if (!me) return;
            me->setRootViewController(controller);
            // The new root starts where the old one went, and then slides to x = 0.
            controller->view()->setFrame(offScreen);
            me->showRootController(animated);
        });
}

kit::NavigationController* SideMenuController::rootNavigationController() const {
    // Returns the root itself if it is a navigation controller, otherwise the selected tab if that
    // is one, otherwise null.
    if (auto* navigation = dynamic_cast<kit::NavigationController*>(root_.get())) return navigation;
    if (auto* tabs = dynamic_cast<kit::TabBarController*>(root_.get()))
        return dynamic_cast<kit::NavigationController*>(tabs->selectedViewController().get());
    return nullptr;
}

void SideMenuController::pushViewController(const std::shared_ptr<kit::ViewController>& controller,
                                            bool animated) {
    auto* navigation = rootNavigationController();
    if (!navigation) {
        base::log("root controller is not a navigation controller.");
        return;
    }
    // Only an open right menu takes the snapshot path; otherwise this is a plain push.
    if (!showingRight_) {
        navigation->pushViewController(controller, animated);
        return;
    }
    // The open screen, as it looks now, slides off to the left with the
    // whole container and uncovers the pushed screen in the main screen's place.
    auto& container = view();
    // The snapshot covers the container while the push happens without animation under it. The
    // root is moved off by its own width, and the whole container is shifted left by the
    // application frame's width. The completion shows the root without animation, restores the
    // transform and removes the snapshot.
    auto picture = std::make_shared<kit::ImageView>(kit::Renderer::snapshot(*container));
    picture->setFrame(container->bounds());
    container->addSubview(picture);
    navigation->pushViewController(controller, false);
    setRootX(root_->view()->frame().size.width);
    const gfx::AffineTransform former = container->transform();
    const double shift = kit::Screen::main().applicationFrame().size.width;
    std::weak_ptr<SideMenuController> weak = self();
    std::weak_ptr<kit::View> weakPicture = picture;
    kit::View::animate(
        slideDuration, [&] { container->setTransform(former.translated(-shift, 0)); },
        [weak, weakPicture, former](bool) {
            if (auto me = weak.lock()) {
                me->showRootController(false);
                me->view()->setTransform(former);
            }
            if (auto shown = weakPicture.lock()) shown->removeFromSuperview();
        });
}

void SideMenuController::resetNavButtons() {
    if (!root_) return;
    // Buttons go on the first screen of a navigation root, on the selected tab of a tab root, or
    // on the root itself; both sides use the same icon.
    std::shared_ptr<kit::ViewController> screen = root_;
    kit::NavigationController* navigation = nullptr;
    if ((navigation = dynamic_cast<kit::NavigationController*>(root_.get()))) {
        screen = navigation->viewControllers().empty() ? nullptr : navigation->viewControllers().front();
    } else if (auto* tabs = dynamic_cast<kit::TabBarController*>(root_.get())) {
        screen = tabs->selectedViewController();
    }
    if (!screen) return;
    auto me = self();
    auto& item = screen->navigationItem();
    const auto icon = gfx::Image::named(menuIconName);
    item->setLeftBarButtonItem(left_ ? kit::BarButtonItem::withImage(icon, kit::BarButtonItemStyle::Bordered,
                                                                     me, &SideMenuController::showLeft)
                                     : nullptr);
    item->setRightBarButtonItem(right_
                                    ? kit::BarButtonItem::withImage(icon, kit::BarButtonItemStyle::Bordered,
                                                                    me, &SideMenuController::showRight)
                                    : nullptr);
    // A bar already showing that screen at its root shows the new buttons at once.
    if (navigation && navigation->isViewLoaded() && navigation->viewControllers().size() == 1)
        navigation->navigationBar().showItem(item.get(), nullptr, {});
}

// Rotation ---------------------------------------------------------------------

bool SideMenuController::shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation orientation) const {
    return root_ ? root_->shouldAutorotateToInterfaceOrientation(orientation)
                 : kit::ViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

// The platform passes each step on to the main screen after this one.
void SideMenuController::willRotateToInterfaceOrientation(kit::InterfaceOrientation, double) {
    if (!root_) return;
    // With no menu shown the root stretches. With a menu shown, only one margin is flexible, so
    // the root keeps its width and its distance from one edge during rotation.
    unsigned mask = kit::FlexibleWidth | kit::FlexibleHeight;
    if (showingRight_) {
        mask = kit::FlexibleRightMargin;
    } else if (showingLeft_) {
        mask = kit::FlexibleLeftMargin;
    }
    root_->view()->setAutoresizingMask(mask);
}

void SideMenuController::didRotateFromInterfaceOrientation(kit::InterfaceOrientation) {
    if (!root_) return;
    auto& rootView = root_->view();
    gfx::Rect frame = view()->bounds();
    if (showingLeft_) {
        // The root is re-laid over the new bounds, shifted by panCoveredWidth toward the open
        // menu's far side. The shadow path is rebuilt because the bounds changed.
        frame.origin.x = panCoveredWidth;
    } else if (showingRight_) {
        frame.origin.x = -panCoveredWidth;
    }
    rootView->setFrame(frame);
    rootView->setAutoresizingMask(view()->autoresizingMask());
    if (rootView->shadowOpacity() != 0) showShadow(true);
}

// Gestures ---------------------------------------------------------------------

bool SideMenuController::gestureRecognizerShouldBegin(kit::GestureRecognizer& recognizer) {
    if (&recognizer == pan_.get()) {
        const gfx::Point velocity = pan_->velocityInView(view().get());
        const gfx::Point translation = pan_->translationInView(view().get());
        // Mostly horizontal movement only: a translation of (10, 4) begins and (3, 8) does not.
        // Horizontal velocity must stay under panStartLimit, so any leftward speed passes.
        return velocity.x < panStartLimit && std::fabs(translation.x) > std::fabs(translation.y);
    }
    if (&recognizer == tap_.get()) {
        if (!root_ || !(showingLeft_ || showingRight_)) return false;
        // A tap begins only while a menu shows and it lands on the slid root view.
        return root_->view()->frame().contains(tap_->locationInView(view().get()));
    }
    return true;
}

bool SideMenuController::shouldRecognizeSimultaneously(kit::GestureRecognizer& recognizer,
                                                       kit::GestureRecognizer&) {
    // Only the tap runs alongside other recognizers.
    return &recognizer == tap_.get();
}

void SideMenuController::tap(kit::TapGestureRecognizer&) {
    if (tap_) tap_->setEnabled(false);
    showRootController(true);
}

void SideMenuController::pan(kit::PanGestureRecognizer& recognizer) {
    const gfx::Point velocity = recognizer.velocityInView(view().get());
    switch (recognizer.state()) {
        case kit::GestureState::Began:
            showShadow(true);
            panVelocity_ = {0, 0};
            // The first direction comes from the sign of the starting velocity.
            panDirection_ = velocity.x > 0 ? PanDirection::Right : PanDirection::Left;
            break;
        case kit::GestureState::Changed: {
            // A negative dot product of the current and previous velocities flips the direction:
            // (300, 0) then (-50, 10) gives -15000, a flip. The first Changed event compares with
            // the zeroed velocity, giving 0, so no flip.
            if (velocity.x * panVelocity_.x + velocity.y * panVelocity_.y < 0)
                panDirection_ =
                    panDirection_ == PanDirection::Right ? PanDirection::Left : PanDirection::Right;
            panVelocity_ = velocity;
            if (!root_) break;
            // The main screen stays where it is while the finger moves; a
            // side it already uncovers gets its menu beneath.
            gfx::Rect frame = root_->view()->frame();
            // A root already to the right uncovers the left side; with no left menu its x is
            // snapped back to 0, and likewise on the right.
            if (frame.origin.x > 0 && !showingLeft_) {
                removeMenuView(Side::Right);
                showingRight_ = false;
                if (left_) {
                    showingLeft_ = true;
                    insertMenuView(Side::Left);
                } else {
                    frame.origin.x = 0;
                }
            } else if (frame.origin.x < 0 && !showingRight_) {
                removeMenuView(Side::Left);
                showingLeft_ = false;
                if (right_) {
                    showingRight_ = true;
                    insertMenuView(Side::Right);
                } else {
                    frame.origin.x = 0;
                }
            }
            root_->view()->setFrame(frame);
            break;
        }
        case kit::GestureState::Ended:
        case kit::GestureState::Cancelled:
            settlePan(recognizer);
            break;
        default:
            break;
    }
}

void SideMenuController::settlePan(kit::PanGestureRecognizer& recognizer) {
    if (!root_) return;
    auto rootView = root_->view();
    // The root's and bar's frames go to x = 0 first, so start.x is width / 2. Touches on the
    // container stay off until the stop handler runs.
    setRootX(0);
    setTabBarX(0);
    view()->setUserInteractionEnabled(false);

    // Moving right with the left menu showing settles on the left menu, and moving left with the
    // right menu showing settles on the right one; anything else returns to the root.
    Target target = Target::Root;
    if (panDirection_ == PanDirection::Right && showingLeft_) {
        target = Target::Left;
    } else if (panDirection_ == PanDirection::Left && showingRight_) {
        target = Target::Right;
    }

    // With a width of 320, bounds 320 wide and panCoveredWidth 60, strip is 260 and span 60; a
    // fling at 1200 points/s past bounceSpeed runs 0.05 s.
    const double speed = std::fabs(recognizer.velocityInView(view().get()).x);
    const bool bounce = speed > bounceSpeed;
    const double width = rootView->frame().size.width;
    const double strip = view()->bounds().size.width - panCoveredWidth;
    const double span = width - strip;
    double duration = bounce ? span / speed : slideDuration;

    const gfx::Point start = rootView->center();
    auto at = [&](double x) { return kit::AnimValue(gfx::Point{x, start.y}); };
    // The root target ends at centre width / 2 (x = 0) and overshoots by bounceOvershoot in the
    // pan's direction.
    double overshoot = 0, end = width / 2;
    switch (target) {
        case Target::Left:
            end = width / 2 + span;
            overshoot = end + bounceOvershoot;
            break;
        case Target::Right:
            // Centre strip - width / 2 puts the root at x = -60 in the example; the overshoot lies
            // bounceOvershoot further left.
            end = -(width / 2 - strip);
            overshoot = -(width / 2 - (strip - bounceOvershoot));
            break;
        case Target::Root:
            overshoot = panDirection_ == PanDirection::Right ? width / 2 + bounceOvershoot
                                                             : width / 2 - bounceOvershoot;
            break;
    }
    std::vector<kit::AnimValue> values{at(start.x)};
    std::vector<double> keyTimes{0};
    // Without a bounce there is one segment and one timing function. With a bounce there is an
    // ease-in fling to the overshoot and an ease-out back.
    std::vector<kit::TimingFunction> timing{kit::TimingFunction::easeIn()};
    if (bounce) {
        duration += slideDuration;
        values.push_back(at(overshoot));
        // The last slideDuration seconds go to the way back; were slideDuration 0.25, the
        // example's total of 0.3 s puts the overshoot at key time ≈ 0.167.
        keyTimes.push_back(1 - slideDuration / duration);
        timing.push_back(kit::TimingFunction::easeOut());
    }
    values.push_back(at(end));
    keyTimes.push_back(1);

    auto settle = std::make_shared<kit::KeyframeAnimation>("position");
    settle->setValues(std::move(values));
    settle->setKeyTimes(std::move(keyTimes));
    settle->setTimingFunctions(std::move(timing));
    settle->setDuration(duration);
    // The end position stays on screen until the handler's show call sets the real frames.
    settle->setRemovedOnCompletion(false);
    settle->setFillMode(kit::FillMode::Forwards);

    const auto slide = ++slide_;
    std::weak_ptr<SideMenuController> weak = self();
    std::weak_ptr<kit::View> weakRoot = rootView;
    std::weak_ptr<kit::LayerAnimation> weakSettle = settle;
    // The target is applied only if no slide has started since; show…(false) sets frames at once,
    // while the root target animates. Container touches come back in every case.
    settle->setStopHandler([weak, weakRoot, weakSettle, slide, target](bool) {
        auto me = weak.lock();
        if (!me) return;
        if (slide == me->slide_) {
            switch (target) {
                case Target::Left:
                    me->showLeftController(false);
                    break;
                case Target::Right:
                    me->showRightController(false);
                    break;
                case Target::Root:
                    me->showRootController(true);
                    break;
            }
        }
        // Only this settle: a slide started since then keeps its own animation.
        if (auto rootView = weakRoot.lock();
            rootView && rootView->animationForKey("position") == weakSettle.lock())
            rootView->removeAnimation("position");
        me->view()->setUserInteractionEnabled(true);
    });
    rootView->addAnimation(settle, "position");
}
