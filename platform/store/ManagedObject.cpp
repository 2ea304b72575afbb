/*
 * Keeps one row's values in a vector ordered like the entity's attributes and finds each attribute
 * by name with a linear search; the typed readers fall back to empty defaults. setValue checks the
 * attribute's name and type before storing. The first change to a saved object also adds it to its
 * store's updated list, which holds it until a save or rollback.
 */
#include "store/ManagedObject.h"

#include "base/Log.h"
#include "store/ChangeSet.h"

namespace store {
namespace {

// Shared absent value, returned by reference for unknown attributes so that value() never refers
// to a temporary.
const Value absent;

// The attribute's position in the entity, or -1 when the entity has no such attribute.
int indexOf(const Entity& entity, const std::string& attribute) {
    const auto& attributes = entity.attributes();
    for (size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i].name == attribute) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// Both vectors start with one absent Value per attribute, so each index lines up with the entity's
// attribute order.
ManagedObject::ManagedObject(Key, std::shared_ptr<const Entity> entity, std::weak_ptr<ChangeSet> changes)
    : entity_(std::move(entity)),
      changes_(std::move(changes)),
      values_(entity_->attributes().size()),
      savedValues_(entity_->attributes().size()) {}

const Value& ManagedObject::value(const std::string& attribute) const {
    int index = indexOf(*entity_, attribute);
    return index < 0 ? absent : values_[index];
}

std::string ManagedObject::text(const std::string& attribute) const {
    const auto* text = std::get_if<std::string>(&value(attribute));
    return text ? *text : std::string();
}

std::int64_t ManagedObject::integer(const std::string& attribute) const {
    const auto* number = std::get_if<std::int64_t>(&value(attribute));
    return number ? *number : 0;
}

double ManagedObject::real(const std::string& attribute) const {
    const auto* number = std::get_if<double>(&value(attribute));
    return number ? *number : 0.0;
}

bool ManagedObject::setValue(const std::string& attribute, Value value) {
    int index = indexOf(*entity_, attribute);
    if (index < 0) {
        base::log("Object store: {} has no attribute {}", entity_->name(), attribute);
        return false;
    }
    if (!fits(value, entity_->attributes()[index].type)) {
        base::log("Object store: wrong type of value for {}.{}", entity_->name(), attribute);
        return false;
    }
    values_[index] = std::move(value);
    // Only the first change to a saved object adds it, so updated holds it once; inserted objects
    // are already staged and deleted ones stay off the list.
    if (state_ == State::saved && !changed_) {
        changed_ = true;
        // The store keeps a changed object alive until it is saved or rolled back.
        if (auto changes = changes_.lock()) changes->updated.push_back(shared_from_this());
    }
    return true;
}

}  // namespace store
