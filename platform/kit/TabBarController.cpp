/*
 * Keeps the child controllers in tabs_ and the index of the shown one in selected_, and mirrors
 * both into a TabBar once the view loads. Before loadView only selected_ changes. After it, show
 * swaps the child views inside the content view and runs appearance transitions while this
 * controller has appeared. The controller is its bar's delegate: shouldSelectItem and
 * didSelectItem map the tapped item back to its controller and pass the question or news on to
 * this controller's own delegate.
 */
#include "kit/TabBarController.h"

#include <algorithm>

#include "kit/NavigationController.h"

namespace kit {

void TabBarController::loadView() {
    ViewController::loadView();
    View& root = *view();
    content_ = std::make_shared<View>();
    content_->setAutoresizesSubviews(true);
    bar_ = std::make_shared<TabBar>(gfx::Rect{0, 0, root.bounds().size.width, TabBar::defaultHeight});
    root.addSubview(content_);
    root.addSubview(bar_);
    layoutParts();
    // The bar holds this controller weakly as its delegate; shared_from_this needs the controller
    // to be owned by a shared pointer already.
    bar_->setDelegate(std::static_pointer_cast<TabBarController>(shared_from_this()));
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (auto& tab : tabs_) items.push_back(tab->tabBarItem());
    bar_->setItems(std::move(items));
    // A selection made before the view loaded is applied here, without appearance transitions.
    if (selected_ >= 0) {
        bar_->setSelectedItem(tabs_[size_t(selected_)]->tabBarItem().get());
        const auto& shown = tabs_[size_t(selected_)]->view();
        shown->setFrame(content_->bounds());
        shown->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        content_->addSubview(shown);
    }
}

void TabBarController::layoutParts() {
    const gfx::Rect b = view()->bounds();
    // A bar of zero height falls back to the default.
    const double barHeight =
        bar_->bounds().size.height > 0 ? bar_->bounds().size.height : TabBar::defaultHeight;
    // Example: 480-high bounds with a 49-point bar put the bar at y 431 and give the content a
    // height of 431; with the bar hidden the content takes all 480.
    bar_->setFrame({b.origin.x, b.maxY() - barHeight, b.size.width, barHeight});
    bar_->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    bar_->setHidden(barHidden_);
    content_->setFrame(
        barHidden_ ? b : gfx::Rect{b.origin.x, b.origin.y, b.size.width, b.size.height - barHeight});
    content_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
}

TabBar& TabBarController::tabBar() {
    view();
    return *bar_;
}

View& TabBarController::contentView() {
    view();
    return *content_;
}

void TabBarController::setTabBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    // Before the view loads only the flag is stored; loadView's call to layoutParts applies it.
    if (bar_) layoutParts();
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
    // Remembered so that it stays selected if it is among the new controllers.
    auto keepSelected = selectedViewController();
    std::erase(controllers, nullptr);
    for (auto& old : tabs_) {
        if (std::find(controllers.begin(), controllers.end(), old) != controllers.end()) continue;
        // A leaving selected controller has its view taken down through show(-1) while it is still
        // a child.
        if (old == keepSelected && bar_) show(-1);
        old->willMoveToParentViewController(nullptr);
        old->removeFromParentViewController();
    }
    for (auto& c : controllers) {
        // Controllers that are already children are not added a second time.
        if (c->parentViewController() == this) continue;
        addChildViewController(c);
        c->didMoveToParentViewController(this);
    }
    tabs_ = std::move(controllers);
    int index = -1;
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i] == keepSelected) index = int(i);
    selected_ = index;
    if (bar_) {
        std::vector<std::shared_ptr<TabBarItem>> items;
        for (auto& tab : tabs_) items.push_back(tab->tabBarItem());
        bar_->setItems(std::move(items));
    }
    // If the selected controller left, selected_ is -1, so setSelectedIndex(0) passes its
    // same-index check and shows the first tab.
    if (selected_ < 0 && !tabs_.empty()) {
        setSelectedIndex(0);
    } else if (bar_ && selected_ >= 0) {
        bar_->setSelectedItem(tabs_[size_t(selected_)]->tabBarItem().get());
    }
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    return selected_ < 0 ? nullptr : tabs_[size_t(selected_)];
}

void TabBarController::setSelectedViewController(const ViewController* controller) {
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].get() == controller) setSelectedIndex(int(i));
}

void TabBarController::setSelectedIndex(int index) {
    // Selecting the current tab again does nothing.
    if (index < 0 || size_t(index) >= tabs_.size() || index == selected_) return;
    if (bar_) {
        show(index);
        bar_->setSelectedItem(tabs_[size_t(index)]->tabBarItem().get());
    } else {
        // Without the bar the view is not loaded yet, so only the index is stored for loadView to
        // show.
        selected_ = index;
    }
}

// Swaps the shown child's view for another one's (none for -1).
void TabBarController::show(int index) {
    // keep holds this controller alive for the whole swap.
    auto keep = shared_from_this();
    auto old = selectedViewController();
    auto next = index < 0 ? nullptr : tabs_[size_t(index)];
    const bool shown = appearance() == Appearance::Appeared;
    if (next) next->view();
    // The order is: begin both transitions, swap the views, then end both. Transitions run only
    // while this controller has appeared.
    if (shown && old) old->beginAppearanceTransition(false, false);
    if (shown && next) next->beginAppearanceTransition(true, false);
    selected_ = index;
    if (next) {
        const auto& nextView = next->view();
        nextView->setFrame(content_->bounds());
        nextView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        content_->addSubview(nextView);
    }
    // Checking isViewLoaded first keeps old->view() from loading a view only to remove it.
    if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
    if (shown && old) old->endAppearanceTransition();
    if (shown && next) next->endAppearanceTransition();
    // A pushed screen of the new tab may hide the bar; the old tab's does not count.
    bool hide = false;
    // Only a navigation controller's stack can hide the bar; any other tab, or none, shows it.
    if (auto* nav = dynamic_cast<NavigationController*>(next.get())) {
        const auto& stack = nav->viewControllers();
        hide = std::any_of(stack.begin(), stack.end(), [](auto& c) { return c->hidesBottomBarWhenPushed(); });
    }
    setTabBarHidden(hide);
}

std::shared_ptr<ViewController> TabBarController::controllerForItem(const TabBarItem& item) const {
    for (auto& tab : tabs_)
        if (tab->tabBarItem().get() == &item) return tab;
    return nullptr;
}

bool TabBarController::shouldSelectItem(TabBar&, TabBarItem& item) {
    auto controller = controllerForItem(item);
    // Items that belong to no tab are refused.
    if (!controller) return false;
    auto delegate = delegate_.lock();
    return !delegate || delegate->shouldSelectViewController(*this, *controller);
}

void TabBarController::didSelectItem(TabBar&, TabBarItem& item) {
    auto controller = controllerForItem(item);
    if (!controller) return;
    // A tap on the selected tab pops a navigation controller to its root and leaves other
    // controllers as they are; the delegate is told in both cases.
    if (controller == selectedViewController()) {
        if (auto* nav = dynamic_cast<NavigationController*>(controller.get()))
            nav->popToRootViewControllerAnimated(true);
    } else {
        setSelectedViewController(controller.get());
    }
    if (auto delegate = delegate_.lock()) delegate->didSelectViewController(*this, *controller);
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearance() const {
    auto selected = selectedViewController();
    // Appearance calls go only to the selected child, and only once its view is loaded.
    if (selected && selected->isViewLoaded()) return {selected};
    return {};
}

}  // namespace kit
