/*
 * Tests a container that slides a main screen aside to reveal a left or right menu, hosted in the
 * second tab of a tab bar controller with a navigation controller as its main screen. SetUp builds
 * that hierarchy, and each test drives the container by direct calls, taps through the headless
 * host, or raw touch sequences sent to the shared event dispatcher while the test clock advances.
 * The checks read the main screen's model frame and its presentation state, the tab bar's x, the
 * shadow, the tap recognizer, which menu view sits in the container, and the calls recorded by a
 * delegate. Time only moves through advance, and settle must follow for finished slides to take
 * effect. With the left menu open the main screen rests at x 220, and with the right menu open at
 * x -255.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "WindowTest.h"
#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "kit/EventDispatcher.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/PanGestureRecognizer.h"
#include "kit/TabBarController.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/Window.h"
#include "ui/SideMenuController.h"

namespace side_menu_controller_test {

namespace {

// Returns a copy of rect with only its x changed, for comparing frames that differ only by the
// slide offset.
gfx::Rect withXFrame(gfx::Rect rect, double x) {
    rect.origin.x = x;
    return rect;
}

// A screen filled with one colour, a caption and a button that counts taps.
class Screen : public kit::ViewController {
  public:
    // `left`: where the content starts, so that it shows beside the main screen.
    Screen(std::string caption, gfx::Color colour, double left = 20)
        : caption_(std::move(caption)), colour_(colour), left_(left) {}

    // Builds the caption and a button at left_ on the screen's own background colour.
    void viewDidLoad() override {
        view()->setBackgroundColor(colour_);
        auto label = std::make_shared<kit::Label>(gfx::Rect{left_, 120, 180, 30});
        label->setText(caption_);
        view()->addSubview(label);
        button = std::make_shared<kit::Button>(gfx::Rect{left_, 200, 140, 60});
        button->setTitle(caption_ + " button");
        // Each touch-up-inside on the button adds one to taps, so tests can tell which screen a
        // tap reached.
        button->addAction([this](kit::Control&) { ++taps; }, kit::ControlEventTouchUpInside);
        view()->addSubview(button);
    }
    // The appearance counters let tests check that a menu hears willAppear and willDisappear once
    // per open and close.
    void viewWillAppear(bool) override { ++willAppear; }
    void viewWillDisappear(bool) override { ++willDisappear; }
    // Rotation callbacks append "will" and "did" in the order they arrive.
    void willRotateToInterfaceOrientation(kit::InterfaceOrientation, double) override {
        rotations.push_back("will");
    }
    void didRotateFromInterfaceOrientation(kit::InterfaceOrientation) override { rotations.push_back("did"); }
    // Rotation is refused unless a test sets turns.
    bool shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation) const override { return turns; }

    std::shared_ptr<kit::Button> button;
    int taps = 0;
    int willAppear = 0;
    int willDisappear = 0;
    bool turns = false;
    std::vector<std::string> rotations;

  private:
    std::string caption_;
    gfx::Color colour_;
    // The right menu passes 120: with the main screen 255 points to the left, its right edge is at
    // 320 − 255 = 65, so content placed at x 120 stays visible.
    double left_;
};

// Records each menu it is told about and what the container showed then.
class MenuWatcher : public SideMenuControllerDelegate {
  public:
    // One delegate call: the menu it named, whether that menu's view was already a child of the
    // container, and whether either showing flag was already set.
    struct Call {
        kit::ViewController* menu;
        bool menuViewInContainer;
        bool flagSet;
    };
    std::vector<Call> calls;
    void menuController(SideMenuController& container, kit::ViewController& controller) override {
        // Evaluates to false when the menu's view is not loaded yet.
        const bool inContainer =
            controller.isViewLoaded() && controller.view()->superview() == container.view().get();
        calls.push_back(
            {&controller, inContainer, container.showingLeftView() || container.showingRightView()});
    }
};

class SideMenuControllerTest : public testing_support::WindowTest {
  protected:
    // The base SetUp runs first for window_ and host_. The container is then added as a child of
    // the tab host: added as child, view framed and inserted, then didMoveToParentViewController.
    // The tab bar is handed over last, and the window's root is set only after all of that.
    void SetUp() override {
        WindowTest::SetUp();

        // A tab bar controller whose second tab hosts the container.
        tabs_ = std::make_shared<kit::TabBarController>();
        shop_ = std::make_shared<Screen>("Shop", gfx::Color::white());
        shop_->setTitle("Shop");
        tabHost_ = std::make_shared<kit::ViewController>();
        tabHost_->setTitle("Forum");
        tabs_->setViewControllers({shop_, tabHost_});
        // Index 1 selects the tab whose view holds the container, so the container is on screen.
        tabs_->setSelectedIndex(1);

        home_ = std::make_shared<Screen>("Home", gfx::Color::rgb255(244, 244, 244));
        home_->setTitle("Home");
        rootNav_ = std::make_shared<kit::NavigationController>(home_);
        left_ = std::make_shared<Screen>("Left menu", gfx::Color::rgb255(59, 110, 165));
        right_ = std::make_shared<Screen>("Right menu", gfx::Color::rgb255(232, 88, 79), 120);
        watcher_ = std::make_shared<MenuWatcher>();

        menu_ = std::make_shared<SideMenuController>(rootNav_);
        menu_->setMainVC(tabHost_);
        menu_->setLeftViewController(left_);
        menu_->setRightViewController(right_);
        menu_->setDelegate(watcher_);
        tabHost_->addChildViewController(menu_);
        menu_->view()->setFrame(tabHost_->view()->bounds());
        // The container keeps filling the tab host's view if that view is resized.
        menu_->view()->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
        tabHost_->view()->addSubview(menu_->view());
        menu_->didMoveToParentViewController(tabHost_.get());
        // The container moves this bar along with the main screen and turns its touches off while
        // a menu is open.
        menu_->setMainTabBar(&tabs_->tabBar());

        kit::ViewController::setRootViewController(*window_, tabs_);
        host_->settle();
    }
    void TearDown() override {
        // The controllers are released before the base teardown runs.
        tabs_.reset();
        menu_.reset();
        WindowTest::TearDown();
    }

    kit::View& rootView() { return *rootNav_->view(); }
    // Model x: where the main screen will rest. Mid-animation this can differ from what is drawn.
    double rootX() { return rootView().frame().origin.x; }
    // Drawn left edge from the presentation state: with centre 380 and width 320, 380 − 160 = 220.
    double shownRootX() {
        const auto state = rootView().presentationState();
        return state.center.x - state.bounds.size.width / 2;
    }
    double tabBarX() { return tabs_->tabBar().frame().origin.x; }
    // True only while the screen's view is loaded and is a direct child of the container's view.
    bool inContainer(Screen& screen) {
        return screen.isViewLoaded() && screen.view()->superview() == menu_->view().get();
    }
    // A screen point on the strip of the main screen that stays visible with the left menu open.
    gfx::Point stripPoint() { return host::HeadlessHost::screenPoint(*menu_->view(), {270, 300}); }

    // Opens one side with animation and lets the whole slide finish, so the strip's tap recognizer
    // is live afterwards.
    void open(bool left) {
        left ? menu_->showLeftController(true) : menu_->showRightController(true);
        advance(SideMenuController::slideDuration);
        host_->settle();
    }

    // dx is the step in points; seconds is the clock time that passes before the step.
    struct Move {
        double dx;
        double seconds;
    };
    // One finger from `from` (container points), moving by each step in turn.
    void panFrom(gfx::Point from, const std::vector<Move>& moves, double dy = 0) {
        auto& events = kit::EventDispatcher::shared();
        // Each pan gets a fresh touch id (901, 902, …), so no touch is mixed up with an earlier
        // one.
        const int id = 900 + ++touches_;
        // Touches are sent in screen points, so the container point is converted first.
        gfx::Point at = host::HeadlessHost::screenPoint(*menu_->view(), from);
        events.touchesBegan({{id, at}});
        // Settling after the touch begins lets a recognizer see the first touch before any moves
        // arrive.
        host_->settle();
        for (const auto& move : moves) {
            advance(move.seconds);
            at = at + gfx::Point{move.dx, dy};
            events.touchesMoved({{id, at}});
        }
        events.touchesEnded({{id, at}});
        host_->settle();
    }
    // Each step takes 0.05 s: 12 points per step is 240 points per second.
    static std::vector<Move> slow(double dx, int steps = 6) { return std::vector<Move>(steps, {dx, 0.05}); }

    std::shared_ptr<kit::TabBarController> tabs_;
    std::shared_ptr<Screen> shop_;
    std::shared_ptr<kit::ViewController> tabHost_;
    std::shared_ptr<Screen> home_;
    std::shared_ptr<kit::NavigationController> rootNav_;
    std::shared_ptr<Screen> left_;
    std::shared_ptr<Screen> right_;
    std::shared_ptr<MenuWatcher> watcher_;
    std::shared_ptr<SideMenuController> menu_;
    int touches_ = 0;
};

TEST_F(SideMenuControllerTest, ShowingAndHidingByCallSlidesTheMainScreenAndTheTabBar) {
    // Both passes share one fixture, so counts are read before each pass and compared as
    // differences.
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "at once");
        const size_t toldBefore = watcher_->calls.size();
        const int appearedBefore = left_->willAppear;

        menu_->showLeftController(animated);
        EXPECT_TRUE(menu_->showingLeftView());
        EXPECT_FALSE(tabs_->tabBar().isUserInteractionEnabled());
        // Over the bar's place, within the tab bar controller's area (under the status bar).
        const auto area = tabs_->view()->bounds();
        // The content view spans the whole area, including where the bar sits, so the sliding main
        // screen also covers the bar's place.
        EXPECT_EQ(tabs_->contentView().frame(), (gfx::Rect{0, 0, area.size.width, area.size.height}));
        EXPECT_LT(area.size.height, 568);
        EXPECT_EQ(left_->view()->frame(), (gfx::Rect{0, 0, 320, menu_->view()->bounds().size.height}));
        // The menu is inserted as the first subview, beneath the main screen.
        EXPECT_EQ(menu_->view()->subviews().front(), left_->view());
        EXPECT_EQ(rootX(), 220);
        EXPECT_EQ(tabBarX(), 220);
        EXPECT_EQ(rootView().shadowOpacity(), 0.8);
        EXPECT_EQ(left_->willAppear, appearedBefore + 1);
        // The strip answers taps only once the menu is fully open.
        EXPECT_FALSE(menu_->tap()->isEnabled());
        if (animated) {
            // When animated, the drawn edge is still short of 220 while the model already says
            // 220.
            EXPECT_LT(shownRootX(), 220);
        }
        advance(SideMenuController::slideDuration);
        host_->settle();
        EXPECT_EQ(shownRootX(), 220);
        EXPECT_TRUE(menu_->tap()->isEnabled());

        ASSERT_EQ(watcher_->calls.size(), toldBefore + 1);
        EXPECT_EQ(watcher_->calls.back().menu, left_.get());
        // The delegate hears about the menu before its view is inserted and before the showing
        // flag is set.
        EXPECT_FALSE(watcher_->calls.back().menuViewInContainer);
        EXPECT_FALSE(watcher_->calls.back().flagSet);

        // Opening the other side closes this one at once.
        menu_->showRightController(animated);
        // Switching sides removes the left menu right away, then places the right menu at x 0 with
        // the main screen at −255.
        EXPECT_FALSE(menu_->showingLeftView());
        EXPECT_FALSE(inContainer(*left_));
        EXPECT_TRUE(menu_->showingRightView());
        EXPECT_EQ(right_->view()->frame().origin.x, 0);
        EXPECT_EQ(rootX(), -255);
        EXPECT_EQ(tabBarX(), -255);
        EXPECT_EQ(watcher_->calls.back().menu, right_.get());
        advance(SideMenuController::slideDuration);
        host_->settle();

        menu_->showRootController(animated);
        // Closing gives the tab bar its touches back and disables the strip tap at once, even
        // though the slide has only begun.
        EXPECT_TRUE(tabs_->tabBar().isUserInteractionEnabled());
        EXPECT_FALSE(menu_->tap()->isEnabled());
        EXPECT_TRUE(rootView().isUserInteractionEnabled());
        EXPECT_EQ(rootX(), 0);
        EXPECT_EQ(tabBarX(), 0);
        // The menu stays beneath until the main screen has slid back over it.
        EXPECT_TRUE(menu_->showingRightView());
        EXPECT_TRUE(inContainer(*right_));
        advance(SideMenuController::slideDuration);
        host_->settle();
        EXPECT_FALSE(menu_->showingRightView());
        EXPECT_FALSE(inContainer(*right_));
        EXPECT_EQ(rootView().shadowOpacity(), 0);
        // After the close, only the main screen's view is left in the container.
        EXPECT_EQ(menu_->view()->subviews().size(), 1u);
    }
}

TEST_F(SideMenuControllerTest, ATapOnTheVisibleStripClosesTheMenuAndNowhereElse) {
    // Closed: the tap belongs to the main screen.
    ASSERT_TRUE(host_->tap(*home_->button));
    // While closed, the home button gets the tap directly.
    EXPECT_EQ(home_->taps, 1);

    open(true);
    // The main screen takes no touches while it is aside, and the menu keeps its own.
    ASSERT_TRUE(host_->tap(*left_->button));
    EXPECT_EQ(left_->taps, 1);
    // This point lies left of x 220, on the open menu and not on the strip, so the menu stays
    // open.
    ASSERT_TRUE(host_->tapAt(host::HeadlessHost::screenPoint(*menu_->view(), {100, 400})));
    EXPECT_EQ(rootX(), 220);
    EXPECT_TRUE(menu_->tap()->isEnabled());

    // (270, 300) lies inside the visible strip between 220 and 320.
    ASSERT_TRUE(host_->tapAt(stripPoint()));
    EXPECT_FALSE(menu_->tap()->isEnabled());
    EXPECT_EQ(rootX(), 0);
    advance(SideMenuController::slideDuration);
    host_->settle();
    EXPECT_FALSE(menu_->showingLeftView());
    EXPECT_FALSE(inContainer(*left_));
    // The count is unchanged after the strip tap closed the menu. The next tap reaches the button
    // again.
    EXPECT_EQ(home_->taps, 1);
    EXPECT_TRUE(host_->tap(*home_->button));
    EXPECT_EQ(home_->taps, 2);
}

TEST_F(SideMenuControllerTest, TheTabBarFollowsTheMainScreenAndIgnoresTouchesWhileAMenuIsOpen) {
    open(true);
    auto* shopTab = tabs_->tabBar().buttonForItem(shop_->tabBarItem().get());
    ASSERT_TRUE(shopTab);
    // The bar's touches are off while a menu is open, so the tab tap fails and the selection stays
    // on 1.
    EXPECT_FALSE(host_->tap(*shopTab));
    EXPECT_EQ(tabs_->selectedIndex(), 1);

    // The host puts the bar back in step after moving it itself.
    tabs_->tabBar().setFrame(withXFrame(tabs_->tabBar().frame(), 0));
    // changeTabbarFrame moves the bar back to the main screen's offset: 0 becomes 220.
    menu_->changeTabbarFrame();
    EXPECT_EQ(tabBarX(), 220);

    menu_->showRootController(false);
    host_->settle();
    EXPECT_EQ(tabBarX(), 0);
    // Once closed, the bar takes taps again and switching to the first tab works.
    EXPECT_TRUE(host_->tap(*shopTab));
    EXPECT_EQ(tabs_->selectedIndex(), 0);
}

TEST_F(SideMenuControllerTest, MenuButtonsGoIntoTheFirstScreenAndAbsentMenusCannotBeOpened) {
    // The container put a left and a right bar button into the first screen's navigation item. The
    // right one opens the right menu.
    auto& bar = rootNav_->navigationBar();
    ASSERT_TRUE(bar.leftButton());
    ASSERT_TRUE(bar.rightButton());
    ASSERT_TRUE(host_->tap(*bar.rightButton()));
    EXPECT_TRUE(menu_->showingRightView());
    menu_->showRootController(false);
    host_->settle();

    // Removing the left menu also removes its bar button, and canShowLeft turns false.
    menu_->setLeftViewController(nullptr);
    EXPECT_FALSE(menu_->canShowLeft());
    EXPECT_FALSE(home_->navigationItem()->leftBarButtonItem());
    EXPECT_FALSE(rootNav_->navigationBar().leftButton());
    EXPECT_TRUE(rootNav_->navigationBar().rightButton());

    const size_t told = watcher_->calls.size();
    menu_->showLeftController(true);
    host_->settle();
    EXPECT_FALSE(menu_->showingLeftView());
    EXPECT_EQ(rootX(), 0);
    EXPECT_EQ(rootView().shadowOpacity(), 0);
    // A refused open neither calls the delegate nor takes touches from the tab bar.
    EXPECT_EQ(watcher_->calls.size(), told);
    // The tab bar keeps its touches: nothing would ever give them back.
    EXPECT_TRUE(tabs_->tabBar().isUserInteractionEnabled());

    // A pan towards the missing side settles back on the main screen.
    panFrom({100, 300}, slow(12));
    advance(1);
    host_->settle();
    EXPECT_FALSE(menu_->showingLeftView());
    EXPECT_EQ(rootX(), 0);
    EXPECT_TRUE(menu_->view()->isUserInteractionEnabled());

    // Without a main screen nothing breaks either.
    menu_->setRootViewController(nullptr);
    EXPECT_FALSE(rootNav_->view()->superview());
    menu_->showRightController(true);
    panFrom({100, 300}, slow(-12));
    advance(1);
    host_->settle();
    menu_->showRootController(true);
    advance(1);
    host_->settle();
    EXPECT_FALSE(menu_->showingRightView());
    EXPECT_TRUE(menu_->view()->isUserInteractionEnabled());
}

TEST_F(SideMenuControllerTest, APanSettlesWhereItsDirectionAndTheOpenMenuSay) {
    const double w = 320;
    struct Case {
        const char* name;
        int opened;  // 0 none, 1 left, 2 right
        std::vector<Move> moves;
        bool endsLeft;
        bool endsRight;
        double settledX;
        double settleSeconds;
    };
    auto fastRight = slow(12, 4);
    // Last step: 60 points in 0.02 s, which is 3000 points per second at release.
    fastRight.push_back({60, 0.02});  // 3000 points per second at release
    auto fastLeft = slow(-12, 4);
    fastLeft.push_back({-60, 0.02});
    auto reversed = slow(12, 4);
    reversed.push_back({-12, 0.05});
    // A fast release adds a bounce: 220 points at 3000 points per second take about 0.073 s, plus
    // 0.3 s to rest, about 0.373 s. Slow releases settle in 0.3 s.
    const double bounceSeconds = 220.0 / 3000 + 0.3;
    const Case cases[] = {
        {"closed, right", 0, slow(12), false, false, 0, 0.3},
        {"left open, right", 1, slow(12), true, false, 220, 0.3},
        {"left open, right and fast", 1, fastRight, true, false, 220, bounceSeconds},
        {"left open, right then back", 1, reversed, false, false, 0, 0.3},
        {"left open, left", 1, slow(-12), false, false, 0, 0.3},
        {"right open, left", 2, slow(-12), false, true, -255, 0.3},
        {"right open, left and fast", 2, fastLeft, false, true, -255, bounceSeconds},
        {"right open, right", 2, slow(12), false, false, 0, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.opened) open(c.opened == 1);
        // The pan starts on the visible strip: x 30 lies inside −255…65 when the right menu is
        // open, and x 260 lies inside 220…320 otherwise.
        const gfx::Point from = c.opened == 2 ? gfx::Point{30, 300} : gfx::Point{260, 300};
        panFrom(from, c.moves);

        // At release the main screen and the bar jump home and the layer animates.
        EXPECT_EQ(rootX(), 0);
        EXPECT_EQ(tabBarX(), 0);
        // The container ignores touches until the settle animation ends.
        EXPECT_FALSE(menu_->view()->isUserInteractionEnabled());
        EXPECT_EQ(rootView().shadowOpacity(), 0.8);
        auto settle =
            std::dynamic_pointer_cast<kit::KeyframeAnimation>(rootView().animationForKey("position"));
        ASSERT_TRUE(settle);
        EXPECT_NEAR(settle->duration(), c.settleSeconds, 1e-9);
        // End centre = width / 2 + offset. Left gives 160 + 220 = 380. Right gives −(160 − 100) =
        // −60, a left edge of −220. Closed gives 160.
        const double endCentre = std::get<gfx::Point>(settle->values().back()).x;
        const double expectedEnd = c.endsLeft ? w / 2 + 220 : c.endsRight ? -(w / 2 - 100) : w / 2;
        EXPECT_DOUBLE_EQ(endCentre, expectedEnd);
        // A bouncing settle has an extra overshoot keyframe, so it has three values instead of
        // two.
        EXPECT_EQ(settle->values().size(), c.settleSeconds > 0.3 ? 3u : 2u);

        // Just before the settle ends, touches are still off. Another 0.02 s crosses the end and
        // turns them back on.
        advance(c.settleSeconds - 0.01);
        host_->settle();
        EXPECT_FALSE(menu_->view()->isUserInteractionEnabled());
        advance(0.02);
        host_->settle();
        EXPECT_TRUE(menu_->view()->isUserInteractionEnabled());
        EXPECT_FALSE(rootView().animationForKey("position") == settle);
        // Closing slides on with its own animation.
        advance(SideMenuController::slideDuration);
        host_->settle();
        EXPECT_EQ(rootX(), c.settledX);
        EXPECT_EQ(shownRootX(), c.settledX);
        EXPECT_EQ(tabBarX(), c.settledX);
        EXPECT_EQ(menu_->showingLeftView(), c.endsLeft);
        EXPECT_EQ(menu_->showingRightView(), c.endsRight);
        EXPECT_EQ(inContainer(*left_), c.endsLeft);
        EXPECT_EQ(inContainer(*right_), c.endsRight);
        EXPECT_EQ(menu_->tap()->isEnabled(), c.endsLeft || c.endsRight);
        EXPECT_EQ(tabs_->tabBar().isUserInteractionEnabled(), !(c.endsLeft || c.endsRight));
        EXPECT_EQ(rootView().shadowOpacity(), c.endsLeft || c.endsRight ? 0.8 : 0);

        // Closing at once, plus a short tick, resets the fixture for the next case.
        menu_->showRootController(false);
        advance(0.01);
        host_->settle();
    }
}

TEST_F(SideMenuControllerTest, ABouncingSettleOvershootsBeforeItRests) {
    open(false);
    auto fastLeft = slow(-12, 4);
    fastLeft.push_back({-60, 0.02});
    panFrom({30, 300}, fastLeft);
    auto settle = std::dynamic_pointer_cast<kit::KeyframeAnimation>(rootView().animationForKey("position"));
    ASSERT_TRUE(settle);
    const double duration = settle->duration();
    ASSERT_EQ(settle->keyTimes().size(), 3u);
    // The middle key time marks where the fast part ends and the 0.3 s rest begins. With duration
    // about 0.373 s, that is about 0.196.
    EXPECT_DOUBLE_EQ(settle->keyTimes()[1], 1 - 0.3 / duration);
    advance(duration * settle->keyTimes()[1]);
    // At that moment the main screen has overshot 10 points past −220, to −230.
    EXPECT_NEAR(shownRootX(), -230, 1e-6);
    // The pan's own end leaves the main screen at -220; the menu's open place is -255.
    advance(duration * (1 - settle->keyTimes()[1]) - 0.001);
    EXPECT_NEAR(shownRootX(), -220, 0.5);
    advance(0.01);
    host_->settle();
    EXPECT_EQ(rootX(), -255);
    EXPECT_TRUE(menu_->showingRightView());
}

TEST_F(SideMenuControllerTest, OnlyASlowHorizontalPanBegins) {
    open(true);
    // Fast to the right from the first move, and mostly vertical.
    panFrom({260, 300}, {{40, 0.02}, {40, 0.02}, {40, 0.02}});
    // Each step moves 4 points sideways and 30 down, so the pan is mostly vertical.
    panFrom({260, 300}, slow(4), 30);
    // The checks repeat under both labels, so a failure is tied to both refused pans.
    for (const auto* what : {"fast", "vertical"}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(rootX(), 220);
        EXPECT_FALSE(rootView().animationForKey("position"));
        EXPECT_TRUE(menu_->view()->isUserInteractionEnabled());
    }
    // The pan's state follows what it saw: a slow pan to the right.
    panFrom({260, 300}, slow(12));
    // Direction and velocity come from the slow rightward pan just sent.
    EXPECT_EQ(menu_->panDirection(), SideMenuController::PanDirection::Right);
    EXPECT_GT(menu_->panVelocity().x, 0);
}

TEST_F(SideMenuControllerTest, AnOvertakenSlideLeavesTheLaterStateWhole) {
    // Closing before the menu has finished opening: the strip never wakes.
    menu_->showLeftController(true);
    // Only 0.1 s of the open slide has passed before the close begins, so the open never completes
    // and never enables the strip tap.
    advance(0.1);
    menu_->showRootController(true);
    advance(1);
    host_->settle();
    EXPECT_FALSE(menu_->tap()->isEnabled());
    EXPECT_FALSE(menu_->showingLeftView());
    EXPECT_FALSE(inContainer(*left_));

    // Opening again while it closes: the menu stays beneath the main screen.
    open(true);
    // A close is interrupted by a reopen. The later open must keep the menu inside and restore the
    // offset, shadow and strip tap.
    menu_->showRootController(true);
    advance(0.1);
    menu_->showLeftController(true);
    advance(1);
    host_->settle();
    EXPECT_TRUE(menu_->showingLeftView());
    EXPECT_TRUE(inContainer(*left_));
    EXPECT_EQ(rootX(), 220);
    EXPECT_EQ(rootView().shadowOpacity(), 0.8);
    EXPECT_TRUE(menu_->tap()->isEnabled());
}

TEST_F(SideMenuControllerTest, BothMenusHearTheirAppearance) {
    // Each menu is opened and closed once on its own, so each counter must read 1.
    for (auto* screen : {left_.get(), right_.get()}) {
        SCOPED_TRACE(screen->title());
        open(screen == left_.get());
        EXPECT_EQ(screen->willAppear, 1);
        menu_->showRootController(true);
        advance(SideMenuController::slideDuration);
        host_->settle();
        EXPECT_EQ(screen->willDisappear, 1);
    }
}

TEST_F(SideMenuControllerTest, PushingWithTheRightMenuOpenSlidesTheContainerAway) {
    auto pushed = std::make_shared<Screen>("Pushed", gfx::Color::white());
    open(false);
    // Pushing with the right menu open sets the main screen at 320, shifts the container by −320
    // and adds an image view on top. The shift and the image view are gone once the slide ends.
    menu_->pushViewController(pushed, true);
    EXPECT_EQ(rootNav_->topViewController(), pushed);
    EXPECT_EQ(rootX(), 320);
    EXPECT_EQ(menu_->view()->transform(), gfx::AffineTransform::translation(-320, 0));
    auto& last = menu_->view()->subviews().back();
    EXPECT_TRUE(dynamic_cast<kit::ImageView*>(last.get()));
    advance(SideMenuController::slideDuration);
    host_->settle();
    // The extra 0.01 s lets the slide's completion run before the transform is checked.
    advance(0.01);
    host_->settle();
    EXPECT_TRUE(menu_->view()->transform().isIdentity());
    EXPECT_EQ(rootX(), 0);
    EXPECT_FALSE(menu_->showingRightView());
    for (auto& view : menu_->view()->subviews()) EXPECT_FALSE(dynamic_cast<kit::ImageView*>(view.get()));

    // Closed: an ordinary push.
    auto next = std::make_shared<Screen>("Next", gfx::Color::white());
    // With no menu open the push goes straight to the navigation controller and the container is
    // not transformed.
    menu_->pushViewController(next, true);
    EXPECT_EQ(rootNav_->topViewController(), next);
    EXPECT_TRUE(menu_->view()->transform().isIdentity());

    // A main screen without a navigation controller pushes nothing.
    testing_support::LogCapture log;
    auto plain = std::make_shared<Screen>("Plain", gfx::Color::white());
    // The new plain main screen fills the container and gets the left menu button. A push then
    // only logs the message and changes nothing.
    menu_->setRootViewController(plain);
    menu_->pushViewController(std::make_shared<Screen>("Lost", gfx::Color::white()), true);
    EXPECT_TRUE(log.contains("root controller is not a navigation controller."));
    EXPECT_EQ(plain->view()->frame(), menu_->view()->bounds());
    EXPECT_TRUE(plain->navigationItem()->leftBarButtonItem());
}

TEST_F(SideMenuControllerTest, ReplacingTheMainScreenWithTheLeftMenuOpenSlidesItOutAndTheNewOneIn) {
    open(true);
    auto next = std::make_shared<Screen>("Next", gfx::Color::white());
    menu_->setRootController(next, true);
    // Touch events are ignored for the whole slide-out and are restored when it ends.
    EXPECT_TRUE(kit::EventDispatcher::shared().isIgnoringInteractionEvents());
    EXPECT_EQ(rootX(), 320);
    advance(SideMenuController::slideDuration);
    host_->settle();
    EXPECT_FALSE(kit::EventDispatcher::shared().isIgnoringInteractionEvents());
    EXPECT_EQ(menu_->rootViewController(), next);
    // The old main screen's view leaves the container but keeps user interaction enabled.
    EXPECT_FALSE(rootNav_->view()->superview());
    // The old one may come back later, ready for touches.
    EXPECT_TRUE(rootNav_->view()->isUserInteractionEnabled());
    EXPECT_EQ(next->view()->frame().origin.x, 0);
    // Model x is already 0 while the drawn centre is still right of 160, so the new screen is
    // still sliding in.
    EXPECT_GT(next->view()->presentationState().center.x, 160);
    advance(SideMenuController::slideDuration);
    host_->settle();
    EXPECT_FALSE(menu_->showingLeftView());
    EXPECT_TRUE(next->navigationItem()->leftBarButtonItem());
    EXPECT_TRUE(host_->tap(*next->button));

    // Closed: replaced at once, and the container going away mid-slide gives the touches back.
    menu_->setRootController(rootNav_, false);
    host_->settle();
    EXPECT_EQ(menu_->rootViewController(), rootNav_);
    open(true);
    menu_->setRootController(next, true);
    // The container is torn down mid-slide: its view is removed from the tab host, it leaves its
    // parent, and both strong references are dropped. After 1 s the dispatcher must accept touches
    // again.
    tabHost_->view()->subviews().front()->removeFromSuperview();
    menu_->removeFromParentViewController();
    menu_.reset();
    rootNav_.reset();
    advance(1);
    host_->settle();
    EXPECT_FALSE(kit::EventDispatcher::shared().isIgnoringInteractionEvents());
}

TEST_F(SideMenuControllerTest, RotationIsTheMainScreensToAllowAndHear) {
    auto turning = std::make_shared<Screen>("Turning", gfx::Color::white());
    auto& root = *turning;
    menu_->setRootViewController(turning);
    host_->settle();
    // The container defers to the main screen, which refuses while turns is false.
    EXPECT_FALSE(menu_->rotateToInterfaceOrientation(kit::InterfaceOrientation::LandscapeLeft));
    root.turns = true;
    open(true);
    ASSERT_TRUE(menu_->rotateToInterfaceOrientation(kit::InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(root.rotations, (std::vector<std::string>{"will", "did"}));
    // After rotating with the left menu open, the main screen keeps the container's bounds offset
    // to x 220, its autoresizing mask and its shadow.
    EXPECT_EQ(root.view()->frame(), withXFrame(menu_->view()->bounds(), 220));
    EXPECT_EQ(root.view()->autoresizingMask(), menu_->view()->autoresizingMask());
    EXPECT_EQ(root.view()->shadowOpacity(), 0.8);
}

TEST_F(SideMenuControllerTest, RendersBothMenusOpen) {
    open(true);
    ASSERT_TRUE(keepScreenshot("sidemenu-left.png"));
    EXPECT_TRUE(host::HeadlessHost::isVisible(*left_->view()));
    // The unanimated switch needs only a short tick before the second picture. The left menu's
    // view has left the container by then.
    menu_->showRightController(false);
    advance(0.01);
    host_->settle();
    ASSERT_TRUE(keepScreenshot("sidemenu-right.png"));
    EXPECT_TRUE(host::HeadlessHost::isVisible(*right_->view()));
    EXPECT_FALSE(inContainer(*left_));
}

}  // namespace

}  // namespace side_menu_controller_test
