#include "net/Params.h"

#include <fmt/format.h>

#include <algorithm>

namespace net {

Params& Params::add(std::string key, std::string value) {
    items_.emplace_back(std::move(key), std::move(value));
    return *this;
}

std::string Params::value(std::string_view key) const {
    auto it = std::find_if(items_.begin(), items_.end(), [key](const Item& item) { return item.first == key; });
    return it == items_.end() ? std::string() : it->second;
}

bool Params::contains(std::string_view key) const {
    return std::any_of(items_.begin(), items_.end(), [key](const Item& item) { return item.first == key; });
}

std::string Params::encoded() const {
    std::string out;
    for (const auto& [key, value] : items_) {
        if (!out.empty()) out += '&';
        out += percentEncode(key);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

std::string Params::formatReal(double value) {
    if (value == 0) return "0";  // no "-0"
    return fmt::format("{:.15g}", value);
}

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace net
