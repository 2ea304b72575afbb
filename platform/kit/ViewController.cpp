/*
 * Manages a screen controller: its lazily loaded view, an appearance state machine carried down to
 * the children whose views sit inside its view, child containment, modal presentation and
 * dismissal, rotation callbacks, and the root controller of each window. Appearance runs as
 * beginAppearanceTransition followed later by endAppearanceTransition, each calling the will or
 * did hook and then the same step on shown children. Presentation state lives only on the topmost
 * ancestor; present and dismissPresented set modalBusy_ while a transition runs, queue further
 * requests in modalWaiting_, and finishModal releases the next one. Window roots are kept in the
 * shared PlatformState, paired with weak window references.
 */
#include "kit/ViewController.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "base/RunLoop.h"
#include "kit/NavigationController.h"
#include "kit/PlatformState.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"

namespace kit {

namespace {

// Weak references to the screens whose views loaded (main thread only).
std::vector<std::weak_ptr<ViewController>>& loadedScreens() {
    // Weak references, so the registry never keeps a controller alive; expired entries are pruned
    // whenever it is read or added to.
    static std::vector<std::weak_ptr<ViewController>> screens;
    return screens;
}

// The same three-bit field View::transition reads; transitionFromViewController strips it before
// passing options to animate.
constexpr unsigned transitionBits = 7u << 20;
// Size of a tablet form sheet, which is centred in the presenter's container.
constexpr gfx::Size formSheetSize{540, 620};

// Entries whose window has died are dropped before the list is handed out.
PlatformState::WindowRoots& windowRoots() {
    auto& roots = PlatformState::shared().windowRoots();
    std::erase_if(roots, [](auto& entry) { return entry.first.expired(); });
    return roots;
}

// An empty task is dropped; otherwise it runs on a later turn of the main queue.
void later(std::function<void()> task) {
    if (task) base::mainQueue().async(std::move(task));
}

}  // namespace

ViewController::ViewController() = default;

ViewController::~ViewController() {
    // Detaches the view so it no longer points back at this controller as observer or next
    // responder.
    if (view_) {
        view_->setObserver(nullptr);
        view_->setNextResponderOverride(nullptr);
    }
    // Children and the presented controller hold raw back pointers that must not outlive this
    // controller.
    for (auto& child : children_) child->parent_ = nullptr;
    if (presented_) presented_->presenting_ = nullptr;
}

// The view -------------------------------------------------------------------

const std::shared_ptr<View>& ViewController::view() {
    // loadingView_ stops recursion: a view() call made while loadView runs returns the still empty
    // view_.
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        // The fallback view is set only when loadView set none.
        if (!view_) setView(std::make_shared<View>(Screen::main().applicationFrame()));
        // A frame stored by viewSizedTo is applied once and cleared.
        if (auto frame = std::exchange(loadFrame_, std::nullopt)) view_->setFrame(*frame);
        loadingView_ = false;
        // Only a controller owned by a shared_ptr is registered; viewDidLoad runs after the view
        // is complete.
        if (auto self = weak_from_this(); !self.expired()) {
            auto& loaded = loadedScreens();
            std::erase_if(loaded,
                          [](const std::weak_ptr<ViewController>& screen) { return screen.expired(); });
            loaded.push_back(std::move(self));
        }
        viewDidLoad();
    }
    return view_;
}

const std::shared_ptr<View>& ViewController::viewSizedTo(const gfx::Rect& frame) {
    // The frame is kept only when the view is about to load; an already loaded view keeps its
    // frame.
    if (!view_ && !loadingView_) loadFrame_ = frame;
    return view();
}

// Strong references are taken, so the returned controllers stay alive while the caller uses them.
std::vector<std::shared_ptr<ViewController>> ViewController::liveScreens() {
    auto& loaded = loadedScreens();
    std::erase_if(loaded, [](const std::weak_ptr<ViewController>& screen) { return screen.expired(); });
    std::vector<std::shared_ptr<ViewController>> live;
    live.reserve(loaded.size());
    for (const auto& screen : loaded)
        if (auto alive = screen.lock()) live.push_back(std::move(alive));
    return live;
}

// The old view is unhooked before the new one is hooked up, so at most one view reports to this
// controller.
void ViewController::setView(std::shared_ptr<View> view) {
    if (view_) {
        view_->setObserver(nullptr);
        view_->setNextResponderOverride(nullptr);
    }
    view_ = std::move(view);
    if (view_) {
        view_->setObserver(this);
        view_->setNextResponderOverride(this);
    }
}

void ViewController::loadView() {
    auto view = std::make_shared<View>(Screen::main().applicationFrame());
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setView(std::move(view));
}

Responder* ViewController::nextResponder() const {
    // In a hierarchy the superview comes first; otherwise the parent, which is null at the top.
    if (view_ && view_->superview()) return view_->superview();
    return parent_;
}

void ViewController::willLayoutSubviews(View&) {
    viewWillLayoutSubviews();
}

void ViewController::didLayoutSubviews(View&) {
    viewDidLayoutSubviews();
}

void ViewController::didMoveToWindow(View& view) {
    // Children whose views a screen moves by hand hear it as contained
    // controllers do; containers have already told them when they move them.
    if (&view != view_.get() || !parent_) return;
    const bool inWindow = view.window() != nullptr;
    // Intermediate states are left alone: a child changes only between Appeared and Disappeared,
    // and only when its view enters a window while the parent has appeared, or leaves one.
    if (inWindow && parent_->appearance_ == Appearance::Appeared && appearance_ == Appearance::Disappeared) {
        beginAppearanceTransition(true, false);
        endAppearanceTransition();
    } else if (!inWindow && appearance_ == Appearance::Appeared) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
}

// Appearance -----------------------------------------------------------------

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // A repeated begin toward the same side is ignored; a begin toward the other side, such as
    // appearing while Disappearing, goes through.
    const bool onThatSide =
        appearing ? (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared)
                  : (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared);
    if (onThatSide) return;
    // Holds a strong reference, when one exists, so a hook that drops the last owner cannot
    // destroy this controller mid-call.
    auto keep = weak_from_this().lock();
    // Loads the view before the will hooks run.
    view();
    appearance_ = appearing ? Appearance::Appearing : Appearance::Disappearing;
    appearanceAnimated_ = animated;
    if (appearing) {
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
    for (auto& child : childrenForAppearance()) child->beginAppearanceTransition(appearing, animated);
}

// Only a pending Appearing or Disappearing is completed, using the animated flag that begin
// stored; in any other state neither this controller nor its children are touched.
void ViewController::endAppearanceTransition() {
    auto keep = weak_from_this().lock();
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (auto& child : childrenForAppearance()) child->endAppearanceTransition();
}

// Children without a view, or whose view lies outside this view, get no appearance or rotation
// calls from here.
std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearance() const {
    std::vector<std::shared_ptr<ViewController>> shown;
    for (auto& child : children_) {
        if (child->view_ && view_ && child->view_->isDescendantOf(view_.get())) shown.push_back(child);
    }
    return shown;
}

// Items ----------------------------------------------------------------------

void ViewController::setTitle(std::string title) {
    // Only items already made are updated; tabBarItem and navigationItem create later ones from
    // the current title.
    title_ = std::move(title);
    if (navigationItem_) navigationItem_->setTitle(title_);
    if (tabBarItem_) tabBarItem_->setTitle(title_);
}

const std::shared_ptr<TabBarItem>& ViewController::tabBarItem() {
    if (!tabBarItem_) tabBarItem_ = std::make_shared<TabBarItem>(title_, nullptr);
    return tabBarItem_;
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = std::make_shared<NavigationItem>(title_);
    return navigationItem_;
}

// Containment ----------------------------------------------------------------

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    // Null, self and the current parent are ignored; a child of another parent first gets willMove
    // to null and is removed, which calls its didMove to null.
    if (!child || child.get() == this) return;
    if (child->parent_ == this) return;
    if (child->parent_) {
        child->willMoveToParentViewController(nullptr);
        child->removeFromParentViewController();
    }
    // Only willMove is called here, not didMoveToParentViewController.
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = this;
}

void ViewController::removeFromParentViewController() {
    ViewController* parent = parent_;
    if (!parent) return;
    // The parent's vector may hold the last owner, so a strong reference is kept while the child
    // is erased.
    auto keep = weak_from_this().lock();
    std::erase_if(parent->children_, [this](auto& c) { return c.get() == this; });
    parent_ = nullptr;
    didMoveToParentViewController(nullptr);
}

void ViewController::transitionFromViewController(const std::shared_ptr<ViewController>& from,
                                                  const std::shared_ptr<ViewController>& to, double duration,
                                                  unsigned options, const std::function<void()>& animations,
                                                  std::function<void(bool)> completion) {
    // Both must be distinct children of this controller and the first one's view must be in a
    // superview; otherwise the completion gets false on the next turn.
    const bool valid = from && to && from != to && from->parent_ == this && to->parent_ == this &&
                       from->view_ && from->view_->superview();
    if (!valid) {
        base::log("transition refused: both controllers must be children and the first one's view shown");
        if (completion) later([completion] { completion(false); });
        return;
    }
    const bool animated = duration > 0 && View::areAnimationsEnabled();
    // The incoming view is loaded before its appearance begins.
    to->view();
    from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
    // The transition swaps the views at the same index; its completion ends both appearance
    // transitions before passing finished on.
    View::transition(from->view_, to->view(), duration, options,
                     [from, to, completion = std::move(completion)](bool finished) {
                         from->endAppearanceTransition();
                         to->endAppearanceTransition();
                         if (completion) completion(finished);
                     });
    // Runs the caller's changes in their own block with the transition bits removed, so they take
    // the duration and curve without a second transition.
    if (animations) View::animate(duration, 0, options & ~transitionBits, animations);
}

NavigationController* ViewController::navigationController() const {
    // Starts at the parent, so a controller is never its own navigation or tab controller; the
    // nearest matching ancestor wins.
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* tabs = dynamic_cast<TabBarController*>(p)) return tabs;
    }
    return nullptr;
}

// Modal presentation ---------------------------------------------------------

ViewController& ViewController::presentationRoot() {
    // Presentation state is kept only on the topmost ancestor, so any child answers with its
    // root's presented and presenting controllers.
    ViewController* root = this;
    while (root->parent_) root = root->parent_;
    return *root;
}

const ViewController& ViewController::presentationRoot() const {
    const ViewController* root = this;
    while (root->parent_) root = root->parent_;
    return *root;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    return presentationRoot().presented_;
}

ViewController* ViewController::presentingViewController() const {
    return presentationRoot().presenting_;
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
    presentationRoot().present(controller, animated, std::move(completion));
}

void ViewController::present(const std::shared_ptr<ViewController>& controller, bool animated,
                             std::function<void()> completion) {
    // While a presentation or dismissal runs, the request is queued with a weak self and replayed
    // by finishModal.
    if (modalBusy_) {
        std::weak_ptr<ViewController> weak = weak_from_this();
        modalWaiting_.push_back([weak, controller, animated, completion] {
            if (auto self = weak.lock()) self->present(controller, animated, completion);
        });
        return;
    }
    // A controller that is a child or already presented elsewhere is refused, as is a second
    // presentation from here.
    if (!controller || controller.get() == this || controller->parent_ || controller->presenting_) {
        base::log("presentation refused: the controller is missing or already shown elsewhere");
        return;
    }
    if (presented_) {
        base::log("presentation refused: a controller is already presented here");
        return;
    }
    // The presented view goes into the same container as the presenter's view, so that view must
    // be shown.
    View* container = view_ ? view_->superview() : nullptr;
    if (!container) {
        base::log("presentation refused: the presenting controller's view is not shown");
        return;
    }
    auto self = shared_from_this();
    modalBusy_ = true;
    presented_ = controller;
    controller->presenting_ = this;

    // Form sheets exist only on tablets; elsewhere the presented view covers the presenter's
    // frame.
    const bool sheet = controller->presentationStyle_ == ModalPresentationStyle::FormSheet &&
                       Screen::main().idiom() == Idiom::Tablet;
    const gfx::Rect area = container->bounds();
    gfx::Rect target = view_->frame();
    // Centred in the container: in a 1024×768 area at the origin, x = (1024−540)/2 = 242 and y =
    // (768−620)/2 = 74.
    if (sheet) {
        target = {area.origin.x + (area.size.width - formSheetSize.width) / 2,
                  area.origin.y + (area.size.height - formSheetSize.height) / 2, formSheetSize.width,
                  formSheetSize.height};
    }
    // Loads the view at the target size; setFrame then covers a view that was already loaded.
    const auto& shown = controller->viewSizedTo(target);
    shown->setFrame(target);
    // Follows the screen when it turns, as the view it covers would have.
    shown->setAutoresizingMask(
        sheet ? (FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin | FlexibleBottomMargin)
              : (FlexibleWidth | FlexibleHeight));

    animated = animated && View::areAnimationsEnabled();
    // A sheet leaves the presenter visible, so only a full-screen presentation makes it disappear.
    if (!sheet) beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);

    // Ends the appearance transitions, runs the caller's completion, then finishModal clears the
    // busy flag and replays the next queued request.
    auto finish = [self, controller, sheet, completion = std::move(completion)](bool) {
        controller->endAppearanceTransition();
        if (!sheet) {
            self->endAppearanceTransition();
            // Covered for good: nothing to draw or touch underneath.
            if (self->presented_ == controller && self->view_) self->view_->removeFromSuperview();
        }
        if (completion) completion();
        self->finishModal();
    };

    if (sheet) {
        controller->dimmingView_ = std::make_shared<View>(area);
        controller->dimmingView_->setBackgroundColor(gfx::Color::black().withAlpha(0.4));
        controller->dimmingView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        container->addSubview(controller->dimmingView_);
    }
    const auto style = controller->transitionStyle_;
    if (!animated) {
        container->addSubview(shown);
        // Even without animation, finish waits for the next turn.
        later([finish] { finish(true); });
    } else if (style == ModalTransitionStyle::FlipHorizontal && !sheet) {
        // transition puts shown where the presenter's view was, so no addSubview is needed.
        View::transition(view_, shown, modalDuration, AnimationTransitionFlipFromLeft, finish);
    } else if (style == ModalTransitionStyle::CrossDissolve) {
        container->addSubview(shown);
        shown->setAlpha(0);
        View::animate(
            modalDuration, [shown] { shown->setAlpha(1); }, finish);
    } else {
        // Starts with its top at the container's bottom edge: with the area's maxY 768 and target
        // y 0, it starts at y 768 and slides up.
        shown->setFrame(target.offset(0, area.maxY() - target.origin.y));
        container->addSubview(shown);
        View::animate(
            modalDuration, [shown, target] { shown->setFrame(target); }, finish);
    }
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    ViewController& root = presentationRoot();
    // The root's own presentation goes first; a root that is itself presented asks its presenter;
    // otherwise only the completion runs, on the next turn.
    if (root.presented_) {
        root.dismissPresented(animated, std::move(completion));
    } else if (root.presenting_) {
        root.presenting_->dismissPresented(animated, std::move(completion));
    } else {
        later(std::move(completion));
    }
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
    // Queued while busy, as in present.
    if (modalBusy_) {
        std::weak_ptr<ViewController> weak = weak_from_this();
        modalWaiting_.push_back([weak, animated, completion] {
            if (auto self = weak.lock()) self->dismissPresented(animated, completion);
        });
        return;
    }
    if (!presented_) {
        later(std::move(completion));
        return;
    }
    auto self = shared_from_this();
    modalBusy_ = true;
    animated = animated && View::areAnimationsEnabled();

    // Everything presented from here on goes; only the top one is seen leaving.
    std::vector<std::shared_ptr<ViewController>> chain;
    // Collects every controller presented from here, nested in order; top is the last and the only
    // one animated out.
    for (auto c = presented_; c; c = c->presented_) chain.push_back(c);
    auto top = chain.back();
    // A sheet is recognised by the dimming view on the directly presented controller.
    const bool sheet = static_cast<bool>(presented_->dimmingView_);
    View* container = top->view_ ? top->view_->superview() : nullptr;

    for (auto& c : chain) c->beingDismissed_ = true;
    // Disappearance begins from the top down; the presenter reappears unless the first
    // presentation was a sheet.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->beginAppearanceTransition(false, animated);
    if (!sheet) beginAppearanceTransition(true, animated);
    // Views under the top one are removed at once, since only the top one is seen leaving.
    for (auto& c : chain) {
        if (c != top && c->view_) c->view_->removeFromSuperview();
    }

    // Undoes the chain from the top down: ends appearance, removes dimming views, resets alpha
    // that a cross dissolve set to 0, and clears both presentation links.
    auto finish = [self, chain, top, completion = std::move(completion)](bool) {
        if (top->view_) top->view_->removeFromSuperview();
        self->endAppearanceTransition();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            auto& c = *it;
            c->beingDismissed_ = false;
            c->endAppearanceTransition();
            if (c->dimmingView_) c->dimmingView_->removeFromSuperview();
            c->dimmingView_.reset();
            if (c->view_) c->view_->setAlpha(1);
            if (c->presenting_) c->presenting_->presented_.reset();
            c->presenting_ = nullptr;
        }
        if (completion) completion();
        self->finishModal();
    };

    // The flip is used only when the top controller is the one presented from here.
    const bool flip =
        !sheet && top == presented_ && top->transitionStyle_ == ModalTransitionStyle::FlipHorizontal;
    // Puts the presenter's view back under the leaving view first, except for an animated flip,
    // where transition inserts it.
    if (!sheet && view_ && container && !(flip && animated)) {
        // Back under what leaves, where it was.
        const auto& siblings = container->subviews();
        // If the top view is not among the container's subviews, find gives end and the index
        // becomes the subview count.
        size_t index = size_t(std::find(siblings.begin(), siblings.end(), top->view_) - siblings.begin());
        // Out of the window it missed any turn of the screen; the covering view did not.
        if (presented_->view_) view_->setFrame(presented_->view_->frame());
        container->insertSubview(view_, index);
    }
    // Without a container there is nothing to animate, so finish runs on the next turn.
    if (!animated || !container) {
        later([finish] { finish(true); });
    } else if (flip) {
        View::transition(top->view_, view_, modalDuration, AnimationTransitionFlipFromRight, finish);
    } else if (top->transitionStyle_ == ModalTransitionStyle::CrossDissolve) {
        auto leaving = top->view_;
        View::animate(
            modalDuration, [leaving] { leaving->setAlpha(0); }, finish);
    } else {
        auto leaving = top->view_;
        // Slides down until its top reaches the container's bottom edge.
        const gfx::Rect gone =
            leaving->frame().offset(0, container->bounds().maxY() - leaving->frame().origin.y);
        View::animate(
            modalDuration, [leaving, gone] { leaving->setFrame(gone); }, finish);
    }
}

// Runs one queued request at a time, which sets the flag again, so requests run in the order they
// were queued.
void ViewController::finishModal() {
    modalBusy_ = false;
    if (modalWaiting_.empty()) return;
    auto next = modalWaiting_.front();
    modalWaiting_.erase(modalWaiting_.begin());
    next();
}

// Rotation -------------------------------------------------------------------

bool ViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const {
    // Tablets accept every orientation; other devices only portrait.
    if (Screen::main().idiom() == Idiom::Tablet) return true;
    return orientation == InterfaceOrientation::Portrait;
}

// Visits this controller, then its shown children, then the presented chain, each subtree in the
// same order.
void ViewController::forEachRotatingChild(const std::function<void(ViewController&)>& action) {
    action(*this);
    for (auto& child : childrenForAppearance()) child->forEachRotatingChild(action);
    if (presented_) presented_->forEachRotatingChild(action);
}

bool ViewController::rotateToInterfaceOrientation(InterfaceOrientation orientation, double duration) {
    if (!shouldAutorotateToInterfaceOrientation(orientation)) return false;
    const InterfaceOrientation old = interfaceOrientation();
    // Returns true without callbacks when the orientation is unchanged.
    if (old == orientation) return true;
    auto keep = weak_from_this().lock();
    // Each pass covers the whole tree before the next; the status bar turns between the will and
    // the willAnimate passes.
    forEachRotatingChild(
        [&](ViewController& c) { c.willRotateToInterfaceOrientation(orientation, duration); });
    Screen::main().setStatusBarOrientation(orientation);
    forEachRotatingChild(
        [&](ViewController& c) { c.willAnimateRotationToInterfaceOrientation(orientation, duration); });
    forEachRotatingChild([&](ViewController& c) { c.didRotateFromInterfaceOrientation(old); });
    return true;
}

// Window roots ---------------------------------------------------------------

void ViewController::setRootViewController(Window& window,
                                           const std::shared_ptr<ViewController>& controller) {
    // Windows are matched by identity; dead ones were pruned by windowRoots.
    auto& roots = windowRoots();
    auto it =
        std::find_if(roots.begin(), roots.end(), [&](auto& e) { return e.first.lock().get() == &window; });
    if (it != roots.end()) {
        auto old = it->second;
        roots.erase(it);
        // Setting the same controller again puts its entry back without appearance calls.
        if (old == controller) {
            roots.emplace_back(window.sharedSelf(), controller);
            return;
        }
        // The old root disappears without animation before its view leaves the window.
        old->beginAppearanceTransition(false, false);
        if (old->view_) old->view_->removeFromSuperview();
        old->endAppearanceTransition();
    }
    if (!controller) return;
    roots.emplace_back(window.sharedSelf(), controller);
    const auto& view = controller->view();
    // A window the size of the screen gives the view the application frame; any other gets the
    // window's bounds.
    const bool fullScreen = window.frame() == Screen::main().bounds();
    view->setFrame(fullScreen ? Screen::main().applicationFrame() : window.bounds());
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Appearance begins before the view is added and ends after, so the will and did hooks
    // surround the move into the window.
    controller->beginAppearanceTransition(true, false);
    window.addSubview(view);
    controller->endAppearanceTransition();
}

std::shared_ptr<ViewController> ViewController::rootViewController(const Window& window) {
    for (auto& [w, controller] : windowRoots()) {
        if (w.lock().get() == &window) return controller;
    }
    return nullptr;
}

}  // namespace kit
