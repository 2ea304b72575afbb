#pragma once
// A view controller: owns one view tree, made on first use (loadView, then
// viewDidLoad), and hears when it appears, disappears and lays out.
//
// Appearance callbacks come in pairs (will, then did) with the animated flag.
// Where one controller replaces another, the order is:
//   navigation and containment: old will-disappear, new will-appear,
//                               old did-disappear, new did-appear;
//   modal present and dismiss:  old will-disappear, new will-appear,
//                               new did-appear, old did-disappear.
// A parent passes its appearance on to the children whose views are inside
// its own (containers pass it to the child they show); a child whose view
// enters or leaves a window while its parent shows hears it as well.
//
// Controllers are owned by std::shared_ptr: a parent holds its children, a
// presenting controller its presented one; the way back is a plain pointer
// cleared on removal.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/NavigationItem.h"
#include "kit/Responder.h"
#include "kit/Screen.h"
#include "kit/TabBarItem.h"
#include "kit/View.h"

namespace kit {

class NavigationController;
class TabBarController;
class Window;

enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve };
// Full screen covers the presenter's view; a form sheet is a centred card
// over a dimmed presenter, which stays on screen.
enum class ModalPresentationStyle { FullScreen, FormSheet };

class ViewController : public Responder,
                       public std::enable_shared_from_this<ViewController>,
                       private ViewObserver {
  public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The view, loaded on first use.
    const std::shared_ptr<View>& view();
    // The view, loaded (the first time) at `frame`, the place a container
    // shows it: a screen that lays itself out as it loads does so at the
    // size it shows at, a popover's card or a pane, not the screen's.
    const std::shared_ptr<View>& viewSizedTo(const gfx::Rect& frame);
    // Every screen alive whose view has loaded, in the order they loaded,
    // whether a window shows it or its owner keeps it out of sight (a tab
    // not shown, a pane's screen left for another): what is kept of a
    // screen is only a weak reference, so the list keeps nothing alive.
    static std::vector<std::shared_ptr<ViewController>> liveScreens();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);

    // Makes the view; the default is a plain view the size of the application frame.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}

    Appearance appearance() const { return appearance_; }
    // For containers that move children's views themselves: runs the will
    // callback now and the did callback at the end; nothing when the
    // controller is already on that side.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    const std::string& title() const { return title_; }
    virtual void setTitle(std::string title);
    // Made on first use with the title.
    const std::shared_ptr<TabBarItem>& tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }
    const std::shared_ptr<NavigationItem>& navigationItem();
    bool hidesBottomBarWhenPushed() const { return hidesBottomBar_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBar_ = hides; }

    // Containment.
    ViewController* parentViewController() const { return parent_; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // Tells the child willMoveToParentViewController(this); the parent tells
    // didMove once the child's view is in place.
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    // Tells didMoveToParentViewController(nullptr); the caller tells willMove first.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) {}
    virtual void didMoveToParentViewController(ViewController* parent) {}
    // Puts `to`'s view in place of `from`'s (both children of this one) with
    // the transition of `options`, over `duration`; appearance callbacks on
    // both; `animations` runs as a block animation alongside.
    void transitionFromViewController(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, double duration,
                                      unsigned options, const std::function<void()>& animations,
                                      std::function<void(bool finished)> completion);
    // The nearest ancestor of that kind.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // Modal presentation. The controller that really presents is the root
    // of this one's parents; a request while it already presents is logged
    // and dropped. A request while another presentation or dismissal runs
    // waits for it.
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller (or its root) presents, with all that
    // presents in turn; on a presented controller, dismisses that one. A
    // controller that presents nothing and was not presented changes
    // nothing; the completion still runs at the next turn.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    ViewController* presentingViewController() const;
    // True while a running dismissal takes this controller away: it is
    // still presented but about to go, with whatever it presents.
    bool isBeingDismissed() const { return presentationRoot().beingDismissed_; }
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { transitionStyle_ = style; }
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    static constexpr double modalDuration = 0.3;

    // Rotation: the default allows portrait only on a phone and every
    // orientation on a tablet.
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const;
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation orientation, double duration) {}
    virtual void willAnimateRotationToInterfaceOrientation(InterfaceOrientation orientation,
                                                           double duration) {}
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation from) {}
    InterfaceOrientation interfaceOrientation() const { return Screen::main().statusBarOrientation(); }
    // Turns the screen to `orientation` when this controller allows it,
    // telling it and the children it shows around the turn.
    bool rotateToInterfaceOrientation(InterfaceOrientation orientation, double duration = 0.3);

    // The window's root controller: its view fills the application frame.
    static void setRootViewController(Window& window, const std::shared_ptr<ViewController>& controller);
    static std::shared_ptr<ViewController> rootViewController(const Window& window);

    Responder* nextResponder() const override;

  protected:
    // The children that hear this one's appearance; the default is those
    // whose views are inside this one's view.
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const;

  private:
    void willLayoutSubviews(View& view) override;
    void didLayoutSubviews(View& view) override;
    void didMoveToWindow(View& view) override;
    void forEachRotatingChild(const std::function<void(ViewController&)>& action);
    ViewController& presentationRoot();
    void present(const std::shared_ptr<ViewController>& controller, bool animated,
                 std::function<void()> completion);
    void dismissPresented(bool animated, std::function<void()> completion);
    void finishModal();
    const ViewController& presentationRoot() const;

    std::shared_ptr<View> view_;
    bool loadingView_ = false;
    // Where a container asked the view to load (viewSizedTo).
    std::optional<gfx::Rect> loadFrame_;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    std::string title_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    std::shared_ptr<NavigationItem> navigationItem_;
    bool hidesBottomBar_ = false;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    std::shared_ptr<View> dimmingView_;
    // A presentation or dismissal from this controller is running; later
    // requests wait in order.
    bool modalBusy_ = false;
    bool beingDismissed_ = false;
    std::vector<std::function<void()>> modalWaiting_;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
};

}  // namespace kit
