/*
 * Checks and holds the declared schema. An Entity validates its own name and each attribute's name
 * and rejects repeated attributes while it is built. A Model rejects a second entity of the same
 * name and hands each entity out as a shared immutable pointer that objects keep.
 */
#include "store/Model.h"

#include <set>
#include <stdexcept>

namespace store {
namespace {

// Accepts ASCII letters, digits and '_' only: "Note2" passes, while "2Note", "_pk", "sqlite_x" and
// "" fail. The ban on a leading '_' keeps attribute names clear of the store's "_pk" key column.
bool isIdentifier(const std::string& name) {
    if (name.empty() || name.front() == '_' || (name.front() >= '0' && name.front() <= '9')) return false;
    if (name.rfind("sqlite_", 0) == 0) return false;  // SQLite's own tables
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

Entity::Entity(std::string name, std::vector<Attribute> attributes)
    : name_(std::move(name)), attributes_(std::move(attributes)) {
    if (!isIdentifier(name_)) throw std::invalid_argument("bad entity name: " + name_);
    // Names are compared exactly, so a repeat is found only when it is spelled the same way.
    std::set<std::string> seen;
    for (const auto& attribute : attributes_) {
        if (!isIdentifier(attribute.name))
            throw std::invalid_argument("bad attribute name: " + attribute.name);
        if (!seen.insert(attribute.name).second)
            throw std::invalid_argument("attribute twice: " + attribute.name);
    }
}

const Attribute* Entity::attribute(const std::string& name) const {
    for (const auto& attribute : attributes_) {
        if (attribute.name == name) return &attribute;
    }
    return nullptr;
}

Model::Model(std::initializer_list<Entity> entities) {
    // Entities are added in list order; a repeated name throws from the constructor partway
    // through.
    for (const auto& entity : entities) addEntity(entity);
}

void Model::addEntity(Entity entity) {
    // Throws before anything is stored, so a rejected entity leaves the model as it was.
    if (this->entity(entity.name())) throw std::invalid_argument("entity twice: " + entity.name());
    entities_.push_back(std::make_shared<const Entity>(std::move(entity)));
}

std::shared_ptr<const Entity> Model::entity(const std::string& name) const {
    for (const auto& entity : entities_) {
        if (entity->name() == name) return entity;
    }
    return nullptr;
}

}  // namespace store
