/*
 * Holds the loaded orders of one list kind and applies paging decisions to them. selectKind,
 * reload and nextRequest get requests from paging_. params turns a request into query parameters
 * with the current kind. accept and fail change orders_ as paging_'s outcome says. The remaining
 * members find, remove, reinsert and mark orders in place.
 */
#include "orders/OrderListModel.h"

#include <algorithm>

#include "services/TamvoShopCartItem.h"

OrderListModel::OrderListModel(int kind) : kind_(kind) {}

OrderListModel::Request OrderListModel::selectKind(int kind) {
    kind_ = kind;
    // orders_ is not cleared here; the old orders stay until accept or fail replaces them.
    return paging_.first();
}

OrderListModel::Request OrderListModel::reload() {
    return paging_.first();
}

std::optional<OrderListModel::Request> OrderListModel::nextRequest() {
    // No new request is made while one is still loading.
    if (paging_.isLoading()) return std::nullopt;
    // An empty list asks for the first page again rather than a next one.
    if (orders_.empty()) return paging_.first();
    return paging_.next();
}

net::Params OrderListModel::params(const Request& request) const {
    net::Params params;
    params.add("orderType", kind_);
    params.add("pager.pageSize", kPageSize);
    params.add("pager.pageNumber", request.page);
    return params;
}

bool OrderListModel::accept(const Request& request, const Orders& page) {
    const auto outcome = paging_.accept(request, page.size());
    if (outcome == ListPaging::Outcome::drop) return false;
    // A drop leaves the orders untouched, and a replace clears them before the page is appended.
    if (outcome == ListPaging::Outcome::replace) orders_.clear();
    orders_.insert(orders_.end(), page.begin(), page.end());
    return true;
}

bool OrderListModel::fail(const Request& request) {
    // The orders are cleared only when paging_ accepts the failure for this request.
    if (!paging_.fail(request)) return false;
    orders_.clear();
    return true;
}

std::optional<int> OrderListModel::countAfterPage(bool tablet) const {
    // The count comes from the first order's totalcount, and is 0 when there are no orders.
    const int count = orders_.empty() ? 0 : orders_.front()->totalcount();
    switch (kind_) {
        case kUnpaid:
            return count;
        case kPreOrder:
            // Pre-orders are counted only on the tablet; the phone gets 0, and other kinds get no
            // count.
            return tablet ? count : 0;
        default:
            return std::nullopt;
    }
}

std::string OrderListModel::badgeText(int count) {
    // For example, 5 gives "5", 99 gives "99", 100 gives "...", and 0 gives "", which hides the
    // badge.
    if (count < 1) return {};
    return count < 100 ? std::to_string(count) : "...";
}

std::shared_ptr<TamvoShopCartItem> OrderListModel::order(const std::string& orderId) const {
    for (const auto& order : orders_) {
        if (order->orderId() == orderId) return order;
    }
    return nullptr;
}

bool OrderListModel::remove(const std::string& orderId) {
    for (auto it = orders_.begin(); it != orders_.end(); ++it) {
        if ((*it)->orderId() != orderId) continue;
        // Only the first order with the id is removed.
        orders_.erase(it);
        return true;
    }
    return false;
}

void OrderListModel::putBack(std::size_t at, std::shared_ptr<TamvoShopCartItem> order) {
    if (!order) return;
    // The position is clamped: inserting at 10 into three orders appends.
    orders_.insert(orders_.begin() + std::ptrdiff_t(std::min(at, orders_.size())), std::move(order));
}

bool OrderListModel::markLine(const std::string& orderId, const std::string& goodsId, const char* key) {
    auto found = order(orderId);
    if (!found || !found->orderArray() || !found->orderArray()->is_array()) return false;
    for (auto& line : *found->orderArray()) {
        if (!line.is_object() || base::json::stringValue(line, "goodsid") != goodsId) continue;
        // Only the first line with the goods id is marked. Setting the flag keeps offeredLines
        // from offering that line again.
        line[key] = true;
        return true;
    }
    return false;
}

bool OrderListModel::setHoldOn(const std::string& orderId, bool holdOn) {
    auto found = order(orderId);
    if (!found) return false;
    found->setIsHoldOn(holdOn);
    return true;
}

std::vector<base::json::Json> OrderListModel::offeredLines(const base::json::Json& lines, const char* key) {
    std::vector<base::json::Json> offered;
    if (!lines.is_array()) return offered;
    for (const auto& line : lines) {
        if (!base::json::boolValue(line, key)) offered.push_back(line);
    }
    return offered;
}
