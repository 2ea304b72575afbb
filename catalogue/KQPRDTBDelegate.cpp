/*
 * Provides a bounds-checked goods lookup and forwards scroll events to a pull-refresh table. It
 * turns the table's load requests into notifications that carry this source as their object.
 */
#include "catalogue/KQPRDTBDelegate.h"

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "ui/UITableViewPull.h"

const base::json::Json* KQPRDTBDelegate::goodsAt(int index) const {
    if (index < 0 || index >= goodsCount()) return nullptr;
    return &productArray_[size_t(index)];
}

void KQPRDTBDelegate::scrollViewDidScroll(kit::ScrollView& scrollView) {
    // Scroll views that are not a UITableViewPull are ignored.
    if (auto* table = dynamic_cast<UITableViewPull*>(&scrollView)) table->tableViewDidScroll();
}

void KQPRDTBDelegate::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool) {
    if (auto* table = dynamic_cast<UITableViewPull*>(&scrollView)) table->tableViewDidEndDragging();
}

void KQPRDTBDelegate::tableViewNeedLoadNewData() {
    // Posting this source as the object lets each list listen only to its own table.
    base::NotificationCenter::defaultCenter().post(kLoadNewNotification, {}, {}, this);
}

void KQPRDTBDelegate::tableViewNeedLoadNextPageData() {
    base::NotificationCenter::defaultCenter().post(kLoadNextNotification, {}, {}, this);
}
