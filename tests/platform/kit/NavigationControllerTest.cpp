/*
 * Checks that the stack controller sends appearance calls in the right order by reading the
 * journal kept by the shared controller fixture. Each test builds screens with make, installs a
 * controller as the window's root, moves host time forward, and compares what take() drains from
 * the journal. An animated change completes only after the host advances by the slide duration, so
 * finish() must run before the journal is checked. Later tests cover the navigation bar, refusal
 * of controllers that cannot be pushed, the tab bar hiding for stacked screens, and a rendered
 * screenshot checked pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ViewControllerTestJournal.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"

namespace navigation_controller_test {

namespace {

using controller_test::ControllerTest;
using controller_test::Journal;
using kit::NavigationController;
using kit::ViewController;

class NavigationTest : public ControllerTest {
  protected:
    // Wraps root in a new navigation controller and makes it the window's root. The journal is
    // then drained, so later expectations see only entries caused by the test's own pushes and
    // pops.
    std::shared_ptr<NavigationController> showNavigation(std::shared_ptr<ViewController> root) {
        auto nav = std::make_shared<NavigationController>(root);
        ViewController::setRootViewController(*window_, nav);
        take();
        return nav;
    }
    // Advancing by exactly slideDuration ends an animated slide. An unanimated change passes 0, so
    // the host clock does not move.
    void finish(bool animated) { host_->advance(animated ? NavigationController::slideDuration : 0); }
};

TEST_F(NavigationTest, PushAndPopCallAppearanceInThePlatformOrder) {
    // Runs the same scenario in both modes. The suffix s is appended to every expected entry, so
    // one Journal literal serves both, e.g. "A willDisappear animated".
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "at once");
        const std::string s = animated ? " animated" : "";
        auto a = make("A");
        auto nav = showNavigation(a);
        auto b = make("B");
        nav->pushViewController(b, animated);
        finish(animated);
        // B loads only when it is pushed, and both will-calls come before both did-calls.
        EXPECT_EQ(take(), (Journal{"B load", "A willDisappear" + s, "B willAppear" + s, "A didDisappear" + s,
                                   "B didAppear" + s}));
        EXPECT_EQ(nav->topViewController(), b);
        EXPECT_EQ(b->navigationController(), nav.get());
        EXPECT_TRUE(host_->isVisible(*b->view()));
        // Once the slide ends, the covered screen's view is out of the window.
        EXPECT_FALSE(a->view()->window());
        EXPECT_EQ(b->view()->frame(), nav->contentFrame());

        EXPECT_EQ(nav->popViewControllerAnimated(animated), b);
        finish(animated);
        EXPECT_EQ(take(), (Journal{"B willDisappear" + s, "A willAppear" + s, "B didDisappear" + s,
                                   "A didAppear" + s}));
        EXPECT_EQ(b->parentViewController(), nullptr);
        EXPECT_EQ(b->navigationController(), nullptr);
        EXPECT_EQ(a->view()->frame(), nav->contentFrame());
        // With only the root left, a pop returns nullptr and journals nothing.
        EXPECT_EQ(nav->popViewControllerAnimated(animated), nullptr) << "the root stays";
        EXPECT_TRUE(take().empty());
    }
}

TEST_F(NavigationTest, PoppingSeveralTellsOnlyTheShownTopAndReturnsWhatLeft) {
    auto a = make("A");
    auto nav = showNavigation(a);
    auto b = make("B"), c = make("C"), d = make("D");
    nav->setViewControllers({a, b, c, d}, false);
    host_->settle();
    take();
    // popToViewController returns the removed controllers from bottom to top, here {c, d}. Only D,
    // which was showing, and B, which is now shown, get appearance calls, and B loads only at this
    // point.
    auto popped = nav->popToViewController(b.get(), false);
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{c, d}));
    EXPECT_EQ(take(),
              (Journal{"B load", "D willDisappear", "B willAppear", "D didDisappear", "B didAppear"}));
    EXPECT_FALSE(c->isViewLoaded()) << "screens that were never on top never load";
    // A controller that is not in the stack pops nothing and yields an empty vector.
    EXPECT_TRUE(nav->popToViewController(make("stranger").get(), false).empty());
    EXPECT_EQ(nav->popToRootViewControllerAnimated(false), (std::vector<std::shared_ptr<ViewController>>{b}));
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{a}));
    // After pops, the child list still matches the stack exactly.
    EXPECT_EQ(nav->childViewControllers(), nav->viewControllers());
}

TEST_F(NavigationTest, AChangeDuringASlideFinishesTheSlideFirst) {
    auto a = make("A");
    auto nav = showNavigation(a);
    auto b = make("B"), c = make("C");
    nav->pushViewController(b, true);
    // Half of B's slide is still left when C is pushed.
    host_->advance(NavigationController::slideDuration / 2);
    nav->pushViewController(c, true);
    // The second push first completes the running slide, so A's and B's did-calls land before C
    // loads and its own slide begins.
    EXPECT_EQ(take(), (Journal{"B load", "A willDisappear animated", "B willAppear animated",
                               "A didDisappear animated", "B didAppear animated", "C load",
                               "B willDisappear animated", "C willAppear animated"}));
    finish(true);
    EXPECT_EQ(take(), (Journal{"B didDisappear animated", "C didAppear animated"}));
    // After the second slide, both lower screens are out of the window.
    EXPECT_FALSE(a->view()->window());
    EXPECT_FALSE(b->view()->window());
    EXPECT_EQ(c->view()->frame(), nav->contentFrame());
}

TEST_F(NavigationTest, APopDuringThePushSlideLeavesTheUncoveredScreenStillAndTouchable) {
    auto a = make("A");
    auto nav = showNavigation(a);
    auto button = std::make_shared<kit::Button>();
    button->setFrame({20, 100, 200, 44});
    a->view()->addSubview(button);
    nav->pushViewController(make("B"), true);
    host_->advance(NavigationController::slideDuration / 2);
    // An unanimated pop cuts across the push slide, and settle runs whatever work is pending.
    nav->popViewControllerAnimated(false);
    host_->settle();
    EXPECT_EQ(a->view()->frame(), nav->contentFrame());
    // Equal presented and model centres mean no animation is still moving A's view.
    EXPECT_EQ(a->view()->presentationState().center, a->view()->center()) << "no slide left running";
    // The tap must reach A's button even though the push slide that was cut short would not yet
    // have ended.
    EXPECT_TRUE(host_->tap(*button)) << "the button takes the tap before the cut slide would have ended";
}

TEST_F(NavigationTest, BarShowsTheTopItemAndItsBackButtonPops) {
    auto a = make("首页");
    auto nav = showNavigation(a);
    // The bar belongs to the navigation controller, so this reference stays valid across pushes.
    auto& bar = nav->navigationBar();
    EXPECT_EQ(bar.titleText(), "首页");
    EXPECT_EQ(bar.backButton(), nullptr);
    auto b = make("详情");
    int shared = 0;
    b->navigationItem()->setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(
        "分享", kit::BarButtonItemStyle::Bordered, [&](kit::BarButtonItem&) { ++shared; }));
    nav->pushViewController(b, false);
    host_->settle();
    EXPECT_EQ(bar.titleText(), "详情");
    ASSERT_NE(bar.backButton(), nullptr);
    // The back button carries the title of the screen below the top.
    EXPECT_EQ(bar.backButton()->currentTitle(), "首页");
    ASSERT_TRUE(host_->tap(*bar.rightButton()));
    EXPECT_EQ(shared, 1);
    // The back button pops with animation, so finish(true) must run before the top is checked.
    ASSERT_TRUE(host_->tap(*bar.backButton()));
    finish(true);
    EXPECT_EQ(nav->topViewController(), a);

    // Screens that draw their own top bar hide this one and get the whole view.
    nav->setNavigationBarHidden(true);
    EXPECT_FALSE(host_->isVisible(bar));
    // With the bar hidden, the content frame equals the controller's full bounds.
    EXPECT_EQ(a->view()->frame(), nav->view()->bounds());
}

TEST_F(NavigationTest, RefusesControllersShownElsewhere) {
    auto a = make("A");
    auto nav = showNavigation(a);
    auto other = std::make_shared<NavigationController>(make("B"));
    // The root of another stack, this stack's own root, and nullptr are all rejected. Neither
    // stack grows, and the other stack keeps its root.
    nav->pushViewController(other->viewControllers().front(), false);
    nav->pushViewController(a, false);
    nav->pushViewController(nullptr, false);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(other->viewControllers().size(), 1u);
}

TEST_F(NavigationTest, TabBarHidesWhileAStackedControllerAsksForIt) {
    auto tabs = std::make_shared<kit::TabBarController>();
    auto nav = std::make_shared<NavigationController>(make("Home"));
    auto other = make("Other");
    tabs->setViewControllers({nav, other});
    ViewController::setRootViewController(*window_, tabs);
    // full is the tab controller's whole area. Later checks compare the content frame against it
    // with the bar hidden and shown.
    const gfx::Rect full = tabs->view()->bounds();
    EXPECT_FALSE(tabs->isTabBarHidden());

    auto detail = make("Detail");
    detail->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(detail, false);
    // The push is unanimated, so the tab bar hides at once for a controller that set
    // setHidesBottomBarWhenPushed.
    EXPECT_TRUE(tabs->isTabBarHidden());
    EXPECT_EQ(tabs->contentView().frame(), full);
    EXPECT_FALSE(host_->isVisible(tabs->tabBar()));
    // A screen above the one that asked keeps the bar away.
    nav->pushViewController(make("Deeper"), false);
    EXPECT_TRUE(tabs->isTabBarHidden());
    // The other tab shows the bar; coming back hides it again.
    tabs->setSelectedIndex(1);
    EXPECT_FALSE(tabs->isTabBarHidden());
    tabs->setSelectedIndex(0);
    EXPECT_TRUE(tabs->isTabBarHidden());
    nav->popToRootViewControllerAnimated(false);
    EXPECT_FALSE(tabs->isTabBarHidden());
    // With the bar back, the content height is the full height minus the tab bar's height.
    EXPECT_EQ(tabs->contentView().frame().size.height, full.size.height - tabs->tabBar().frame().size.height);
}

// An SVG tab icon: a ring, filled when selected.
std::shared_ptr<const gfx::Image> icon(const std::filesystem::path& dir, const std::string& name,
                                       bool filled) {
    // Each name gets its own file in dir, so no two icons overwrite one another. The file is
    // loaded back with the factor 2 passed to fromFile.
    const auto path = dir / (name + ".svg");
    std::ofstream(path)
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30">)"
        << (filled ? R"(<circle cx="15" cy="15" r="11" fill="#ff7a00"/>)"
                   : R"(<circle cx="15" cy="15" r="10" fill="none" stroke="#9a9a9a" stroke-width="2"/>)")
        << "</svg>";
    return gfx::Image::fromFile(path, 2);
}

TEST_F(NavigationTest, ScreenshotOfANavigationStackWithATabBar) {
    const char* titles[] = {"首页", "产品", "社区", "购物车", "更多"};
    auto tabs = std::make_shared<kit::TabBarController>();
    std::vector<std::shared_ptr<ViewController>> controllers;
    std::shared_ptr<NavigationController> first;
    // The default title colour is set before any item is made and reset to nullopt after
    // rendering, so it does not carry into other tests.
    kit::TabBarItem::setDefaultTitleColor(gfx::Color::rgb255(255, 122, 0), true);
    for (int i = 0; i < 5; ++i) {
        auto screen = make(titles[i]);
        screen->view()->setBackgroundColor(gfx::Color::grey(0.94));
        auto nav = std::make_shared<NavigationController>(screen);
        auto& item = *nav->tabBarItem();
        item.setTitle(titles[i]);
        item.setFinishedImages(icon(tempDir(), "p" + std::to_string(i), true),
                               icon(tempDir(), "n" + std::to_string(i), false));
        item.setImageInsets({2, 0, -2, 0});
        if (i == 3) item.setBadgeValue("2");
        controllers.push_back(nav);
        // first keeps the first tab's navigation controller, which receives the pushed list
        // screen.
        if (!first) first = nav;
    }
    tabs->setViewControllers(controllers);
    ViewController::setRootViewController(*window_, tabs);
    auto list = make("商品列表");
    auto label = std::make_shared<kit::Label>(gfx::Rect{20, 20, 280, 30});
    label->setText("第二层：商品列表");
    list->view()->setBackgroundColor(gfx::Color::white());
    list->view()->addSubview(label);
    first->pushViewController(list, true);
    // One full slide duration completes the animated push before the checks and the render.
    host_->advance(NavigationController::slideDuration);
    EXPECT_EQ(tabs->tabBar().selectedIndex(), 0);
    EXPECT_EQ(first->navigationBar().backButton()->currentTitle(), "首页");
    auto* selected = tabs->tabBar().buttonForItem(tabs->tabBar().selectedItem());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->currentTitleColor(), gfx::Color::rgb255(255, 122, 0));

    // The picture goes to $TAMVO_SCREENSHOT_DIR when it is set (tests/fixtures/screens keeps it).
    const auto path = tempDir() / "kit-navigation.png";
    // renderScreen writes the picture to path, and keepScreenshot then retains that file.
    ASSERT_TRUE(host_->renderScreen(path));
    testing_support::keepScreenshot(path);
    kit::TabBarItem::setDefaultTitleColor(std::nullopt, true);
    auto picture = gfx::Image::fromFile(path);
    ASSERT_TRUE(picture);
    // The selected tab's icon is drawn as given (orange), the others' grey rings leave their middle dark.
    const gfx::Rect iconRect = selected->convertRect(selected->imageRect(), nullptr);
    // Converting with nullptr takes the icon rect out of the button's coordinates. Points are
    // doubled to index pixels, so the picture is read at twice point resolution.
    const gfx::Color filled = picture->pixel(int(iconRect.midX() * 2), int(iconRect.midY() * 2));
    // High red with low blue matches the orange fill of the selected icon.
    EXPECT_GT(filled.r, 0.9);
    EXPECT_LT(filled.b, 0.2);
    auto* other = tabs->tabBar().buttonForItem(tabs->tabBar().items()[1].get());
    const gfx::Rect otherRect = other->convertRect(other->imageRect(), nullptr);
    // The unselected icon's centre sits inside its unfilled ring, so red stays low there.
    EXPECT_LT(picture->pixel(int(otherRect.midX() * 2), int(otherRect.midY() * 2)).r, 0.3);
}

}  // namespace

}  // namespace navigation_controller_test
