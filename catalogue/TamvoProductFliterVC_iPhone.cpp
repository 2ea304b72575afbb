#include "catalogue/TamvoProductFliterVC_iPhone.h"

#include <any>
#include <string>

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "ui/WeakCalls.h"

void TamvoProductFliterVC_iPhone::initNotifi() {
    TamvoProductFliterVC::initNotifi();
    auto self = std::static_pointer_cast<TamvoProductFliterVC_iPhone>(shared_from_this());
    weak_calls::observe(self, kFilterNotification, &TamvoProductFliterVC_iPhone::filterNotified);
}

void TamvoProductFliterVC_iPhone::filterNotified(const base::Notification& notification) {
    getProductItemDataWithParam(&notification);
}

void TamvoProductFliterVC_iPhone::getProductItemDataWithParam(const base::Notification* notification) {
    if (notification) {
        const auto params = GoodsList::filterParams(notification->userInfo);
        if (!list_.setFilter(params, true)) {
            // The panel cleared: back to the category itself, from page 1.
            list_.setCategory(list_.categoryId(), list_.pathId());
        }
    } else {
        list_.setFilterType(GoodsList::kFilterMode);
    }
    startLoadDataWithType();
}
