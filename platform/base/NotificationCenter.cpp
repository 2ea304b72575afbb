/*
 * Keeps a flat list of entries, each with a unique id, a name, an optional sender filter and a
 * shared handler. A post first collects the matching entries, then calls each one whose id is
 * still registered. Handlers are shared pointers, so a matched handler stays alive even if its
 * entry is erased during delivery. A spy, when set, sees each post before any observer.
 */
#include "base/NotificationCenter.h"

#include <algorithm>

namespace base {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, Handler handler,
                                     const void* sender) {
    // Ids come from a counter, so an entry re-added after removal gets a new id and is not taken
    // for the old one by a post in progress.
    entries_.push_back({nextId_++, observer, name, sender, std::make_shared<Handler>(std::move(handler))});
}

void NotificationCenter::removeObserver(const void* observer) {
    std::erase_if(entries_, [&](const Entry& e) { return e.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    std::erase_if(entries_, [&](const Entry& e) { return e.observer == observer && e.name == name; });
}

void NotificationCenter::post(const Notification& notification) {
    if (spy_) spy_(notification);
    // Observers may add or remove observers while being told; those removed
    // before their turn are not called, those added are called from the next post.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Handler>>> matching;
    for (const auto& e : entries_) {
        // A null sender on the entry matches any poster; otherwise both identities must be equal.
        if (e.name == notification.name && (!e.sender || e.sender == notification.sender)) {
            matching.emplace_back(e.id, e.handler);
        }
    }
    for (auto& [id, handler] : matching) {
        bool stillThere =
            std::any_of(entries_.begin(), entries_.end(), [id = id](const Entry& e) { return e.id == id; });
        if (stillThere) (*handler)(notification);
    }
}

void NotificationCenter::post(const std::string& name, std::any object, UserInfo userInfo,
                              const void* sender) {
    post(Notification{name, std::move(object), std::move(userInfo), sender});
}

void NotificationCenter::setSpy(Spy spy) {
    spy_ = std::move(spy);
}

void NotificationCenter::removeAll() {
    entries_.clear();
    spy_ = nullptr;
}

}  // namespace base
