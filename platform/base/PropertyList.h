#pragma once
// Property lists: a small value type (dictionary, array, text, integer, real,
// boolean, date, data), read and written as XML property lists. Files are
// written atomically, so an interrupted write leaves the previous file whole;
// a missing or unreadable file reads as nullopt.

#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace base::plist {

// A point in time, in seconds since 1970-01-01 UTC. Files keep whole seconds.
struct Date {
    double secondsSince1970 = 0;
    bool operator==(const Date&) const = default;
};

class Value {
  public:
    using Array = std::vector<Value>;
    // Keys are kept sorted, so a file is written the same way every time.
    using Dictionary = std::map<std::string, Value, std::less<>>;
    using Data = std::vector<std::uint8_t>;

    enum class Type { none, boolean, integer, real, text, date, data, array, dictionary };

    // "none" is the value of a missing key; it is never written to a file.
    Value() = default;
    Value(bool value) : storage_(value) {}
    // Any integer type; unsigned values beyond the signed 64-bit range clamp to its maximum.
    template <std::integral Int>
    requires(!std::same_as<Int, bool>) Value(Int value) : storage_(clampedInteger(value)) {}
    Value(double value) : storage_(value) {}
    Value(const char* value) : storage_(std::string(value)) {}
    Value(std::string value) : storage_(std::move(value)) {}
    Value(std::string_view value) : storage_(std::string(value)) {}
    Value(Date value) : storage_(value) {}
    Value(Data value) : storage_(std::move(value)) {}
    Value(Array value) : storage_(std::move(value)) {}
    Value(Dictionary value) : storage_(std::move(value)) {}

    static Value dictionary() { return Value(Dictionary{}); }
    static Value array() { return Value(Array{}); }

    Type type() const { return static_cast<Type>(storage_.index()); }
    bool isNone() const { return type() == Type::none; }
    bool isDictionary() const { return type() == Type::dictionary; }
    bool isArray() const { return type() == Type::array; }

    // Tolerant readers, like the JSON ones: numbers and number-like text
    // convert, anything else reads as 0, false or empty.
    bool boolValue() const;
    std::int64_t intValue() const;
    double realValue() const;
    std::string textValue() const;
    std::optional<Date> dateValue() const;
    const Data& dataValue() const;
    const Array& arrayValue() const;
    const Dictionary& dictionaryValue() const;

    // Member of a dictionary; a none value when missing or not a dictionary.
    const Value& operator[](std::string_view key) const;
    bool contains(std::string_view key) const;
    // Sets a member (a none value becomes an empty dictionary first; setting
    // none removes the key). Does nothing on a value of another kind.
    void set(std::string_view key, Value value);
    bool erase(std::string_view key);
    // Appends to an array (a none value becomes an empty array first).
    void append(Value value);
    // Members of a dictionary or items of an array; 0 for other kinds.
    std::size_t size() const;

    bool operator==(const Value& other) const { return storage_ == other.storage_; }

  private:
    template <class Int>
    static std::int64_t clampedInteger(Int value) {
        if constexpr (std::is_unsigned_v<Int> && sizeof(Int) >= sizeof(std::int64_t)) {
            constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
            return value > max ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(value);
        } else {
            return static_cast<std::int64_t>(value);
        }
    }

    std::variant<std::monostate, bool, std::int64_t, double, std::string, Date, Data, Array, Dictionary>
        storage_;
};

// XML text of a property list; nullopt when the value is none.
std::optional<std::string> toXml(const Value& value);
// Binary property-list bytes; nullopt when the value is none.
std::optional<std::string> toBinary(const Value& value);
// Reads XML or binary property-list bytes; nullopt when they are neither.
std::optional<Value> fromBytes(std::string_view bytes);

std::optional<Value> readFile(const std::filesystem::path& path);
// Writes the XML form atomically; false (and logged) when it cannot.
bool writeFile(const std::filesystem::path& path, const Value& value);

// Replies are cached as property lists. JSON null has no property-list form:
// null members and items are left out, which the tolerant readers treat as
// missing anyway. Integers beyond the 64-bit signed range become reals.
Value fromJson(const nlohmann::json& json);
// Dates become seconds since 1970, data becomes base64 text, none becomes null.
nlohmann::json toJson(const Value& value);

}  // namespace base::plist
