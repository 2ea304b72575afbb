/*
 * Decides whether an order action that got no reply took effect by paging through the member's
 * order lists via TamvoShopCartManager, looking for the trace the action would leave. OrderSearch
 * drives the paging: it matches each page, then moves to the next page or the next list. It ends
 * with done receiving the match, a null order, or an empty optional on failure. Each LookUp built
 * here wraps such searches and maps their result onto carriedOut, notCarriedOut or unknown.
 */
#include "services/TamvoOrderLookUps.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "base/Json.h"
#include "services/TamvoProductManager.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"

namespace order_look_ups {

namespace {

using Outcome = TamvoUnsettledSends::Outcome;
using Order = std::shared_ptr<TamvoShopCartItem>;

// The server's largest page: a member's list is read in few requests.
constexpr int kLookUpPageSize = 100;
// The order lists of the order screens.
constexpr int kUnpaid = 0;
// List kinds are numbered in stage order; paidOrder reads the kinds after the one an order waited
// in, up to this one, as the later lists.
constexpr int kHistory = 2;
// Pages read of a list when every one may be needed.
constexpr int kEveryPage = 1000;

// Reads the order lists `kinds` one after the other, page by page, until
// `match` picks an order; `done` gets it, or null once every list ended
// (none matched), or none at all when a page got no answer.
struct OrderSearch : std::enable_shared_from_this<OrderSearch> {
    using Match = std::function<bool(const TamvoShopCartItem&)>;
    using Done = std::function<void(std::optional<Order>)>;
    using Failed = std::function<void(const net::Request*, const net::Error*)>;

    std::vector<int> kinds;
    Match match;
    Done done;
    // When given, a page without an answer ends here instead, with its failure.
    Failed failed;
    // Pages read of each list at most; the newest come first.
    int pagesPerList = kEveryPage;
    // Index into kinds of the list being read, and the 1-based page number within it.
    std::size_t kind = 0;
    int page = 1;

    void next() {
        // Past the last list nothing matched, so done receives a null order rather than an empty
        // optional.
        if (kind >= kinds.size()) return done(Order{});
        net::Params params;
        params.add("orderType", kinds[kind])
            .add("pager.pageSize", kLookUpPageSize)
            .add("pager.pageNumber", page);
        // The request callbacks hold this shared pointer, and that is what keeps the search alive
        // between pages.
        auto self = shared_from_this();
        TamvoShopCartManager::shopCartManager()->getOrderList(
            params,
            [self](const net::Request*, const TamvoShopCartManager::Lines& orders) { self->read(orders); },
            [self](const net::Request* request, const net::Error* error) {
                // A given failure handler replaces done entirely, so done is not called for that
                // search.
                if (self->failed) return self->failed(request, error);
                self->done(std::nullopt);
            });
    }
    void read(const TamvoShopCartManager::Lines& orders) {
        for (const auto& order : orders)
            if (order && match(*order)) return done(order);
        // A short page means the list ended, and reaching the page cap also moves on. For example,
        // 230 orders read pages of 100, 100 and 30, then the next list. With pagesPerList 1 only
        // the newest page is read.
        if (int(orders.size()) < kLookUpPageSize || page >= pagesPerList) {
            ++kind;
            page = 1;
        } else {
            ++page;
        }
        next();
    }
};

void search(std::vector<int> kinds, OrderSearch::Match match, OrderSearch::Done done,
            int pagesPerList = kEveryPage, OrderSearch::Failed failed = nullptr) {
    auto search = std::make_shared<OrderSearch>();
    search->kinds = std::move(kinds);
    search->match = std::move(match);
    search->done = std::move(done);
    search->failed = std::move(failed);
    search->pagesPerList = pagesPerList;
    search->next();
}

// Whether `order` is one of `kind` whose first line is of product `productId`.
bool isOrderOf(const TamvoShopCartItem& order, const std::string& kind, const std::string& productId) {
    // Only the first line's productid is compared, and an order with no lines never matches.
    const auto* lines = order.orderArray().get();
    return order.orderKind() == kind && lines && lines->is_array() && !lines->empty() &&
           base::json::stringValue(lines->front(), "productid") == productId;
}

std::size_t linesOf(const TamvoShopCartItem& order) {
    return order.orderArray() && order.orderArray()->is_array() ? order.orderArray()->size() : 0;
}

// The newest unpaid order `match` picks, its id in `found`.
void findNewestUnpaid(OrderSearch::Match match, std::shared_ptr<FoundOrder> found,
                      TamvoUnsettledSends::LookedUp lookedUp) {
    // Only the first page of unpaid orders is read. An order not among those 100 ends the search
    // with a null order, which counts as not carried out.
    search(
        {kUnpaid}, std::move(match),
        [found, lookedUp](std::optional<Order> order) {
            // No answer gives unknown; a null order means nothing matched, so the save was not
            // stored.
            if (!order) return lookedUp(Outcome::unknown);
            if (!*order) return lookedUp(Outcome::notCarriedOut);
            *found = {(*order)->orderId(), (*order)->orderSn()};
            lookedUp(Outcome::carriedOut);
        },
        1, lookedUp.unknownOnFailure());
}

}  // namespace

std::set<std::string> cartIdsOf(const net::Params& form) {
    std::set<std::string> ids;
    const std::string listed = form.value("cartItems");
    std::size_t start = 0;
    // Splits on commas and drops empty pieces: "a,,b," gives {"a","b"}, and an empty value gives
    // an empty set. The <= bound lets the final piece, which ends at the string's end, be read.
    while (start <= listed.size()) {
        const auto comma = std::min(listed.find(',', start), listed.size());
        if (comma > start) ids.insert(listed.substr(start, comma - start));
        start = comma + 1;
    }
    return ids;
}

void unpaidOrdersOf(const net::Params& form, std::string kind, std::function<void(OrderIds)> read,
                    std::function<void(const net::Request*, const net::Error*)> unread) {
    auto ids = std::make_shared<OrderIds>();
    search(
        {kUnpaid},
        [ids, kind, productId = form.value("product.id")](const TamvoShopCartItem& order) {
            // The match never accepts, so the search walks every page of unpaid orders and
            // collects ids along the way; done then receives null and read gets the collected set.
            if (isOrderOf(order, kind, productId)) ids->insert(order.orderId());
            // Every page is read.
            return false;
        },
        [ids, read](std::optional<Order>) { read(*ids); }, kEveryPage, std::move(unread));
}

LookUp savedOrder(const net::Params& form, std::string kind, std::shared_ptr<FoundOrder> found,
                  OrderIds before) {
    const auto cartIds = cartIdsOf(form);
    const auto productId = form.value("product.id");
    return [cartIds, productId, kind, found, before](TamvoUnsettledSends::LookedUp lookedUp) {
        // Without cart ids the save named one product, so a new unpaid order of that product that
        // is not among before counts as stored.
        if (cartIds.empty()) {
            return findNewestUnpaid(
                [kind, productId, before](const TamvoShopCartItem& order) {
                    return isOrderOf(order, kind, productId) && !before.count(order.orderId());
                },
                found, lookedUp);
        }
        TamvoShopCartManager::shopCartManager()->getShoppingCartList(
            [cartIds, kind, found, lookedUp](const net::Request*, const ShopCartList& cart) {
                // Any named cart line still in the cart means the order was not stored.
                const bool left = std::any_of(cart.lines.begin(), cart.lines.end(), [&](const auto& line) {
                    return line && cartIds.count(line->cartid());
                });
                if (left) return lookedUp(Outcome::notCarriedOut);
                findNewestUnpaid(
                    [kind, count = cartIds.size()](const TamvoShopCartItem& order) {
                        // A cart order is recognised by its kind and by having exactly as many
                        // lines as cart ids were sent; the products are not compared.
                        return order.orderKind() == kind && linesOf(order) == count;
                    },
                    found, lookedUp);
            },
            lookedUp.unknownOnFailure());
    };
}

LookUp paidOrder(std::string orderId, int waitingIn) {
    return [orderId, waitingIn](TamvoUnsettledSends::LookedUp lookedUp) {
        auto isIt = [orderId](const TamvoShopCartItem& order) { return order.orderId() == orderId; };
        search(
            {waitingIn}, isIt,
            [isIt, waitingIn, lookedUp](std::optional<Order> waiting) {
                // The list the order waited in is read in full first; if the order is still there,
                // it was not paid.
                if (!waiting) return lookedUp(Outcome::unknown);
                if (*waiting) return lookedUp(Outcome::notCarriedOut);
                std::vector<int> later;
                // For waitingIn 0 this reads lists 1 and 2; for waitingIn 1 it reads only list 2.
                for (int kind = waitingIn + 1; kind <= kHistory; ++kind) later.push_back(kind);
                search(
                    later, isIt,
                    [lookedUp](std::optional<Order> moved) {
                        if (!moved) return lookedUp(Outcome::unknown);
                        // Gone from its list and found in a later one counts as paid. Found
                        // nowhere, as after a deletion, counts as not paid.
                        lookedUp(*moved ? Outcome::carriedOut : Outcome::notCarriedOut);
                    },
                    kEveryPage, lookedUp.unknownOnFailure());
            },
            kEveryPage, lookedUp.unknownOnFailure());
    };
}

LookUp deletedOrder(std::string orderId) {
    return [orderId](TamvoUnsettledSends::LookedUp lookedUp) {
        search(
            {kUnpaid}, [orderId](const TamvoShopCartItem& order) { return order.orderId() == orderId; },
            [lookedUp](std::optional<Order> order) {
                if (!order) return lookedUp(Outcome::unknown);
                // The sense is reversed here: an order still among the unpaid means the deletion
                // did not happen.
                lookedUp(*order ? Outcome::notCarriedOut : Outcome::carriedOut);
            },
            kEveryPage, lookedUp.unknownOnFailure());
    };
}

LookUp markedLine(std::string orderId, std::string goodsId, std::string mark) {
    return [orderId, goodsId, mark](TamvoUnsettledSends::LookedUp lookedUp) {
        search(
            {kHistory}, [orderId](const TamvoShopCartItem& order) { return order.orderId() == orderId; },
            [goodsId, mark, lookedUp](std::optional<Order> order) {
                if (!order) return lookedUp(Outcome::unknown);
                bool marked = false;
                // Only the history list is searched. Any line with the goods id whose mark reads
                // true is enough, and an order that is not found counts as not marked.
                if (*order && (*order)->orderArray() && (*order)->orderArray()->is_array()) {
                    for (const auto& line : *(*order)->orderArray())
                        if (base::json::stringValue(line, "goodsid") == goodsId &&
                            base::json::boolValue(line, mark))
                            marked = true;
                }
                lookedUp(marked ? Outcome::carriedOut : Outcome::notCarriedOut);
            },
            kEveryPage, lookedUp.unknownOnFailure());
    };
}

LookUp postedShowOrder(std::string goodsId, std::string title, std::string content) {
    return [goodsId, title, content](TamvoUnsettledSends::LookedUp lookedUp) {
        // Only the newest 20 posts of the goods are read, so a matching post further back counts
        // as not posted.
        TamvoProductManager::shareManager()->getShowOrderListResultWith(
            {{"showOrder.goods.id", goodsId}, {"pager.pageSize", "20"}, {"pager.pageNumber", "1"}},
            [title, content, lookedUp](const nlohmann::json& reply) {
                // A refused reply or one that is not an object gives unknown rather than
                // notCarriedOut.
                if (!reply.is_object() || base::json::intValue(reply, "ResultStatus") != 200)
                    return lookedUp(Outcome::unknown);
                const auto& posts = base::json::arrayValue(reply, "list");
                const bool found = std::any_of(posts.begin(), posts.end(), [&](const nlohmann::json& post) {
                    return base::json::stringValue(post, "title") == title &&
                           base::json::stringValue(post, "content") == content;
                });
                lookedUp(found ? Outcome::carriedOut : Outcome::notCarriedOut);
            },
            lookedUp.unknownOnFailure());
    };
}

}  // namespace order_look_ups
