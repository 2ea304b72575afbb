#pragma once
// One attribute value of a stored object: absent, text, integer, real or data.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "store/Model.h"

namespace store {

using Data = std::vector<std::uint8_t>;
using Value = std::variant<std::monostate, std::string, std::int64_t, double, Data>;

inline bool isNull(const Value& value) {
    return std::holds_alternative<std::monostate>(value);
}

// True when `value` may be stored in an attribute of `type` (absent always may).
bool fits(const Value& value, AttributeType type);

// Order of a sort: absent first, then by value (text byte by byte, so "10"
// comes before "9"); values of one attribute share a type.
int compareValues(const Value& a, const Value& b);

}  // namespace store
