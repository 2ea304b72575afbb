#include "services/TamvoDeviceCartMerge.h"

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "net/Error.h"
#include "services/ShopCartStore.h"
#include "services/TamvoMemberWatch.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "services/TamvoSingletonRegistry.h"

namespace {

std::unique_ptr<TamvoDeviceCartMerge>& instance() {
    static std::unique_ptr<TamvoDeviceCartMerge> merge;
    return merge;
}

const bool registered [[maybe_unused]] = TamvoSingletonRegistry::add(&TamvoDeviceCartMerge::resetForTesting);

using Outcome = TamvoUnsettledSends::Outcome;

}  // namespace

TamvoDeviceCartMerge& TamvoDeviceCartMerge::shared() {
    auto& merge = instance();
    if (!merge) merge.reset(new TamvoDeviceCartMerge());
    return *merge;
}

void TamvoDeviceCartMerge::resetForTesting() {
    instance().reset();
}

void TamvoDeviceCartMerge::merge() {
    if (underWay_) return;
    const auto member = member_watch::currentMember();
    if (member.empty()) return;
    auto cart = TamvoShopCartManager::shopCartManager();
    if (unknown_ && unknown_->member == member) {
        // Hers and not known yet: looked up first; its settling merges what is left.
        auto trace = traceOf(*unknown_);
        if (!TamvoUnsettledSends::shared().isUnsettled(trace.key))
            TamvoUnsettledSends::shared().unsettled(std::move(trace));
        return;
    }
    Sent sent{member, {}, {}};
    for (const auto& line : cart->deviceCart().lines()) {
        // Another member's merge may have taken it: it waits for her.
        if (unknown_ && unknown_->lines.count(line->goodsId())) continue;
        sent.lines[line->goodsId()] += line->goodsNum();
    }
    // Nothing to merge: the cart screens show her cart now.
    if (sent.lines.empty()) return base::NotificationCenter::defaultCenter().post("reloadShopChart");
    underWay_ = true;
    cart->getShoppingCartList(
        [this, life = std::weak_ptr<int>(life_), sent](const net::Request*,
                                                       const ShopCartList& list) mutable {
            if (life.expired()) return;
            // Her time ended while it was read: the lines wait for the next login.
            if (list.source != ShopCartList::Source::server || member_watch::currentMember() != sent.member) {
                underWay_ = false;
                return;
            }
            for (const auto& [goodsId, quantity] : sent.lines)
                sent.before[goodsId] = TamvoShopCartManager::quantityInCart(list, goodsId);
            send(std::move(sent));
        },
        // Nothing was sent: the lines stay for the next login.
        [this, life = std::weak_ptr<int>(life_)](const net::Request*, const net::Error*) {
            if (!life.expired()) underWay_ = false;
        });
}

void TamvoDeviceCartMerge::send(Sent sent) {
    TamvoShopCartManager::Lines lines;
    for (const auto& [goodsId, quantity] : sent.lines) {
        auto line = std::make_shared<TamvoShopCartItem>();
        line->setGoodsId(goodsId);
        line->setGoodsNum(quantity);
        lines.push_back(std::move(line));
    }
    const auto life = std::weak_ptr<int>(life_);
    TamvoShopCartManager::shopCartManager()->putIntoCart(
        lines,
        [this, life, sent](const net::Request*) {
            if (life.expired()) return;
            underWay_ = false;
            taken(sent);
        },
        [this, life, sent](const net::Request*, const net::Error* error) {
            if (life.expired()) return;
            underWay_ = false;
            // Refused, or it never reached the server: the lines stay for the next login.
            if (!error || !net::mayHaveBeenCarriedOut(*error)) return;
            unknown_ = sent;
            TamvoUnsettledSends::shared().unsettled(traceOf(sent));
        });
}

TamvoUnsettledSends::Trace TamvoDeviceCartMerge::traceOf(const Sent& sent) {
    const auto life = std::weak_ptr<int>(life_);
    // Her cart holds more of a goods it carried than before it.
    auto lookUp = [sent](TamvoUnsettledSends::LookedUp lookedUp) {
        TamvoShopCartManager::shopCartManager()->getShoppingCartList(
            [sent, lookedUp](const net::Request*, const ShopCartList& list) {
                if (list.source != ShopCartList::Source::server) return lookedUp(Outcome::unknown);
                for (const auto& [goodsId, before] : sent.before)
                    if (TamvoShopCartManager::quantityInCart(list, goodsId) > before)
                        return lookedUp(Outcome::carriedOut);
                lookedUp(Outcome::notCarriedOut);
            },
            lookedUp.unknownOnFailure());
    };
    std::vector<std::pair<std::string, std::string>> carried;
    for (const auto& [goodsId, quantity] : sent.lines)
        carried.emplace_back(goodsId, std::to_string(quantity));
    TamvoUnsettledSends::Trace trace{TamvoUnsettledSends::keyOf("cart_item!merger.action", carried), "",
                                     lookUp, [this, life, sent] {
                                         if (life.expired()) return;
                                         taken(sent);
                                         base::NotificationCenter::defaultCenter().post("reloadShopChart");
                                         // What was put in the device cart since goes too.
                                         merge();
                                     }};
    trace.member = sent.member;
    trace.notCarriedOut = [this, life] {
        if (life.expired()) return;
        // Her cart never got the lines: they go again (and nothing else waits for them).
        unknown_.reset();
        merge();
    };
    return trace;
}

void TamvoDeviceCartMerge::taken(const Sent& sent) {
    TamvoShopCartManager::shopCartManager()->deviceCart().take(sent.lines);
    if (unknown_ && unknown_->member == sent.member) unknown_.reset();
}
