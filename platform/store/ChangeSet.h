#pragma once
// What a store holds in memory between saves. Internal to platform/store.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace store {

class ManagedObject;

struct ChangeSet {
    std::vector<std::shared_ptr<ManagedObject>> inserted;  // in insertion order
    std::vector<std::shared_ptr<ManagedObject>> updated;
    std::vector<std::shared_ptr<ManagedObject>> deleted;
    // One object per row (entity, key); unchanged objects live only as long as
    // their callers hold them.
    std::map<std::pair<std::string, std::int64_t>, std::weak_ptr<ManagedObject>> registered;
    std::uint64_t insertions = 0;

    bool empty() const { return inserted.empty() && updated.empty() && deleted.empty(); }
};

}  // namespace store
