#include "catalogue/TamvoProductFliterVC_iPad.h"

#include <any>
#include <string>

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "catalogue/KQPRDTBDelegate_iPad.h"
#include "catalogue/TamvoCategoryVC_iPad.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/UITableViewPull.h"
#include "ui/WeakCalls.h"

void TamvoProductFliterVC_iPad::setLeftViewController(
    const std::shared_ptr<TamvoCategoryVC_iPad>& categories) {
    leftViewController_ = categories;
    if (!categories) return;
    auto self = std::static_pointer_cast<TamvoProductFliterVC_iPad>(shared_from_this());
    categories->setLastSelectedRowObserver(
        weak_calls::call(self, &TamvoProductFliterVC_iPad::lastSelectedRowChanged));
}

void TamvoProductFliterVC_iPad::initNotifi() {
    TamvoProductFliterVC::initNotifi();
    auto self = std::static_pointer_cast<TamvoProductFliterVC_iPad>(shared_from_this());
    weak_calls::observe(self, kSearchActionNotification,
                        &TamvoProductFliterVC_iPad::receiveSearchNotification);
    weak_calls::observe(self, kFilterNotification, &TamvoProductFliterVC_iPad::filterNotified);
    weak_calls::observe(self, kAddedToCartNotification, &TamvoProductFliterVC_iPad::addNewItemToShopCart);
}

void TamvoProductFliterVC_iPad::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    if (auto categories = leftViewController()) categories->setIsCanClick(true);
}

void TamvoProductFliterVC_iPad::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    // Rows stay still while a goods detail covers the list.
    if (auto categories = leftViewController()) categories->setIsCanClick(false);
}

void TamvoProductFliterVC_iPad::receiveSearchNotification(const base::Notification& notification) {
    const auto* name = notification.info<std::string>("name");
    if (!name) return;
    if (!isViewLoaded()) view();
    filterBtn().setHidden(true);
    getProductItemDataWithKeyWords(&notification);
}

void TamvoProductFliterVC_iPad::filterNotified(const base::Notification& notification) {
    getProductItemDataWithParam(&notification);
}

void TamvoProductFliterVC_iPad::getProductItemDataWithParam(const base::Notification* notification) {
    if (notification) {
        const auto params = GoodsList::filterParams(notification->userInfo);
        if (!list_.setFilter(params, false)) return;
    } else {
        list_.setFilterType(GoodsList::kFilterMode);
    }
    startLoadDataWithType();
}

void TamvoProductFliterVC_iPad::addNewItemToShopCart(const base::Notification&) {
    if (auto* navigation = navigationController()) navigation->popToRootViewControllerAnimated(false);
}

void TamvoProductFliterVC_iPad::lastSelectedRowChanged() {
    if (productTableView()) productTableView()->reloadData();
}

std::shared_ptr<KQPRDTBDelegate> TamvoProductFliterVC_iPad::makeTableSource() const {
    return std::make_shared<KQPRDTBDelegate_iPad>();
}

gfx::Rect TamvoProductFliterVC_iPad::sortBarFrame(double) const {
    return {kSortBarX, kSortBarY, 310, 23};
}

void TamvoProductFliterVC_iPad::startHud(GoodsList::Mode mode) {
    // A filter reloads behind the open filter panel without blocking it.
    if (mode != GoodsList::kFilterMode) ProgressHUD::startIsEnabled(false);
}

void TamvoProductFliterVC_iPad::stopHudAfterReply() {
    ProgressHUD::stop();
}

void TamvoProductFliterVC_iPad::endLoadingAfterAllLoaded() {
    auto self = std::static_pointer_cast<TamvoProductFliterVC_iPad>(shared_from_this());
    base::performAfter(this, kAllLoadedEndDelay,
                       weak_calls::call(self, &TamvoProductFliterVC_iPad::endLoading));
    base::performAfter(this, kAllLoadedReloadDelay,
                       weak_calls::call(self, &TamvoProductFliterVC_iPad::lastSelectedRowChanged));
}
