#include "member/TamvoOrderCount.h"

#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoServerBack.h"
#include "services/TamvoShopCartManager.h"

int TamvoOrderCount::countIn(const nlohmann::json& reply) {
    return base::json::intValue(reply, "unPaidCount") + base::json::intValue(reply, "preCount");
}

TamvoOrderCount::~TamvoOrderCount() {
    TamvoServerBack::forget(this);
}

void TamvoOrderCount::forget() {
    ++*latest_;
    *failed_ = false;
    TamvoServerBack::forget(this);
}

void TamvoOrderCount::load(Shown shown, Unreached unreached) {
    if (!TamvoLoginManager::shareManager()->isLogin()) return;
    const std::uint64_t number = ++*latest_;
    std::weak_ptr<std::uint64_t> latest = latest_;
    auto underWay = underWay_;
    auto failed = failed_;
    ++*underWay;
    *failed = false;
    TamvoShopCartManager::shopCartManager()->getUnreadNum(
        [latest, number, underWay, shown](const net::Request*, const nlohmann::json& reply) {
            --*underWay;
            auto current = latest.lock();
            if (!current || *current != number || !TamvoLoginManager::shareManager()->isLogin()) return;
            if (shown) shown(countIn(reply));
        },
        // However it failed (a refusal the manager told included), the
        // count is not known: an old or missing badge must not read as it.
        [this, latest, number, underWay, failed, shown, unreached](const net::Request*,
                                                                   const net::Error* error) {
            --*underWay;
            auto current = latest.lock();
            if (!current || *current != number || !TamvoLoginManager::shareManager()->isLogin()) return;
            *failed = true;
            // No answer came: asked again once the server answers (the count
            // is alive while `latest` is, its owner forgetting it as it goes).
            if (error)
                TamvoServerBack::atNextAnswer(this, [this, latest, shown, unreached] {
                    if (latest.lock()) load(shown, unreached);
                });
            if (unreached) unreached();
        });
}
