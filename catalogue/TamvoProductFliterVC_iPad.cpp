/*
 * Adapts the goods list to the tablet: its own table source, fixed sort-bar and filter-button
 * frames, an immediate spinner stop, and a parameter-filter panel in its own navigation
 * controller, uncovered by sliding the list's container left by kPanelWidth. It ties into the
 * category list on the left, reloading the table when that list's last selected row changes and
 * locking its rows while a detail covers the list. Beyond the base observers it hears root
 * searches, filter choices and cart additions through weak calls.
 */
#include "catalogue/TamvoProductFliterVC_iPad.h"

#include <any>
#include <string>

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "catalogue/KQPRDTBDelegate_iPad.h"
#include "catalogue/TamvoCategoryVC_iPad.h"
#include "catalogue/TamvoProductParaFliter.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "sys/Analytics.h"
#include "ui/ProgressHUD.h"
#include "ui/UITableViewPull.h"
#include "ui/WeakCalls.h"

void TamvoProductFliterVC_iPad::setLeftViewController(
    const std::shared_ptr<TamvoCategoryVC_iPad>& categories) {
    leftViewController_ = categories;
    // A null category list only clears the link.
    if (!categories) return;
    auto self = std::static_pointer_cast<TamvoProductFliterVC_iPad>(shared_from_this());
    // The observer holds the screen weakly, so the category list never keeps it alive.
    categories->setLastSelectedRowObserver(
        weak_calls::call(self, &TamvoProductFliterVC_iPad::lastSelectedRowChanged));
}

// Adds the tablet's observers after the base's pull and search ones.
void TamvoProductFliterVC_iPad::initNotifi() {
    TamvoProductFliterVC::initNotifi();
    auto self = std::static_pointer_cast<TamvoProductFliterVC_iPad>(shared_from_this());
    listenForSearches();
    weak_calls::observe(self, kFilterNotification, &TamvoProductFliterVC_iPad::filterNotified);
    weak_calls::observe(self, kAddedToCartNotification, &TamvoProductFliterVC_iPad::addNewItemToShopCart);
}

void TamvoProductFliterVC_iPad::viewDidLoad() {
    TamvoProductFliterVC::viewDidLoad();
    // Beside the sort bar, whatever width the pane takes.
    filterBtn().setAutoresizingMask(kit::AutoresizingNone);
    // Made once: its choices stay across openings and categories until cleared.
    paraFliter_ = std::make_shared<TamvoProductParaFliter_iPad>();
    paraFliter_->setTopViewController(std::static_pointer_cast<TamvoProductFliterVC>(shared_from_this()));
    paraFliterNav_ = std::make_shared<kit::NavigationController>(paraFliter_);
    paraFliterNav_->setNavigationBarHidden(true);
    addChildViewController(paraFliterNav_);
    // Loaded now, so it hears the category list's first choice.
    paraFliterNav_->view();
}

// Checks isViewLoaded first so asking whether the panel is open never loads its view.
bool TamvoProductFliterVC_iPad::isParaFliterOpen() const {
    return paraFliterNav_ && paraFliterNav_->isViewLoaded() && paraFliterNav_->view()->superview();
}

// The container is the navigation view's superview and outer its superview; without both the panel
// has nowhere to go and the tap is ignored.
void TamvoProductFliterVC_iPad::paraFliterBtnTapped(kit::Control&) {
    auto* navigation = navigationController();
    kit::View* container = navigation ? navigation->view()->superview() : nullptr;
    kit::View* outer = container ? container->superview() : nullptr;
    if (!paraFliterNav_ || !outer) return;
    const gfx::Point centre = container->center();
    // Closing takes the panel out, lets the table take touches again and slides the container back
    // right by kPanelWidth.
    if (isParaFliterOpen()) {
        paraFliterNav_->view()->removeFromSuperview();
        productTableView()->setUserInteractionEnabled(true);
        kit::View::animate(kPanelSlideDuration, [container, centre] {
            container->setCenter({centre.x + kPanelWidth, centre.y});
        });
        return;
    }
    // Below the head strip: the root's search bar lies over the top right.
    const gfx::Rect frame = container->frame();
    // The panel takes the container's right kPanelWidth points, starting kTabletHeadHeight below
    // its top and ending at its bottom.
    paraFliterNav_->view()->setFrame(gfx::Rect{frame.origin.x + frame.size.width - kPanelWidth,
                                               frame.origin.y + kTabletHeadHeight, kPanelWidth,
                                               frame.size.height - kTabletHeadHeight});
    // Placed below the container, so sliding the container left uncovers it.
    outer->insertSubviewBelow(paraFliterNav_->view(), container);
    // The panel gets the list's current category, and the table ignores touches while the panel is
    // open.
    paraFliter_->setCategory_id(list_.categoryId());
    paraFliter_->showWaitIfAsking();
    productTableView()->setUserInteractionEnabled(false);
    kit::View::animate(kPanelSlideDuration, [container, centre] {
        container->setCenter({centre.x - kPanelWidth, centre.y});
    });
}

void TamvoProductFliterVC_iPad::viewWillAppear(bool animated) {
    // Calls kit::ViewController directly, so the base's title, search text, row deselection and
    // first load do not run here.
    kit::ViewController::viewWillAppear(animated);
    if (auto categories = leftViewController()) categories->setIsCanClick(true);
}

void TamvoProductFliterVC_iPad::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    sys::Analytics::shared().endPage(pageName());
    // Rows stay still while a goods detail covers the list.
    if (auto categories = leftViewController()) categories->setIsCanClick(false);
}

void TamvoProductFliterVC_iPad::listenForSearches() {
    // The flag keeps the search observer from being added twice.
    if (listeningForSearches_) return;
    listeningForSearches_ = true;
    auto self = std::static_pointer_cast<TamvoProductFliterVC_iPad>(shared_from_this());
    weak_calls::observe(self, kSearchActionNotification,
                        &TamvoProductFliterVC_iPad::receiveSearchNotification);
}

void TamvoProductFliterVC_iPad::receiveSearchNotification(const base::Notification& notification) {
    const auto* name = notification.info<std::string>("name");
    // A notification without a string "name" is ignored.
    if (!name) return;
    // Loading the view first makes the filter button and the table exist before the search touches
    // them.
    if (!isViewLoaded()) view();
    filterBtn().setHidden(true);
    // The search's goods show, not the form laid over them.
    if (auto categories = leftViewController()) categories->searchShown();
    getProductItemDataWithKeyWords(&notification);
}

void TamvoProductFliterVC_iPad::filterNotified(const base::Notification& notification) {
    getProductItemDataWithParam(&notification);
}

void TamvoProductFliterVC_iPad::getProductItemDataWithParam(const base::Notification* notification) {
    if (notification) {
        // setFilter returning false sends nothing; a null notification switches to filter mode
        // with the parameters already held.
        const auto params = GoodsList::filterParams(notification->userInfo);
        if (!list_.setFilter(params, false)) return;
    } else {
        list_.setFilterType(GoodsList::kFilterMode);
    }
    startLoadDataWithType();
}

void TamvoProductFliterVC_iPad::addNewItemToShopCart(const base::Notification&) {
    // A cart addition returns to the root screen without animation.
    if (auto* navigation = navigationController()) navigation->popToRootViewControllerAnimated(false);
}

void TamvoProductFliterVC_iPad::lastSelectedRowChanged() {
    // Redraws the rows when the category list's last selected row changes.
    if (productTableView()) productTableView()->reloadData();
}

std::shared_ptr<KQPRDTBDelegate> TamvoProductFliterVC_iPad::makeTableSource() const {
    return std::make_shared<KQPRDTBDelegate_iPad>();
}

gfx::Rect TamvoProductFliterVC_iPad::sortBarFrame(double) const {
    // The frame is fixed, whatever width the pane takes.
    return {kSortBarX, kSortBarY, kSortBarWidth, 23};
}

gfx::Rect TamvoProductFliterVC_iPad::filterButtonFrame(double) const {
    // Ten points right of the sort bar, at the head's top.
    return {kSortBarX + kSortBarWidth + 10, 8, 60, 30};
}

void TamvoProductFliterVC_iPad::stopHudAfterReply() {
    // The tablet stops the spinner as soon as an answer is handled.
    stopHud();
}

void TamvoProductFliterVC_iPad::endLoadingAfterAllLoaded() {
    auto self = std::static_pointer_cast<TamvoProductFliterVC_iPad>(shared_from_this());
    // The pull ends after kAllLoadedEndDelay and the rows are redrawn after kAllLoadedReloadDelay;
    // both calls hold the screen weakly.
    base::performAfter(this, kAllLoadedEndDelay,
                       weak_calls::call(self, &TamvoProductFliterVC_iPad::endLoading));
    base::performAfter(this, kAllLoadedReloadDelay,
                       weak_calls::call(self, &TamvoProductFliterVC_iPad::lastSelectedRowChanged));
}
