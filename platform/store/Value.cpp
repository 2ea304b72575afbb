/*
 * Checks values against attribute types and orders them for sorting: fits() allows absent or the
 * matching alternative, and compareValues() answers -1, 0 or 1.
 */
#include "store/Value.h"

namespace store {

bool fits(const Value& value, AttributeType type) {
    switch (type) {
        case AttributeType::text:
            return isNull(value) || std::holds_alternative<std::string>(value);
        case AttributeType::integer:
            return isNull(value) || std::holds_alternative<std::int64_t>(value);
        case AttributeType::real:
            return isNull(value) || std::holds_alternative<double>(value);
        case AttributeType::data:
            return isNull(value) || std::holds_alternative<Data>(value);
    }
    // Reached only for an AttributeType outside the four cases.
    return false;
}

int compareValues(const Value& a, const Value& b) {
    // Values of different kinds order by variant index: absent, text, integer, real, then data, so
    // absent sorts first.
    if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
    return std::visit(
        [&](const auto& left) -> int {
            using T = std::decay_t<decltype(left)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0;
            } else {
                // The same index means the same type, so this get cannot throw; "10" against "9"
                // gives -1 because '1' is below '9'.
                const auto& right = std::get<T>(b);
                // std::string and std::vector<uint8_t> compare bytes as unsigned, as SQLite does.
                return left < right ? -1 : (right < left ? 1 : 0);
            }
        },
        a);
}

}  // namespace store
