#pragma once
// The declared shape of an object store: entities, each with named and typed
// attributes. Table and column names come only from here.

#include <memory>
#include <string>
#include <vector>

namespace store {

enum class AttributeType { text, integer, real, data };

struct Attribute {
    std::string name;
    AttributeType type;
};

class Entity {
  public:
    // Names are plain identifiers (letters, digits, "_", not starting with a
    // digit, "_" or "sqlite_"); a bad name is a programming error and throws.
    Entity(std::string name, std::vector<Attribute> attributes);

    const std::string& name() const { return name_; }
    const std::vector<Attribute>& attributes() const { return attributes_; }
    const Attribute* attribute(const std::string& name) const;

  private:
    std::string name_;
    std::vector<Attribute> attributes_;
};

class Model {
  public:
    Model() = default;
    Model(std::initializer_list<Entity> entities);

    void addEntity(Entity entity);
    std::shared_ptr<const Entity> entity(const std::string& name) const;
    const std::vector<std::shared_ptr<const Entity>>& entities() const { return entities_; }

  private:
    std::vector<std::shared_ptr<const Entity>> entities_;
};

}  // namespace store
