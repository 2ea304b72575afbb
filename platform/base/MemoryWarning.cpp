/*
 * Keeps one process-wide list of owner and callback pairs. A warning calls each callback in the
 * order it was added.
 */
#include "base/MemoryWarning.h"

#include <utility>
#include <vector>

namespace base {

namespace {

using MemoryWarningHandlers = std::vector<std::pair<const void*, std::function<void()>>>;

MemoryWarningHandlers& memoryWarningHandlers() {
    static MemoryWarningHandlers handlers;
    return handlers;
}

}  // namespace

void addMemoryWarningHandler(const void* owner, std::function<void()> release) {
    memoryWarningHandlers().emplace_back(owner, std::move(release));
}

void removeMemoryWarningHandler(const void* owner) {
    // Removes every entry of that owner, so an owner added twice goes in one call.
    std::erase_if(memoryWarningHandlers(), [owner](const auto& entry) { return entry.first == owner; });
}

void receiveMemoryWarning() {
    // A copy: a handler may add or remove handlers.
    const MemoryWarningHandlers handlers = memoryWarningHandlers();
    // The loop runs over the copy, so a handler removed by an earlier one during this warning
    // still runs once.
    for (const auto& [owner, release] : handlers) release();
}

}  // namespace base
