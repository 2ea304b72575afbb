#pragma once
// Memory is short: every cache that registered here lets go of what it can
// build again (decoded pictures, mostly). The host says so when the system
// does; tests and tools may too. Main thread only.

#include <functional>

namespace base {

// `release` runs on each warning until removeMemoryWarningHandler(owner).
void addMemoryWarningHandler(const void* owner, std::function<void()> release);
void removeMemoryWarningHandler(const void* owner);
// Runs every handler, in the order they were added.
void receiveMemoryWarning();

}  // namespace base
