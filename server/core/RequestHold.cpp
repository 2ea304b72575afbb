/*
 * Decides which paths only read, and runs the hold. Each held request gets a ticket and blocks in
 * waitIfHolding until current_ names that ticket. release moves the tickets from waiting_ into
 * turns_, and each carriedOut hands current_ to the next ticket, so held requests run one at a
 * time. All state sits behind mutex_; turnCame_ wakes the waiting requests and finished_ wakes
 * waitUntilFinished.
 */
#include "server/core/RequestHold.h"

#include <algorithm>
#include <array>

#include "server/core/Api.h"

namespace server {

namespace {

// The calls of either API that only read. A call not named here is taken as
// one that changes something (the harder case for a client that looks up
// what a send did).
constexpr std::array kShopLookUps = {
    "area!all.action",
    "cart_item!list.action",
    "comment!list.action",
    "coupon!getCouponList.action",
    "favourite!isFavourite.action",
    "favourite!list.action",
    "foucsImg.action",
    "member!getPoint.action",
    "message_center!getMessagePage.action",
    "mobie_manager!list.action",
    "mobie_manager!twoList.action",
    "order!getOrderNumber.action",
    "order!listForOrder.action",
    "order!routeQuery.action",
    "payment_config!list.action",
    "phone_no!list.action",
    "receiver!list.action",
    "shipping!getShippingList.action",
    "show_order!list.action",
    "store_manager!list.action",
};
constexpr std::array kForumLookUps = {
    "categoryTopic.action", "collList.action",     "foucsImg.action",       "getCount.action",
    "getMemberInfo.action", "isExistsColl.action", "listApplyFrind.action", "listFrind.action",
    "menu.action",          "message.action",      "myReplyTopic.action",   "myTopic.action",
    "topicInfo.action",     "voteItemList.action",
};

template <std::size_t N>
bool names(const std::array<const char*, N>& calls, std::string_view call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

}  // namespace

// Under the shop API a path is a look-up when it starts with "goods!" or is listed; under the
// forum API only when listed; a path under neither API is taken as a look-up.
bool isLookUp(std::string_view path) {
    const std::string_view shop = kShopApi;
    const std::string_view forum = kForumApi;
    if (path.starts_with(shop)) {
        const auto call = path.substr(shop.size());
        // Every goods call reads the catalogue.
        return call.starts_with("goods!") || names(kShopLookUps, call);
    }
    if (path.starts_with(forum)) return names(kForumLookUps, path.substr(forum.size()));
    // Pictures.
    return true;
}

void RequestHold::holdFromNow() {
    std::lock_guard lock(mutex_);
    holding_ = true;
}

void RequestHold::release(ResumeOrder order) {
    {
        std::lock_guard lock(mutex_);
        holding_ = false;
        // stable_partition keeps the arrival order inside each group: held A (change), B
        // (look-up), C (look-up) run as B, C, A.
        if (order == ResumeOrder::lookUpsFirst)
            std::stable_partition(waiting_.begin(), waiting_.end(),
                                  [](const Held& held) { return held.lookUp; });
        // These tickets go behind any tickets released earlier that have not yet run.
        for (const auto& held : waiting_) turns_.push_back(held.ticket);
        waiting_.clear();
        // While a held request is still running, its carriedOut starts the next turn; a turn
        // starts here only when none is running.
        if (current_ == 0) passTurn();
    }
    turnCame_.notify_all();
}

void RequestHold::passTurn() {
    current_ = 0;
    if (turns_.empty()) return;
    current_ = turns_.front();
    turns_.pop_front();
}

bool RequestHold::waitIfHolding(std::string_view path) {
    std::unique_lock lock(mutex_);
    if (!holding_) return false;
    // Tickets start at 1 because 0 in current_ means none is running.
    const auto ticket = nextTicket_++;
    waiting_.push_back({ticket, isLookUp(path)});
    // A request counts as unfinished from the moment it is held, not from its release.
    ++unfinished_;
    turnCame_.wait(lock, [&] { return current_ == ticket; });
    return true;
}

void RequestHold::carriedOut() {
    {
        std::lock_guard lock(mutex_);
        if (unfinished_ > 0) --unfinished_;
        // Must only follow a waitIfHolding that returned true: it ends the current turn whichever
        // ticket holds it.
        passTurn();
    }
    turnCame_.notify_all();
    finished_.notify_all();
}

bool RequestHold::waitUntilFinished(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // Rechecks the count each time carriedOut signals, until it is zero or the limit passes.
    return finished_.wait_for(lock, limit, [&] { return unfinished_ == 0; });
}

std::size_t RequestHold::unfinished() const {
    std::lock_guard lock(mutex_);
    return unfinished_;
}

}  // namespace server
