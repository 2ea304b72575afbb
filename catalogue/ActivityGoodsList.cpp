/*
 * Holds the paging state of one activity's goods list between its requests and replies. Pull-downs
 * and pull-ups only move the page number; the caller then asks makeQuery for the request, and its
 * reply goes to take or its failure to fail. Each query's ticket must still be the newest for its
 * answer to change anything.
 */
#include "catalogue/ActivityGoodsList.h"

#include <nlohmann/json.hpp>

const base::json::Json* ActivityGoodsList::goodsAt(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return &goods_[size_t(index)];
}

// The shown goods stay until page 1's reply arrives in take, which then replaces them.
void ActivityGoodsList::loadNewPage() {
    currentPage_ = 1;
    hasNextPage_ = true;
    failedPage_.reset();
}

bool ActivityGoodsList::loadNextPage() {
    if (!hasNextPage_) return false;
    ++currentPage_;
    failedPage_.reset();
    return true;
}

void ActivityGoodsList::retryFailedPage() {
    if (failedPage_) currentPage_ = *failedPage_;
    failedPage_.reset();
}

ActivityGoodsList::Query ActivityGoodsList::makeQuery() {
    Query query;
    query.ticket = ++ticket_;
    query.page = currentPage_;
    query.params = {{"activityId", actionId_},
                    {"page.pageSize", std::to_string(kPageSize)},
                    {"page.pageNumber", std::to_string(currentPage_)}};
    return query;
}

// A page with fewer than kPageSize goods ends the paging; for example, 7 goods on page 3 clear
// hasNextPage.
bool ActivityGoodsList::take(const Query& query, const base::json::Json& reply) {
    if (!isCurrent(query)) return false;
    if (query.page == 1) goods_ = base::json::Json::array();
    const auto& page = base::json::arrayValue(reply, "goodsList");
    if (page.size() < size_t(kPageSize)) hasNextPage_ = false;
    for (const auto& goods : page) goods_.push_back(goods);
    return true;
}

bool ActivityGoodsList::fail(const Query& query) {
    if (!isCurrent(query)) return false;
    failedPage_ = query.page;
    // Stepping back lets the next loadNextPage ask the failed page again; a failed page 1 leaves
    // the current page at 1.
    if (query.page > 1) currentPage_ = query.page - 1;
    return true;
}
