#pragma once
// A main screen lying over up to two menus, one on each side. Showing a menu
// slides the main screen aside to uncover it; a tap on the strip of the main
// screen still visible, or a call, slides it back.
//
// It also keeps the application's tab bar in step: the bar slides with the
// main screen, takes no touches while a menu is open, and the tab bar
// controller's content view is stretched over the whole screen so that the
// bar's old place shows the menu beneath.
//
// The main screen and the menus are child controllers; the host keeps the
// tab bar (mainTabBar) and the controller of the tab (mainVC) alive.

#include <cstdint>
#include <memory>

#include "gfx/Geometry.h"
#include "kit/GestureRecognizer.h"
#include "kit/ViewController.h"

namespace kit {
class BarButtonItem;
class NavigationController;
class PanGestureRecognizer;
class TabBar;
class TapGestureRecognizer;
}  // namespace kit

class SideMenuController;

class SideMenuControllerDelegate {
  public:
    virtual ~SideMenuControllerDelegate() = default;
    // Just before `controller`, one of the menus, slides into view.
    virtual void menuController(SideMenuController& menu, kit::ViewController& controller) = 0;
};

class SideMenuController : public kit::ViewController, public kit::GestureRecognizerDelegate {
  public:
    enum class PanDirection { Left = 0, Right = 1 };

    // Points, for the 320-point-wide phone screen.
    static constexpr double menuWidth = 320;
    // The left menu leaves this much of its right side covered.
    static constexpr double leftMenuCovered = 100;
    static constexpr double rightOpenX = -255;
    // Width of the main screen that a pan's settle animation leaves covering a menu.
    static constexpr double panCoveredWidth = 220;
    static constexpr double slideDuration = 0.3;
    // A pan starting faster to the right than this is left to other gestures.
    static constexpr double panStartLimit = 600;
    // A release faster than this overshoots and bounces back.
    static constexpr double bounceSpeed = 800;
    static constexpr double bounceOvershoot = 10;
    static constexpr double shadowOpacityShown = 0.8;
    static constexpr const char* menuIconName = "nav_menu_icon.png";

    SideMenuController() = default;
    explicit SideMenuController(std::shared_ptr<kit::ViewController> root);
    ~SideMenuController() override;

    const std::shared_ptr<kit::ViewController>& rootViewController() const { return root_; }
    // Replaces the main screen (none only removes the old one) and puts the
    // menu buttons into its first screen.
    void setRootViewController(std::shared_ptr<kit::ViewController> controller);
    const std::shared_ptr<kit::ViewController>& leftViewController() const { return left_; }
    void setLeftViewController(std::shared_ptr<kit::ViewController> controller);
    const std::shared_ptr<kit::ViewController>& rightViewController() const { return right_; }
    void setRightViewController(std::shared_ptr<kit::ViewController> controller);

    std::shared_ptr<SideMenuControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SideMenuControllerDelegate> delegate);
    bool respondsToWillShowViewController() const { return respondsToWillShow_; }

    // Made when the view loads.
    const std::shared_ptr<kit::TapGestureRecognizer>& tap() const { return tap_; }
    const std::shared_ptr<kit::PanGestureRecognizer>& pan() const { return pan_; }

    std::shared_ptr<kit::TabBar> mainTabBar() const { return mainTabBar_.lock(); }
    void setMainTabBar(kit::TabBar* bar);
    std::shared_ptr<kit::ViewController> mainVC() const { return mainVC_.lock(); }
    void setMainVC(std::weak_ptr<kit::ViewController> controller) { mainVC_ = std::move(controller); }

    gfx::Point panVelocity() const { return panVelocity_; }
    PanDirection panDirection() const { return panDirection_; }
    bool showingLeftView() const { return showingLeft_; }
    bool showingRightView() const { return showingRight_; }
    bool canShowLeft() const { return left_ != nullptr; }
    bool canShowRight() const { return right_ != nullptr; }

    // Opening a menu closes the other one; an absent menu opens nothing and
    // leaves the tab bar as it is.
    void showLeftController(bool animated);
    void showRightController(bool animated);
    // Menu button actions: animated.
    void showLeft(kit::BarButtonItem& sender);
    void showRight(kit::BarButtonItem& sender);
    // Slides the main screen back and gives the tab bar its touches again.
    void showRootController(bool animated);
    // Puts the tab bar at the main screen's x again.
    void changeTabbarFrame();
    // Replaces the main screen; with the left menu open the old one slides
    // out to the right first and the new one slides in from there.
    void setRootController(std::shared_ptr<kit::ViewController> controller, bool animated);
    // Pushes onto the main screen's navigation controller (or that of its
    // selected tab). With the right menu open the whole container slides
    // away to the left to uncover the pushed screen.
    void pushViewController(const std::shared_ptr<kit::ViewController>& controller, bool animated);
    void resetNavButtons();
    void showShadow(bool show);

    // Gesture actions.
    void tap(kit::TapGestureRecognizer& recognizer);
    void pan(kit::PanGestureRecognizer& recognizer);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation orientation) const override;
    void willRotateToInterfaceOrientation(kit::InterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(kit::InterfaceOrientation from) override;

    bool gestureRecognizerShouldBegin(kit::GestureRecognizer& recognizer) override;
    bool shouldRecognizeSimultaneously(kit::GestureRecognizer& recognizer,
                                       kit::GestureRecognizer& other) override;

  private:
    enum class Side { Left, Right };
    enum class Target { Left, Right, Root };

    std::shared_ptr<SideMenuController> self();
    void installRootView();
    void replaceMenu(Side side, std::shared_ptr<kit::ViewController> controller);
    void showMenu(Side side, bool animated);
    // Frames the menu's view and puts it under everything else in the view.
    void insertMenuView(Side side);
    void removeMenuView(Side side);
    // Moves the main screen and the tab bar to `x`, animated or at once; the
    // completion runs on the run loop either way.
    void slideRoot(double x, bool animated, std::function<void(bool)> completion);
    void setRootX(double x);
    void setTabBarX(double x);
    // The tab bar of the host's tab bar controller and its content view.
    void setTabBarTouchable(bool touchable);
    void settlePan(kit::PanGestureRecognizer& recognizer);
    kit::NavigationController* rootNavigationController() const;

    std::shared_ptr<kit::ViewController> root_;
    std::shared_ptr<kit::ViewController> left_;
    std::shared_ptr<kit::ViewController> right_;
    std::weak_ptr<SideMenuControllerDelegate> delegate_;
    bool respondsToWillShow_ = false;
    std::shared_ptr<kit::TapGestureRecognizer> tap_;
    std::shared_ptr<kit::PanGestureRecognizer> pan_;
    std::weak_ptr<kit::TabBar> mainTabBar_;
    std::weak_ptr<kit::ViewController> mainVC_;
    gfx::Point panVelocity_;
    PanDirection panDirection_ = PanDirection::Left;
    bool showingLeft_ = false;
    bool showingRight_ = false;
    // Counts slides; a completion whose slide was overtaken by a later one
    // leaves the newer state alone.
    std::uint64_t slide_ = 0;
};
