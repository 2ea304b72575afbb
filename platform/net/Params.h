#pragma once
// The parameters of a request: one flat, ordered list of text pairs. Numbers
// and booleans become text here and nowhere else, so every request formats
// them alike (integers in decimal, reals with up to 15 significant digits so
// 0.1 + 0.2 travels as "0.3", booleans as "1" and "0").

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

class Params {
  public:
    using Item = std::pair<std::string, std::string>;

    Params() = default;
    Params(std::initializer_list<Item> items) : items_(items) {}

    Params& add(std::string key, std::string value);
    Params& add(std::string key, std::string_view value) { return add(std::move(key), std::string(value)); }
    Params& add(std::string key, const char* value) { return add(std::move(key), std::string(value)); }
    Params& add(std::string key, bool value) { return add(std::move(key), formatBool(value)); }
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Params& add(std::string key, T value) {
        return add(std::move(key), std::to_string(value));
    }
    template <std::floating_point T>
    Params& add(std::string key, T value) {
        return add(std::move(key), formatReal(static_cast<double>(value)));
    }

    const std::vector<Item>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    // The first value under `key`, or empty.
    std::string value(std::string_view key) const;
    bool contains(std::string_view key) const;

    // "key=value&key=value", every byte but the unreserved ones percent-encoded
    // from UTF-8 (so "+", "&", "=" and "/" in a value cannot change what the
    // server reads): the form of both a query string and a form body.
    std::string encoded() const;
    // The same, appended to `out`.
    void appendEncoded(std::string& out) const;

    static std::string formatReal(double value);
    static std::string formatBool(bool value) { return value ? "1" : "0"; }

  private:
    std::vector<Item> items_;
};

}  // namespace net
