/*
 * Builds the phone root's tabs from the tab table and wires the posted request names to its
 * handlers once the view has loaded. Each tab screen is wrapped in a navigation controller with a
 * hidden bar. Login and order requests go to the shared modals helper, while a cart addition and
 * the unpaid-orders request change the selected tab. On appearing, the root asks for the launch
 * guide and swaps its plain background for the textured one.
 */
#include "app/TamvoMainViewController_iPhone.h"

#include "app/TamvoRootShared.h"
#include "app/TamvoTabTable.h"
#include "gfx/Image.h"
#include "kit/NavigationController.h"
#include "ui/TamvoLaunchGuideVC.h"
#include "ui/TamvoOrdersOpener.h"
#include "ui/WeakCalls.h"

// The modals helper is given the phone idiom, so the login and settlement screens it creates are
// the phone ones.
TamvoMainViewController_iPhone::TamvoMainViewController_iPhone() : modals_(kit::Idiom::Phone) {}

TamvoMainViewController_iPhone::~TamvoMainViewController_iPhone() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoMainViewController_iPhone::viewDidLoad() {
    kit::TabBarController::viewDidLoad();
    // Plain white until viewDidAppear replaces it with the textured pattern.
    view()->setBackgroundColor(gfx::Color::white());
    initMainView();
    initNotifi();
}

void TamvoMainViewController_iPhone::initMainView() {
    std::vector<std::shared_ptr<kit::ViewController>> navigations;
    // Tabs are added in index order, so TamvoTabTable::kProducts, kCart and kMore index
    // viewControllers() directly in the handlers below.
    for (int index = 0; index < TamvoTabTable::kCount; ++index) {
        auto screen = TamvoTabTable::makeScreen(index, kit::Idiom::Phone, {});
        auto navigation = std::make_shared<kit::NavigationController>(screen);
        navigation->setNavigationBarHidden(true);
        navigation->setTabBarItem(
            TamvoTabTable::makeItem(TamvoTabTable::tabs()[size_t(index)], kit::Idiom::Phone, kImageInsets));
        navigations.push_back(navigation);
    }
    setViewControllers(std::move(navigations));
    root_shared::applyTabTitleColours();
}

void TamvoMainViewController_iPhone::initNotifi() {
    // shared_from_this requires this root to be owned by a shared_ptr by the time its view loads.
    auto self = std::static_pointer_cast<TamvoMainViewController_iPhone>(shared_from_this());
    weak_calls::observe(self, "AddNewItemToShopCartSuc",
                        &TamvoMainViewController_iPhone::addNewItemToShopCart);
    weak_calls::observe(self, "pushToLogin", &TamvoMainViewController_iPhone::pushLoginView);
    weak_calls::observe(self, "saveOrderView", &TamvoMainViewController_iPhone::pushOrderView);
    weak_calls::observe(self, TamvoOrdersOpener::kShowUnpaidOrders,
                        &TamvoMainViewController_iPhone::showUnpaidOrders);
}

void TamvoMainViewController_iPhone::viewWillAppear(bool animated) {
    kit::TabBarController::viewWillAppear(animated);
    // Only a weak reference goes into the deferred call, so a root released before it runs shows
    // no guide.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    root_shared::showGuideIfNeeded(shared_from_this(), [weak] {
        if (auto self = std::static_pointer_cast<TamvoMainViewController_iPhone>(weak.lock()))
            self->showGuideWindow();
    });
}

void TamvoMainViewController_iPhone::viewDidAppear(bool animated) {
    kit::TabBarController::viewDidAppear(animated);
    view()->setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(kBackgroundImage)));
    root_shared::hideTabBarLine(tabBar());
}

void TamvoMainViewController_iPhone::showGuideWindow() {
    TamvoLaunchGuideVC::showGuideView();
}

void TamvoMainViewController_iPhone::addNewItemToShopCart(const base::Notification&) {
    // Back on the products tab, the person finds the list, not the goods just bought.
    auto products =
        std::dynamic_pointer_cast<kit::NavigationController>(viewControllers()[TamvoTabTable::kProducts]);
    // When the products tab is not a navigation controller, the cast yields null and nothing is
    // popped, but the cart is still selected.
    if (products) products->popToRootViewControllerAnimated(false);
    setSelectedIndex(TamvoTabTable::kCart);
}

void TamvoMainViewController_iPhone::pushLoginView(const base::Notification&) {
    modals_.presentLogin(*this);
}

void TamvoMainViewController_iPhone::pushOrderView(const base::Notification& notification) {
    modals_.presentOrder(*this, notification);
}

void TamvoMainViewController_iPhone::showUnpaidOrders(const base::Notification&) {
    // Anything presented over the tabs is dismissed at once, without animation, before the tab
    // switch.
    if (presentedViewController()) dismissViewControllerAnimated(false);
    setSelectedIndex(TamvoTabTable::kMore);
    auto more = std::dynamic_pointer_cast<kit::NavigationController>(viewControllers()[TamvoTabTable::kMore]);
    // The orders open only on the root screen of the 更多 navigation. An empty stack, or a root
    // screen that is not a TamvoOrdersOpener, ends the handler after the tab switch.
    auto* opener = more && !more->viewControllers().empty()
                       ? dynamic_cast<TamvoOrdersOpener*>(more->viewControllers().front().get())
                       : nullptr;
    if (opener) opener->showOrders(TamvoOrdersOpener::kUnpaid);
}
