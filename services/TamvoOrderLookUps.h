#pragma once
// Look-ups of the order sends that got no answer in time
// (services/TamvoUnsettledSends): what each would have left in the member's
// own lists, read through the shop manager's list operations once the server
// answers again. A list that gets no answer (or a refusal) makes the outcome
// unknown, to be looked up again later.

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "net/Params.h"
#include "services/TamvoUnsettledSends.h"

namespace order_look_ups {

using LookUp = std::function<void(TamvoUnsettledSends::LookedUp)>;

// The ids of the unpaid orders of `kind` for the product `form` names
// ("product.id"), read before an order of that one goods is saved: its
// look-up takes none of them for the order the save stored.
using OrderIds = std::set<std::string>;

// Reads every page of the member's unpaid orders; `read` gets the ids of
// those of `kind` for the product `form` names, else `unread` the failure.
void unpaidOrdersOf(const net::Params& form, std::string kind, std::function<void(OrderIds)> read,
                    std::function<void(const net::Request*, const net::Error*)> unread);

// An order a look-up found: its id, and its number as the member reads it.
struct FoundOrder {
    std::string id;
    std::string sn;
};

// The cart lines a save names ("cartItems": ids separated by commas).
std::set<std::string> cartIdsOf(const net::Params& form);

// The order a save of `kind` ("normal", "preOrder", "combo") with `form`
// stored, put in `found` when carried out. A cart order was stored
// once none of the cart lines it names ("cartItems") is left in the cart:
// the server takes them out as it stores the order; it is then the newest
// unpaid order with as many lines. A pre-order or a package is the newest
// unpaid order of its kind for the product it names ("product.id") that is
// not among `before`, the orders of that goods left unpaid before the save.
LookUp savedOrder(const net::Params& form, std::string kind, std::shared_ptr<FoundOrder> found,
                  OrderIds before);

// Whether order `orderId` was paid: it no longer stands in the list it
// waited for this payment in (`waitingIn`: 0 unpaid, 1 a pre-order's rest)
// and stands in a later one (an order deleted meanwhile was not paid).
LookUp paidOrder(std::string orderId, int waitingIn);

// Whether order `orderId` was deleted: it no longer stands among the unpaid ones.
LookUp deletedOrder(std::string orderId);

// Whether goods line `goodsId` of the finished order `orderId` carries
// `mark` ("iscomment", "isshoworder"): its comment or show-order was stored.
LookUp markedLine(std::string orderId, std::string goodsId, std::string mark);

// Whether a show-order of `title` and `content` stands among the newest
// posts of goods `goodsId`.
LookUp postedShowOrder(std::string goodsId, std::string title, std::string content);

}  // namespace order_look_ups
