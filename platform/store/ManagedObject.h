#pragma once
// One row of an entity, as its store's fetch or insert hands it out. Changes
// made through setValue stay in memory until the store saves them; the store
// hands out one object per row, so every holder sees the same values.
// Main thread only, like the store.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/Model.h"
#include "store/Value.h"

namespace store {

struct ChangeSet;

class ManagedObject : public std::enable_shared_from_this<ManagedObject> {
  public:
    enum class State {
        inserted,  // waiting for the next save to be written
        saved,     // in the file (possibly with unsaved changes)
        deleted,   // waiting for the next save to be removed
        gone,      // removed from the file, or an insertion that was dropped
    };

    const Entity& entity() const { return *entity_; }
    // The row's key in its table; 0 until the object has been saved.
    std::int64_t objectId() const { return id_; }
    State state() const { return state_; }
    bool hasUnsavedValues() const { return state_ == State::saved && changed_; }

    // The attribute's value; absent for an unset or unknown attribute.
    const Value& value(const std::string& attribute) const;
    // Typed readers: the value when it has that type, else "" or 0.
    std::string text(const std::string& attribute) const;
    std::int64_t integer(const std::string& attribute) const;
    double real(const std::string& attribute) const;

    // False (with a log line) for an attribute the entity lacks or a value of
    // another type; the object is then unchanged.
    bool setValue(const std::string& attribute, Value value);

    // Only a store makes objects.
    class Key {
        friend class ObjectStore;
        Key() = default;
    };
    ManagedObject(Key, std::shared_ptr<const Entity> entity, std::weak_ptr<ChangeSet> changes);

  private:
    friend class ObjectStore;

    std::shared_ptr<const Entity> entity_;
    std::weak_ptr<ChangeSet> changes_;
    std::int64_t id_ = 0;
    std::uint64_t insertionOrder_ = 0;
    State state_ = State::inserted;
    bool changed_ = false;
    std::vector<Value> values_;       // in the entity's attribute order
    std::vector<Value> savedValues_;  // as in the file, to return to on rollback
};

}  // namespace store
