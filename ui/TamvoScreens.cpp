/*
 * Creates screens by registered class name, falling back to a logged placeholder screen that also
 * notifies an optional observer. openScreen walks from the key window's root through the presented
 * controllers to the topmost one. It then pushes onto a navigation controller found there or
 * presents the screen. closeScreen pops or dismisses, and every transition runs unanimated.
 */
#include "ui/TamvoScreens.h"

#include "base/Log.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"
#include "ui/TamvoComingSoonViewController.h"

namespace {

// The key window's root and what is presented over it, the topmost.
kit::ViewController* topScreenOfKeyWindow() {
    auto window = kit::Window::keyWindow();
    auto root = window ? kit::ViewController::rootViewController(*window) : nullptr;
    kit::ViewController* top = root.get();
    while (top && top->presentedViewController()) top = top->presentedViewController().get();
    return top;
}

// Where a pushed screen goes: the top screen's navigation, or its selected tab's.
kit::NavigationController* navigationToPushOn(kit::ViewController* top) {
    if (auto* navigation = dynamic_cast<kit::NavigationController*>(top)) return navigation;
    if (auto* tabs = dynamic_cast<kit::TabBarController*>(top))
        return dynamic_cast<kit::NavigationController*>(tabs->selectedViewController().get());
    return nullptr;
}

std::function<void(const std::string&)>& placeholderObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

}  // namespace

void setPlaceholderObserver(std::function<void(const std::string& className)> observer) {
    placeholderObserver() = std::move(observer);
}

std::shared_ptr<kit::ViewController> createScreen(const std::string& className, const std::string& title) {
    auto& registry = kit::ClassRegistry::shared();
    if (registry.isRegistered(className)) {
        // A registered name whose factory returns null also falls through to the placeholder.
        if (auto screen = registry.create(className)) return screen;
    }
    base::log("no screen class {}; showing a placeholder", className);
    if (auto& observer = placeholderObserver()) observer(className);
    return std::make_shared<TamvoComingSoonViewController>(title);
}

std::shared_ptr<kit::ViewController> openScreen(const std::string& className, bool push) {
    auto* top = topScreenOfKeyWindow();
    if (!top) {
        base::log("no screen to show {} over", className);
        return nullptr;
    }
    // The class name doubles as the placeholder's title.
    auto screen = createScreen(className, className);
    if (auto* navigation = push ? navigationToPushOn(top) : nullptr) {
        navigation->pushViewController(screen, false);
    } else if (push) {
        // A push was asked for but nothing can push, so the screen is wrapped in a navigation
        // controller of its own.
        top->presentViewController(std::make_shared<kit::NavigationController>(screen), false);
    } else {
        top->presentViewController(screen, false);
    }
    return screen;
}

void closeScreen(kit::ViewController& screen) {
    auto* navigation = screen.navigationController();
    // A screen that is the root of its navigation stack, or not on top of it, is never popped. It
    // is dismissed through its presenter if it has one, and otherwise nothing happens.
    if (navigation && navigation->viewControllers().size() > 1 &&
        navigation->viewControllers().back().get() == &screen) {
        navigation->popViewControllerAnimated(false);
    } else if (auto* presenting = screen.presentingViewController()) {
        presenting->dismissViewControllerAnimated(false);
    }
}
