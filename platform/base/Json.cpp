/*
 * Reads server replies leniently. parse() refuses text that is nested too deep or not well formed.
 * The getters look a key up and convert whatever type they find, so a missing key, a wrong type or
 * a non-object yields 0, false, an empty string or a shared empty value instead of throwing.
 * Strings convert through their leading number or first letter, and out-of-range numbers clamp to
 * the target type's limits instead of wrapping. The only state is the static empties that getters
 * return by reference.
 */
#include "base/Json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace base::json {
namespace {

// Deeper nesting than any reply has is junk; refusing it keeps parsing,
// printing and destroying the value off the edge of the stack.
constexpr int kMaxDepth = 256;

// Counts brackets outside strings only, skipping escaped characters so that an escaped quote does
// not end a string. For example, 257 opening brackets in a row are refused before the parser ever
// sees them.
bool nestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            // Closers are not matched against openers here; the parser rejects unbalanced text
            // afterwards.
            --depth;
        }
    }
    return false;
}

// Any non-object, including null and arrays, yields no member.
const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(std::string(key));
    return found == object.end() ? nullptr : &*found;
}

// One shared null, so a lookup can return a reference even when nothing is found.
const Json& nullJson() {
    static const Json value;
    return value;
}

const Json& valueFor(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    return value ? *value : nullJson();
}

std::string_view skipSpaces(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\n' ||
                                   text[start] == '\r' || text[start] == '\f' || text[start] == '\v')) {
        ++start;
    }
    return text.substr(start);
}

template <class Int>
Int clampedFromDouble(double value) {
    // NaN reads 0. For example, 1e19 is above 2^63, the double the int64 maximum rounds to, so it
    // gives INT64_MAX; -3.9 truncates toward zero to -3.
    if (std::isnan(value)) return 0;
    // Compare in double: the limits of a 64-bit integer are not all representable.
    if (value >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    if (value <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}

// The leading integer of a text ("  -12.7kg" reads -12); out of range clamps.
std::int64_t leadingInteger(std::string_view text) {
    text = skipSpaces(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        unsigned digit = static_cast<unsigned>(c - '0');
        // Stops before magnitude*10+digit could pass the uint64 maximum: a run of twenty nines
        // sets overflow and clamps below.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            overflow = true;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    constexpr auto maxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        // The negative limit is one larger than the positive one: "-9223372036854775808" has
        // magnitude maxPositive+1 and reads INT64_MIN, a value that negating an int64 cannot
        // produce.
        if (overflow || magnitude > maxPositive + 1) return std::numeric_limits<std::int64_t>::min();
        return magnitude == maxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                            : -static_cast<std::int64_t>(magnitude);
    }
    if (overflow || magnitude > maxPositive) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(magnitude);
}

// The leading decimal number of a text ("1.5e3 yuan" reads 1500); 0 when none or out of range.
double leadingDouble(std::string_view text) {
    text = skipSpaces(text);
    // from_chars accepts a leading minus but not a plus, so the plus is dropped here. No digits, a
    // value out of range such as "1e400", or "inf" all read 0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

// Text reads true when, after spaces, a sign and leading zeros, it starts
// with y, t or a digit 1-9: "yes", "true", "1", "007".
bool textIsTrue(std::string_view text) {
    text = skipSpaces(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    while (!text.empty() && text.front() == '0') text.remove_prefix(1);
    // "-0", "000" and "" end up empty here and read false; "0.5" stops at the dot and also reads
    // false.
    if (text.empty()) return false;
    char c = text.front();
    return c == 'y' || c == 'Y' || c == 't' || c == 'T' || (c >= '1' && c <= '9');
}

}  // namespace

std::optional<Json> parse(std::string_view text) {
    if (nestsTooDeep(text)) return std::nullopt;
    // With exceptions off, a syntax error comes back as a discarded value instead of being thrown.
    Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

// The typed getters all go through valueFor, so a missing key or a non-object reads as null and
// converts to 0, false or an empty string.
int intValue(const Json& object, std::string_view key) {
    return toInt(valueFor(object, key));
}
std::int64_t int64Value(const Json& object, std::string_view key) {
    return toInt64(valueFor(object, key));
}
double doubleValue(const Json& object, std::string_view key) {
    return toDouble(valueFor(object, key));
}
bool boolValue(const Json& object, std::string_view key) {
    return toBool(valueFor(object, key));
}
std::string stringValue(const Json& object, std::string_view key) {
    return toString(valueFor(object, key));
}

// A member of the wrong type is treated as missing; the empty value returned is a static shared by
// every caller.
const Json& objectValue(const Json& object, std::string_view key) {
    static const Json empty = Json::object();
    const Json* value = member(object, key);
    return value && value->is_object() ? *value : empty;
}

const Json& arrayValue(const Json& object, std::string_view key) {
    static const Json empty = Json::array();
    const Json* value = member(object, key);
    return value && value->is_array() ? *value : empty;
}

// A key holding null counts as missing, as replies use null for "no value".
bool has(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    return value && !value->is_null();
}

const Json& valueOf(const Json& object, std::string_view key) {
    return valueFor(object, key);
}

const Json& element(const Json& array, std::size_t index) {
    // An index out of range, or a value that is not an array, gives the shared null instead of
    // reaching past the end.
    if (!array.is_array() || index >= array.size()) return nullJson();
    return array[index];
}

int toInt(const Json& value) {
    std::int64_t wide = toInt64(value);
    // Clamps the 64-bit reading to int: 5000000000 reads INT_MAX.
    if (wide > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (wide < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(wide);
}

std::int64_t toInt64(const Json& value) {
    switch (value.type()) {
        case Json::value_t::number_integer:
            return value.get<std::int64_t>();
        case Json::value_t::number_unsigned: {
            auto unsignedValue = value.get<std::uint64_t>();
            constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
            // Unsigned values above INT64_MAX clamp instead of wrapping negative.
            return unsignedValue > max ? std::numeric_limits<std::int64_t>::max()
                                       : static_cast<std::int64_t>(unsignedValue);
        }
        case Json::value_t::number_float:
            return clampedFromDouble<std::int64_t>(value.get<double>());
        case Json::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        case Json::value_t::string:
            // Strings read their leading integer: "12.7kg" gives 12.
            return leadingInteger(value.get_ref<const std::string&>());
        default:
            return 0;
    }
}

double toDouble(const Json& value) {
    switch (value.type()) {
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            // All three numeric kinds convert to double; a large integer may lose its low digits.
            return value.get<double>();
        case Json::value_t::boolean:
            return value.get<bool>() ? 1.0 : 0.0;
        case Json::value_t::string:
            return leadingDouble(value.get_ref<const std::string&>());
        default:
            return 0;
    }
}

bool toBool(const Json& value) {
    switch (value.type()) {
        case Json::value_t::boolean:
            return value.get<bool>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            // An unsigned value read as int64 may turn negative but stays non-zero, so the test
            // still holds.
            return value.get<std::int64_t>() != 0;
        case Json::value_t::number_float: {
            double number = value.get<double>();
            // NaN counts as false, even though it compares unequal to 0.
            return number != 0 && !std::isnan(number);
        }
        case Json::value_t::string:
            return textIsTrue(value.get_ref<const std::string&>());
        default:
            return false;
    }
}

std::string toString(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return value.get<std::string>();
        case Json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case Json::value_t::number_float: {
            double number = value.get<double>();
            // Whole numbers print without a fraction, others in their shortest exact form.
            if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
                return fmt::format("{:.0f}", number);
            }
            return fmt::format("{}", number);
        }
        case Json::value_t::boolean:
            // Booleans print as digits, which textIsTrue and leadingInteger read back as the same
            // value.
            return value.get<bool>() ? "1" : "0";
        default:
            // Null, objects and arrays print as an empty string.
            return {};
    }
}

}  // namespace base::json
