#pragma once
// The state of one order list, shared by the phone list (one kind a screen)
// and the tablet list (three kinds as tabs): the kind, the orders loaded so
// far, four a page, and what a page means for the order counts.
//
// Every request carries its page and the generation of the list it was
// asked for: page 1 replaces the orders, later pages append, and an answer
// to a request older than the last reload or kind switch changes nothing.
// Each reload from page 1 reopens paging; a short page closes it. A failed
// page empties the list, so the next request asks page 1 again.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"
#include "net/Params.h"
#include "ui/ListPaging.h"

class TamvoShopCartItem;

class OrderListModel {
  public:
    enum Kind { kUnpaid = 0, kPreOrder = 1, kHistory = 2 };
    static constexpr int kPageSize = 4;
    static constexpr const char* kCommentKey = "iscomment";
    static constexpr const char* kShowOrderKey = "isshoworder";

    using Orders = std::vector<std::shared_ptr<TamvoShopCartItem>>;
    using Request = ListPaging::Request;

    explicit OrderListModel(int kind = kUnpaid);

    int orderViewType() const { return kind_; }
    const Orders& orders() const { return orders_; }
    bool hasNextPage() const { return paging_.hasNextPage(); }
    bool isLoading() const { return paging_.isLoading(); }
    // The page last shown (0 before the first and after a failure).
    int currentPage() const { return paging_.currentPage(); }

    // Page 1 of another kind (a tablet tab); the orders shown stay until it arrives.
    Request selectKind(int kind);
    // Page 1 of the same kind again.
    Request reload();
    // What a return to the list or a pull-up asks: page 1 while nothing is
    // listed, else the next page; none while a page is under way or after the last.
    std::optional<Request> nextRequest();
    // "orderType", "pager.pageSize", "pager.pageNumber".
    net::Params params(const Request& request) const;

    // An answered page; false when it answers an older request.
    bool accept(const Request& request, const Orders& page);
    // A failed or refused page: the list empties; false when it was stale.
    bool fail(const Request& request);

    // The count to post with "orderNumChange" after a page: the server's
    // count of the kind (0 with no order), on the tablet for the two counted
    // kinds, on the phone for the unpaid list; the phone's pre-order list
    // posts 0; the history posts nothing.
    std::optional<int> countAfterPage(bool tablet) const;
    // A badge: "" (hidden) below 1, "%d" below 100, else "...".
    static std::string badgeText(int count);

    std::shared_ptr<TamvoShopCartItem> order(const std::string& orderId) const;
    // Takes the first order of that id off the list; false when none.
    bool remove(const std::string& orderId);
    // Puts `order` back at position `at` (the end when past it): a deletion
    // that did not reach the server leaves the card where it was.
    void putBack(std::size_t at, std::shared_ptr<TamvoShopCartItem> order);
    // Marks the first goods line of `goodsId` in the first order of
    // `orderId` with `key` (kCommentKey, kShowOrderKey); false when none matches.
    bool markLine(const std::string& orderId, const std::string& goodsId, const char* key);
    // Expands or folds a phone card; false when no order has the id.
    bool setHoldOn(const std::string& orderId, bool holdOn);

    // The goods lines not yet marked with `key` (a missing mark counts as
    // not marked), in their order: what a comment or show-order sheet offers.
    static std::vector<base::json::Json> offeredLines(const base::json::Json& lines, const char* key);

  private:
    int kind_;
    ListPaging paging_{kPageSize, kPageSize};
    Orders orders_;
};
