/*
 * Keeps one process-wide list of reset callbacks. add appends a callback and returns true so it
 * can initialise a static, and resetAll runs the callbacks newest first.
 */
#include "services/TamvoSingletonRegistry.h"

#include <vector>

namespace {

std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

bool TamvoSingletonRegistry::add(std::function<void()> reset) {
    resets().push_back(std::move(reset));
    return true;
}

void TamvoSingletonRegistry::resetAll() {
    auto& list = resets();
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}
