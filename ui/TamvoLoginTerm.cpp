#include "ui/TamvoLoginTerm.h"

#include <atomic>

namespace login_term {

namespace {
// Never reset: a number once passed means a login that is over, in a test too.
std::atomic<std::uint64_t> term{1};
}  // namespace

std::uint64_t current() {
    return term.load(std::memory_order_relaxed);
}

void advance() {
    term.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace login_term
