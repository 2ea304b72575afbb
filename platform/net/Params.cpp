/*
 * Keeps the ordered key/value pairs and hands their form encoding to base::text.
 */
#include "net/Params.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/Text.h"

namespace net {

Params& Params::add(std::string key, std::string value) {
    items_.emplace_back(std::move(key), std::move(value));
    return *this;
}

std::string Params::value(std::string_view key) const {
    auto it =
        std::find_if(items_.begin(), items_.end(), [key](const Item& item) { return item.first == key; });
    // A missing key and an empty value both give an empty string; contains() tells them apart.
    return it == items_.end() ? std::string() : it->second;
}

bool Params::contains(std::string_view key) const {
    return std::any_of(items_.begin(), items_.end(), [key](const Item& item) { return item.first == key; });
}

std::string Params::encoded() const {
    return base::text::formEncode(items_);
}

void Params::appendEncoded(std::string& out) const {
    base::text::appendFormEncoded(out, items_);
}

std::string Params::formatReal(double value) {
    if (value == 0) return "0";  // no "-0"
    // Example: 0.1 + 0.2 is 0.30000000000000004, which prints with 15 significant digits as 0.3.
    return fmt::format("{:.15g}", value);
}

}  // namespace net
