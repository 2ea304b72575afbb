/*
 * Keeps at most one waiter per owner in a static map and, on an answer, empties the map and queues
 * each waiter on the main queue.
 */
#include "services/TamvoServerBack.h"

#include <map>
#include <utility>

#include "base/RunLoop.h"
#include "services/TamvoSingletonRegistry.h"

namespace {

std::map<const void*, TamvoServerBack::Waiter>& waiters() {
    static std::map<const void*, TamvoServerBack::Waiter> waiting;
    return waiting;
}

const bool serverBackRegistered = TamvoSingletonRegistry::add(&TamvoServerBack::resetForTesting);

}  // namespace

void TamvoServerBack::atNextAnswer(const void* owner, Waiter waiter) {
    // An empty waiter is dropped, so it never replaces the owner's earlier one.
    if (waiter) waiters()[owner] = std::move(waiter);
}

void TamvoServerBack::forget(const void* owner) {
    waiters().erase(owner);
}

void TamvoServerBack::answered() {
    // Swapping the map out first means a waiter that registers again waits for the next answer.
    if (waiters().empty()) return;
    // Not inside the answer's own handling: the waiters send requests of their own.
    for (auto& [owner, waiter] : std::exchange(waiters(), {})) base::mainQueue().async(std::move(waiter));
}

void TamvoServerBack::resetForTesting() {
    waiters().clear();
}
