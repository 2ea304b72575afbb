#pragma once
// What to fetch from an object store: the rows of one entity, optionally only
// those whose attribute equals a value, optionally sorted by one attribute.

#include <optional>
#include <string>

#include "store/Value.h"

namespace store {

struct Equality {
    std::string attribute;
    Value value;  // absent matches rows where the attribute is unset
};

struct SortOrder {
    std::string attribute;
    bool ascending = true;
};

struct FetchRequest {
    std::string entity;
    std::optional<Equality> where = std::nullopt;
    std::optional<SortOrder> sortBy = std::nullopt;
};

}  // namespace store
