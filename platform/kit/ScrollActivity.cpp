#include "kit/ScrollActivity.h"

#include <map>
#include <vector>

#include "base/RunLoop.h"

namespace kit {

namespace {

std::map<ScrollActivity::ObserverId, std::function<void()>>& observers() {
    static std::map<ScrollActivity::ObserverId, std::function<void()>> all;
    return all;
}

ScrollActivity::ObserverId nextObserverId = 1;

}  // namespace

ScrollActivity::Hold::Hold() {
    ++count_;
}

ScrollActivity::Hold::~Hold() {
    lower();
}

void ScrollActivity::lower() {
    if (count_ > 0) --count_;
    // A task per drop to zero, not a flag: a dropped task (a run-loop reset)
    // must not keep later ends from being heard.
    if (count_ == 0) base::mainQueue().async([] { notifyEnd(); });
}

void ScrollActivity::notifyEnd() {
    if (isScrolling()) return;
    // Observers may add or remove observers while they run.
    std::vector<ObserverId> ids;
    for (const auto& [id, observer] : observers()) ids.push_back(id);
    for (const ObserverId id : ids) {
        if (isScrolling()) return;
        const auto found = observers().find(id);
        if (found == observers().end()) continue;
        const auto observer = found->second;
        observer();
    }
}

ScrollActivity::ObserverId ScrollActivity::addEndObserver(std::function<void()> observer) {
    const ObserverId id = nextObserverId++;
    observers()[id] = std::move(observer);
    return id;
}

void ScrollActivity::removeEndObserver(ObserverId id) {
    observers().erase(id);
}

}  // namespace kit
