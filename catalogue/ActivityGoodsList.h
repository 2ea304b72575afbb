#pragma once
// The goods of one activity or promotion as its lists page them: ten a
// page, page 1 replacing what was shown and later pages appended, a short or
// empty page ending the paging. Every request carries a ticket, so a late
// reply of an older request (a pull-down overtook a pull-up) is dropped; a
// refused or failed page steps back, so the next pull asks it again.

#include <cstdint>
#include <optional>
#include <string>

#include "base/Json.h"
#include "net/Params.h"

class ActivityGoodsList {
  public:
    static constexpr int kPageSize = 10;

    struct Query {
        net::Params params;
        std::uint64_t ticket = 0;
        unsigned page = 1;
    };

    const std::string& actionId() const { return actionId_; }
    void setActionId(std::string actionId) { actionId_ = std::move(actionId); }
    unsigned currentPage() const { return currentPage_; }
    bool hasNextPage() const { return hasNextPage_; }
    const base::json::Json& goods() const { return goods_; }
    bool isEmpty() const { return goods_.empty(); }
    int count() const { return int(goods_.size()); }
    // Goods at `index`, or null past the end.
    const base::json::Json* goodsAt(int index) const;

    // Pull-down: page 1 again, a further page expected.
    void loadNewPage();
    // Pull-up: false (and nothing changes) when no further page is expected.
    bool loadNextPage();
    // The reload after a failure asks the failed page again.
    void retryFailedPage();

    // The request of the current page (activityId, page.pageSize,
    // page.pageNumber); it supersedes every earlier one.
    Query makeQuery();
    // An accepted reply of `query`: false when the query was stale.
    bool take(const Query& query, const base::json::Json& reply);
    // `query` was refused or failed: false when it was stale. A later
    // page steps back to the one shown.
    bool fail(const Query& query);

  private:
    bool isCurrent(const Query& query) const { return query.ticket == ticket_; }

    std::string actionId_;
    unsigned currentPage_ = 1;
    bool hasNextPage_ = true;
    base::json::Json goods_ = base::json::Json::array();
    std::uint64_t ticket_ = 0;
    std::optional<unsigned> failedPage_;
};
