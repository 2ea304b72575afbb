/*
 * Builds the tablet root screen: a content container above a bottom tab bar, a search bar at the
 * top right, and a sign-in button beside the tabs. loadView makes the views; viewDidLoad then
 * wires the button, creates one child controller per tab and connects search in initMainView, and
 * subscribes to the notifications that switch tabs or present login and order screens in
 * initNotifi. Every tab change goes through switchTo, which updates selectedIndex_ only when the
 * transition finishes and then resyncs the bar. Children are added in tab order, so child(index)
 * finds a tab's screen by its index.
 */
#include "app/TamvoMainViewController_iPad.h"

#include "app/TamvoAppScreens.h"
#include "app/TamvoRootShared.h"
#include "app/TamvoTabTable.h"
#include "base/Json.h"
#include "catalogue/TamvoSearchDisplayDelegate.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "services/TamvoDailySignIn.h"
#include "services/TamvoHomeManager.h"
#include "services/TamvoLoginManager.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoComingSoonViewController.h"
#include "ui/TamvoLaunchGuide_iPad.h"
#include "ui/TamvoOrdersOpener.h"
#include "ui/TamvoProductPanes.h"
#include "ui/TamvoRootStrip.h"
#include "ui/TamvoSignWindowHook.h"
#include "ui/TamvoTabStart.h"
#include "ui/WeakCalls.h"

#include <nlohmann/json.hpp>

namespace {

// The more page builds its panes for the full landscape screen.
const gfx::Rect kMoreFrame{0, 0, 1024, 768};

}  // namespace

// The modal helper is made for the tablet idiom; presentLogin and presentOrder go through it.
TamvoMainViewController_iPad::TamvoMainViewController_iPad() : modals_(kit::Idiom::Tablet) {}

TamvoMainViewController_iPad::~TamvoMainViewController_iPad() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoMainViewController_iPad::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::white());
    const gfx::Rect bounds = root.bounds();
    // The tab bar takes the bottom kTabBarHeight points, and the container takes everything above
    // it.
    const double barTop = bounds.size.height - kTabBarHeight;

    containerView_ = std::make_shared<kit::View>(gfx::Rect{0, 0, bounds.size.width, barTop});
    // The container follows changes to the root's size, while the bar keeps its height and stays
    // at the bottom through FlexibleTopMargin.
    containerView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    containerView_->setAutoresizesSubviews(true);
    root.addSubview(containerView_);

    // Above the container, so every tab's screen has it at its top right.
    searchBar_ = std::make_shared<kit::SearchBar>(gfx::Rect{bounds.size.width - kSearchBarWidth - 8, 2,
                                                            kSearchBarWidth, kit::SearchBar::defaultHeight});
    // A flexible left margin keeps the bar 8 points from the right edge as the width changes.
    searchBar_->setAutoresizingMask(kit::FlexibleLeftMargin);
    searchBar_->setPlaceholder(kSearchPlaceholder);
    root.addSubview(searchBar_);
    // The bar takes the taps where it lies: the tabs' screens keep their
    // controls out of its columns.
    TamvoRootStrip::reserve(containerView_, searchBar_);

    // The bar is narrower than the screen by kSignButtonWidth, leaving the right-hand slot for the
    // sign-in strip.
    mainTabBar_ = std::make_shared<kit::TabBar>(
        gfx::Rect{0, barTop, bounds.size.width - kSignButtonWidth, kTabBarHeight});
    mainTabBar_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleTopMargin);
    root.addSubview(mainTabBar_);

    // The sign-in button sits on a strip of the bar's colour beside the tabs.
    auto strip = std::make_shared<kit::View>(
        gfx::Rect{bounds.size.width - kSignButtonWidth, barTop, kSignButtonWidth, kTabBarHeight});
    strip->setBackgroundColor(mainTabBar_->backgroundColor());
    strip->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleTopMargin);
    root.addSubview(strip);
    // The button is inset 12 points left and right and 14 points top and bottom within the strip;
    // hence the width kSignButtonWidth - 24 and the height kTabBarHeight - 28.
    signButton_ = std::make_shared<kit::Button>(gfx::Rect{12, 14, kSignButtonWidth - 24, kTabBarHeight - 28});
    signButton_->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_Topbar_obtn_n.png"));
    signButton_->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_Topbar_obtn_p.png"),
                                    kit::ControlStateHighlighted);
    signButton_->setTitle(std::string(kSignButtonTitle));
    signButton_->setTitleColor(gfx::Color::white());
    signButton_->titleLabel().setFont(gfx::Font::system(16));
    strip->addSubview(signButton_);
}

void TamvoMainViewController_iPad::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    // initMainView reads this index to choose the selected item and the shown child, so it must be
    // set before that call.
    selectedIndex_ = 0;
    // shared_from_this needs the controller to be held by a shared_ptr already when viewDidLoad
    // runs.
    auto self = std::static_pointer_cast<TamvoMainViewController_iPad>(shared_from_this());
    signButton_->addTarget(self, &TamvoMainViewController_iPad::signEveryDayTapped,
                           kit::ControlEventTouchUpInside);
    // The child screens are created before the observers are registered, so a notification that
    // switches tabs finds its children in place.
    initMainView();
    initNotifi();
}

void TamvoMainViewController_iPad::initMainView() {
    std::vector<std::shared_ptr<kit::TabBarItem>> items;
    for (const auto& tab : TamvoTabTable::tabs())
        items.push_back(TamvoTabTable::makeItem(tab, kit::Idiom::Tablet, kImageInsets));
    mainTabBar_->setItems(items);
    mainTabBar_->setDelegate(std::static_pointer_cast<TamvoMainViewController_iPad>(shared_from_this()));
    root_shared::applyTabTitleColours();
    // Items are indexed here without a check, so the table must have at least one tab.
    mainTabBar_->setSelectedItem(items[size_t(selectedIndex_)].get());

    // Every tab screen is created up front as a child, even those not shown; switching only swaps
    // which child's view is in the container.
    for (int index = 0; index < TamvoTabTable::kCount; ++index) {
        auto screen = TamvoTabTable::makeScreen(index, kit::Idiom::Tablet, kMoreFrame);
        addChildViewController(screen);
        screen->didMoveToParentViewController(this);
    }

    // Only the selected child's view joins the container now; switchTo gives the others their
    // frame when they are first shown.
    auto shown = child(selectedIndex_);
    shown->view()->setFrame(containerView_->bounds());
    shown->view()->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    containerView_->addSubview(shown->view());
    setTitle(shown->title());
    searchDisplayController_ = kit::SearchDisplayController::make(searchBar_, view());
    // One delegate object serves as the bar's delegate and as the search controller's delegate,
    // data source and results delegate; setCurrentVC gives it this controller.
    searchDisplayDelegate_ = std::make_shared<TamvoSearchDisplayDelegate_iPad>();
    searchDisplayDelegate_->setCurrentVC(shared_from_this());
    searchDisplayDelegate_->setSearchDisplayController(searchDisplayController_);
    searchBar_->setDelegate(searchDisplayDelegate_);
    searchDisplayController_->setDelegate(searchDisplayDelegate_);
    searchDisplayController_->setSearchResultsDataSource(searchDisplayDelegate_);
    searchDisplayController_->setSearchResultsDelegate(searchDisplayDelegate_);
}

void TamvoMainViewController_iPad::initNotifi() {
    auto self = std::static_pointer_cast<TamvoMainViewController_iPad>(shared_from_this());
    // Each name must match exactly the one its poster uses, or the handler is never called.
    weak_calls::observe(self, "AddNewItemToShopCartSuc", &TamvoMainViewController_iPad::addNewItemToShopCart);
    weak_calls::observe(self, "pushToLogin", &TamvoMainViewController_iPad::pushLoginView);
    weak_calls::observe(self, "saveOrderView", &TamvoMainViewController_iPad::pushOrderView);
    weak_calls::observe(self, "ProductSearchAction", &TamvoMainViewController_iPad::ProductSearchAction);
    weak_calls::observe(self, TamvoOrdersOpener::kShowUnpaidOrders,
                        &TamvoMainViewController_iPad::showUnpaidOrders);
}

void TamvoMainViewController_iPad::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    // Whether the guide shows is decided in root_shared; this controller supplies only how the
    // tablet guide is presented.
    root_shared::showGuideIfNeeded(shared_from_this(), [] { TamvoLaunchGuide_iPad::showGuideView(); });
}

void TamvoMainViewController_iPad::viewDidAppear(bool animated) {
    kit::ViewController::viewDidAppear(animated);
    root_shared::hideTabBarLine(*mainTabBar_);
}

std::shared_ptr<kit::ViewController> TamvoMainViewController_iPad::child(int index) const {
    const auto& children = childViewControllers();
    // An index out of range gives nullptr rather than faulting, and callers test for it.
    return index >= 0 && size_t(index) < children.size() ? children[size_t(index)] : nullptr;
}

void TamvoMainViewController_iPad::switchTo(int index, double duration, unsigned options) {
    auto from = child(selectedIndex_);
    auto to = child(index);
    // A missing child, or a switch to the tab already shown, does nothing and leaves the bar as it
    // is.
    if (!from || !to || from == to) return;
    to->view()->setFrame(containerView_->bounds());
    to->view()->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    // The completion holds only a weak reference, so it does nothing if the controller is gone
    // when the transition ends.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    transitionFromViewController(from, to, duration, options, {}, [weak, index](bool finished) {
        auto self = std::static_pointer_cast<TamvoMainViewController_iPad>(weak.lock());
        if (!self) return;
        if (finished) {
            self->selectedIndex_ = index;
            self->setTitle(self->child(index)->title());
            // The goods a search found show on the products tab only.
            if (index != TamvoTabTable::kProducts) self->searchDisplayDelegate_->resultsLeft();
        }
        // A refused switch leaves the bar on the tab still shown.
        self->mainTabBar_->setSelectedItem(self->mainTabBar_->items()[size_t(self->selectedIndex_)].get());
    });
}

void TamvoMainViewController_iPad::didSelectItem(kit::TabBar& bar, kit::TabBarItem& item) {
    const int index = bar.indexOfItem(&item);
    if (index < 0) return;
    if (index == selectedIndex_) {
        // Tapping the current tab again returns its screen to its start when that screen is a
        // TamvoTabStart; otherwise the tap does nothing.
        if (auto* start = dynamic_cast<TamvoTabStart*>(child(index).get())) start->returnToTabStart();
        return;
    }
    // Tab taps switch with no animation and zero duration.
    switchTo(index, 0, kit::AnimationTransitionNone);
}

void TamvoMainViewController_iPad::addNewItemToShopCart(const base::Notification&) {
    // The bar shows the cart at once while the flip runs; if the flip does not finish, the
    // completion puts the bar back on the tab still shown.
    mainTabBar_->setSelectedItem(mainTabBar_->items()[TamvoTabTable::kCart].get());
    switchTo(TamvoTabTable::kCart, kCartFlipDuration, kit::AnimationTransitionFlipFromRight);
}

void TamvoMainViewController_iPad::pushLoginView(const base::Notification&) {
    modals_.presentLogin(*this);
}

void TamvoMainViewController_iPad::pushOrderView(const base::Notification& notification) {
    modals_.presentOrder(*this, notification);
}

void TamvoMainViewController_iPad::ProductSearchAction(const base::Notification&) {
    // The goods list of the products screen hears the same notification and runs the search.
    if (auto* products = dynamic_cast<TamvoProductPanes*>(child(TamvoTabTable::kProducts).get())) {
        // The goods list is popped to its root before the switch.
        if (auto list = products->rightViewController()) list->popToRootViewControllerAnimated(true);
    }
    auto& item = *mainTabBar_->items()[TamvoTabTable::kProducts];
    mainTabBar_->setSelectedItem(&item);
    // Going through didSelectItem as a tap would means that, when the products tab is already
    // shown, the tab returns to its start instead of switching.
    didSelectItem(*mainTabBar_, item);
}

void TamvoMainViewController_iPad::showUnpaidOrders(const base::Notification&) {
    // Any presented modal is dismissed at once before the switch, so the orders are not shown
    // beneath it.
    if (presentedViewController()) dismissViewControllerAnimated(false);
    mainTabBar_->setSelectedItem(mainTabBar_->items()[TamvoTabTable::kMore].get());
    switchTo(TamvoTabTable::kMore, 0, kit::AnimationTransitionNone);
    // showOrders is called right after switchTo returns, without waiting for the transition's
    // completion, and only when the more screen is a TamvoOrdersOpener.
    if (auto* opener = dynamic_cast<TamvoOrdersOpener*>(child(TamvoTabTable::kMore).get()))
        opener->showOrders(TamvoOrdersOpener::kUnpaid);
}

void TamvoMainViewController_iPad::signEveryDayTapped(kit::Control&) {
    auto self = std::static_pointer_cast<TamvoMainViewController_iPad>(shared_from_this());
    std::weak_ptr<TamvoMainViewController_iPad> weak = self;
    // Over the tab the member is on, not the root's bars; it goes with that tab.
    auto tab = child(selectedIndex_);
    // The sign-in UI goes over the shown tab's view, or over the container when no child is found;
    // this controller is passed as the alert delegate.
    dailySignIn_.signIn(tab ? *tab->view() : *containerView_,
                        std::static_pointer_cast<kit::AlertViewDelegate>(self), [weak] {
                            // The callback holds only a weak reference, so a pending sign-in does
                            // not keep the root alive.
                            if (auto root = weak.lock()) root->showSignWindow();
                        });
}

void TamvoMainViewController_iPad::showSignWindow() {
    // When the hook shows the sign window, it returns true and this ends; otherwise a coming-soon
    // screen titled kSignTitle is presented on top.
    if (TamvoSignWindowHook::showSignWindow()) return;
    TamvoRootModals::presentOnTop(*this,
                                  std::make_shared<TamvoComingSoonViewController>(app_screens::kSignTitle));
}

void TamvoMainViewController_iPad::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    // Alert taps are forwarded to TamvoDailySignIn, because signEveryDayTapped passed this
    // controller as the alert delegate.
    TamvoDailySignIn::clickedButtonAtIndex(alertView, buttonIndex);
}
