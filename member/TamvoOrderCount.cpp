#include "member/TamvoOrderCount.h"

#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoShopCartManager.h"

int TamvoOrderCount::countIn(const nlohmann::json& reply) {
    return base::json::intValue(reply, "unPaidCount") + base::json::intValue(reply, "preCount");
}

void TamvoOrderCount::load(Shown shown, Unreached unreached) {
    if (!TamvoLoginManager::shareManager()->isLogin()) return;
    const std::uint64_t number = ++*latest_;
    std::weak_ptr<std::uint64_t> latest = latest_;
    auto underWay = underWay_;
    ++*underWay;
    TamvoShopCartManager::shopCartManager()->getUnreadNum(
        [latest, number, underWay, shown = std::move(shown)](const net::Request*,
                                                             const nlohmann::json& reply) {
            --*underWay;
            auto current = latest.lock();
            if (!current || *current != number || !TamvoLoginManager::shareManager()->isLogin()) return;
            if (shown) shown(countIn(reply));
        },
        // However it failed (a refusal the manager told included), the
        // count is not known: an old or missing badge must not read as it.
        [latest, number, underWay, unreached = std::move(unreached)](const net::Request*, const net::Error*) {
            --*underWay;
            auto current = latest.lock();
            if (!current || *current != number || !TamvoLoginManager::shareManager()->isLogin()) return;
            if (unreached) unreached();
        });
}
