/*
 * Builds the phone and tablet top bars and wires their taps to the screen as a delegate. It also
 * adds a bar to the screen's root view and reports where content starts, and replaces the top
 * screen of the navigation stack. The bar builders call shared_from_this, so the screen must
 * already be owned by a shared_ptr. If the screen does not derive from the delegate type, the cast
 * gives a null pointer.
 */
#include "goods/GoodsNavigation.h"

#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

std::shared_ptr<kit::View> makeGoodsPhoneBar(kit::ViewController& screen, const std::string& title,
                                             const std::string& rightTitle) {
    // The bar spans the width of the screen's root view.
    auto bar = TamvoNavgationView::make({0, 0, screen.view()->bounds().size.width, 0});
    bar->initWithTitle(title, std::string("返回"),
                       rightTitle.empty() ? std::nullopt : std::optional<std::string>(rightTitle));
    // An empty right title passes none to the bar and also hides the button.
    bar->rightButton().setHidden(rightTitle.empty());
    bar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(screen.shared_from_this()));
    return bar;
}

std::shared_ptr<kit::View> makeGoodsTabletBar(kit::ViewController& screen, const std::string& title,
                                              const std::string& rightTitle) {
    auto bar = TamvoiPadNavView::make();
    bar->titleLable().setText(title);
    // Without a right title the button is left as make() built it.
    if (!rightTitle.empty()) {
        bar->rightButton().setTitle(rightTitle);
        bar->rightButton().setHidden(false);
    }
    bar->setDelegate(std::dynamic_pointer_cast<iPadNavDelegate>(screen.shared_from_this()));
    return bar;
}

double addGoodsTopBar(kit::ViewController& screen, const std::shared_ptr<kit::View>& bar,
                      const gfx::Color& background) {
    auto& root = *screen.view();
    root.setBackgroundColor(background);
    root.addSubview(bar);
    // A bar at y 20 with height 44 returns 64.
    return bar->frame().origin.y + bar->frame().size.height;
}

// Without a navigation controller nothing happens. current is popped only when it is on top;
// otherwise next is pushed above it. For [list, detail] with detail current, the stack becomes
// [list, package].
void replaceTopGoodsScreen(kit::ViewController& current, const std::shared_ptr<kit::ViewController>& next) {
    auto* navigation = current.navigationController();
    if (!navigation) return;
    auto stack = navigation->viewControllers();
    if (!stack.empty() && stack.back().get() == &current) stack.pop_back();
    // The new screen takes the whole place, the tab bar hidden under it included.
    next->setHidesBottomBarWhenPushed(current.hidesBottomBarWhenPushed());
    stack.push_back(next);
    navigation->setViewControllers(std::move(stack), true);
}
