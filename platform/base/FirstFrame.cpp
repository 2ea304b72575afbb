/*
 * Keeps one process-wide gate, a flag and a task list. after() fills the list while a hold is on,
 * and drawn() empties it onto the main queue in order.
 */
#include "base/FirstFrame.h"

#include <utility>
#include <vector>

namespace base::first_frame {

namespace {

struct Gate {
    bool held = false;
    std::vector<Task> waiting;
};

Gate& gate() {
    static Gate shared;
    return shared;
}

}  // namespace

void hold() {
    gate().held = true;
}

void drawn() {
    auto& g = gate();
    if (!g.held) return;
    g.held = false;
    // std::exchange empties the list before dispatch; drawn() without a hold does nothing.
    for (auto& task : std::exchange(g.waiting, {})) mainQueue().async(std::move(task));
}

void after(Task task) {
    auto& g = gate();
    if (g.held) {
        g.waiting.push_back(std::move(task));
    } else {
        mainQueue().async(std::move(task));
    }
}

bool waiting() {
    return gate().held;
}

void reset() {
    auto& g = gate();
    g.held = false;
    g.waiting.clear();
}

}  // namespace base::first_frame
