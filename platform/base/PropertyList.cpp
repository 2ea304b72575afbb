/*
 * Converts between the Value tree, libplist nodes and JSON, and reads and writes property-list
 * files. Writing goes Value, then toNode, then plist_to_xml or plist_to_bin. Reading goes bytes,
 * then plist_from_memory, then fromNode, then Value; Node frees the libplist tree on every path.
 * Both walks stop at kMaxDepth. Value's accessors convert between kinds leniently, using json's
 * rules for text, and return 0, empty or a shared none value instead of failing.
 */
#include "base/PropertyList.h"

#include <glib.h>
#include <plist/plist.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "base/AtomicFile.h"
#include "base/Json.h"
#include "base/Log.h"

namespace base::plist {
namespace {

// Property-list dates count from 2001-01-01 UTC.
constexpr double kSecondsFrom1970To2001 = 978307200.0;
// Nesting deeper than this is not a file of ours.
constexpr int kMaxDepth = 256;

// One shared none, returned by reference for a missing key or a non-dictionary, so lookups never
// allocate.
const Value& noneValue() {
    static const Value none;
    return none;
}

// Lets unique_ptr release a libplist node through plist_free.
struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Copies a C string that libplist allocated, then frees it; a null pointer becomes an empty
// string.
std::string takeString(char* text) {
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

// nullptr for none values (the caller leaves them out).
plist_t toNode(const Value& value, int depth) {
    // Past the depth limit the node is treated like none. The parent skips it, so a too-deep
    // branch is left out instead of failing the whole write.
    if (depth > kMaxDepth) return nullptr;
    switch (value.type()) {
        case Value::Type::none:
            return nullptr;
        case Value::Type::boolean:
            return plist_new_bool(value.boolValue() ? 1 : 0);
        case Value::Type::integer:
            // The signed value is passed as its unsigned bit pattern.
            return plist_new_uint(static_cast<std::uint64_t>(value.intValue()));
        case Value::Type::real:
            return plist_new_real(value.realValue());
        case Value::Type::text:
            return plist_new_string(value.textValue().c_str());
        case Value::Type::date: {
            // Converts to whole seconds since 2001, rounded down and clamped to the 32-bit range
            // the node takes. For example, secondsSince1970 of 978307260.5 gives 60.
            double sinceEpoch = std::floor(value.dateValue()->secondsSince1970 - kSecondsFrom1970To2001);
            double limited = std::clamp(sinceEpoch, double(std::numeric_limits<std::int32_t>::min()),
                                        double(std::numeric_limits<std::int32_t>::max()));
            // The fraction is dropped by the floor above, so microseconds are always written as 0.
            return plist_new_date(static_cast<std::int32_t>(limited), 0);
        }
        case Value::Type::data: {
            const auto& bytes = value.dataValue();
            return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        case Value::Type::array: {
            plist_t array = plist_new_array();
            for (const auto& item : value.arrayValue()) {
                // None items and too-deep items are skipped, so the array can come out shorter
                // than the source.
                if (plist_t node = toNode(item, depth + 1)) plist_array_append_item(array, node);
            }
            return array;
        }
        case Value::Type::dictionary: {
            plist_t dict = plist_new_dict();
            for (const auto& [key, member] : value.dictionaryValue()) {
                // Members that are none or too deep are left out of the dictionary, as with
                // arrays.
                if (plist_t node = toNode(member, depth + 1)) plist_dict_set_item(dict, key.c_str(), node);
            }
            return dict;
        }
    }
    return nullptr;
}

std::optional<Value> fromNode(plist_t node, int depth) {
    // Unlike writing, reading fails outright: a null node, too-deep nesting or an unsupported node
    // type makes the whole result nullopt.
    if (!node || depth > kMaxDepth) return std::nullopt;
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            return Value(flag != 0);
        }
        case PLIST_UINT: {
            uint64_t number = 0;
            plist_get_uint_val(node, &number);
            return Value(static_cast<std::int64_t>(number));
        }
        // UID nodes read as plain integers and cannot be told apart from PLIST_UINT afterwards.
        case PLIST_UID: {
            uint64_t number = 0;
            plist_get_uid_val(node, &number);
            return Value(static_cast<std::int64_t>(number));
        }
        case PLIST_REAL: {
            double number = 0;
            plist_get_real_val(node, &number);
            return Value(number);
        }
        case PLIST_STRING:
        // Dictionary key nodes read as text, the same as strings.
        case PLIST_KEY: {
            char* text = nullptr;
            plist_get_string_val(node, &text);
            return Value(takeString(text));
        }
        case PLIST_DATE: {
            int32_t seconds = 0, microseconds = 0;
            plist_get_date_val(node, &seconds, &microseconds);
            // Shifts seconds and microseconds since 2001 to seconds since 1970. For example, 60
            // seconds and 500000 microseconds give 978307260.5.
            return Value(Date{seconds + microseconds / 1e6 + kSecondsFrom1970To2001});
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            uint64_t length = 0;
            // libplist hands back an allocated copy; it is freed once its bytes are copied into
            // the vector.
            plist_get_data_val(node, &bytes, &length);
            Value::Data data(reinterpret_cast<uint8_t*>(bytes), reinterpret_cast<uint8_t*>(bytes) + length);
            std::free(bytes);
            return Value(std::move(data));
        }
        case PLIST_ARRAY: {
            Value::Array array;
            uint32_t count = plist_array_get_size(node);
            array.reserve(count);
            for (uint32_t i = 0; i < count; ++i) {
                auto item = fromNode(plist_array_get_item(node, i), depth + 1);
                // One unreadable item fails the whole array, and so the whole parse.
                if (!item) return std::nullopt;
                array.push_back(std::move(*item));
            }
            return Value(std::move(array));
        }
        case PLIST_DICT: {
            Value::Dictionary dict;
            plist_dict_iter iterator = nullptr;
            // The iterator is freed with std::free on both the normal exit and the failure exit.
            plist_dict_new_iter(node, &iterator);
            for (;;) {
                char* key = nullptr;
                plist_t member = nullptr;
                plist_dict_next_item(node, iterator, &key, &member);
                // A null key marks the end of the members.
                if (!key) break;
                std::string name = takeString(key);
                auto value = fromNode(member, depth + 1);
                if (!value) {
                    std::free(iterator);
                    return std::nullopt;
                }
                // insert_or_assign means a repeated key keeps its last value.
                dict.insert_or_assign(std::move(name), std::move(*value));
            }
            std::free(iterator);
            return Value(std::move(dict));
        }
        default:
            return std::nullopt;
    }
}

Node rootNode(const Value& value) {
    // A none root gives a null Node, which toXml and toBinary turn into nullopt.
    return Node(value.isNone() ? nullptr : toNode(value, 0));
}

}  // namespace

// Text follows json::toBool's rules and NaN reads as false. Dates, data, containers and none read
// as false.
bool Value::boolValue() const {
    if (auto* flag = std::get_if<bool>(&storage_)) return *flag;
    if (auto* number = std::get_if<std::int64_t>(&storage_)) return *number != 0;
    if (auto* number = std::get_if<double>(&storage_)) return *number != 0 && !std::isnan(*number);
    if (auto* text = std::get_if<std::string>(&storage_)) return json::toBool(json::Json(*text));
    return false;
}

std::int64_t Value::intValue() const {
    if (auto* number = std::get_if<std::int64_t>(&storage_)) return *number;
    if (auto* flag = std::get_if<bool>(&storage_)) return *flag ? 1 : 0;
    // Reals and text go through json::toInt64, so they convert the same way reply fields do.
    if (auto* number = std::get_if<double>(&storage_)) return json::toInt64(json::Json(*number));
    if (auto* text = std::get_if<std::string>(&storage_)) return json::toInt64(json::Json(*text));
    return 0;
}

double Value::realValue() const {
    if (auto* number = std::get_if<double>(&storage_)) return *number;
    if (auto* number = std::get_if<std::int64_t>(&storage_)) return static_cast<double>(*number);
    if (auto* flag = std::get_if<bool>(&storage_)) return *flag ? 1.0 : 0.0;
    if (auto* text = std::get_if<std::string>(&storage_)) return json::toDouble(json::Json(*text));
    return 0;
}

// Integers print in decimal, reals through json::toString, and booleans as "1" or "0". Dates, data
// and containers give empty text.
std::string Value::textValue() const {
    if (auto* text = std::get_if<std::string>(&storage_)) return *text;
    if (auto* number = std::get_if<std::int64_t>(&storage_)) return std::to_string(*number);
    if (auto* number = std::get_if<double>(&storage_)) return json::toString(json::Json(*number));
    if (auto* flag = std::get_if<bool>(&storage_)) return *flag ? "1" : "0";
    return {};
}

// Only a stored Date gives a value; numbers are never read as dates.
std::optional<Date> Value::dateValue() const {
    if (auto* date = std::get_if<Date>(&storage_)) return *date;
    return std::nullopt;
}

// Shared static empties let a caller iterate a value of the wrong kind as empty, without a copy.
const Value::Data& Value::dataValue() const {
    static const Data empty;
    auto* data = std::get_if<Data>(&storage_);
    return data ? *data : empty;
}

const Value::Array& Value::arrayValue() const {
    static const Array empty;
    auto* array = std::get_if<Array>(&storage_);
    return array ? *array : empty;
}

const Value::Dictionary& Value::dictionaryValue() const {
    static const Dictionary empty;
    auto* dict = std::get_if<Dictionary>(&storage_);
    return dict ? *dict : empty;
}

// A missing key and a non-dictionary both give the shared none, so chained lookups such as
// v["a"]["b"] stay valid references.
const Value& Value::operator[](std::string_view key) const {
    auto* dict = std::get_if<Dictionary>(&storage_);
    if (!dict) return noneValue();
    auto found = dict->find(key);
    return found == dict->end() ? noneValue() : found->second;
}

// A key reads as absent when its value is none; set never stores none, so this matches presence.
bool Value::contains(std::string_view key) const {
    return !(*this)[key].isNone();
}

void Value::set(std::string_view key, Value value) {
    // A none value becomes an empty dictionary on its first set. Any other non-dictionary kind
    // ignores the call.
    if (isNone()) storage_ = Dictionary{};
    auto* dict = std::get_if<Dictionary>(&storage_);
    if (!dict) return;
    // Setting none deletes the key, which keeps none values out of dictionaries.
    if (value.isNone()) {
        erase(key);
        return;
    }
    auto found = dict->find(key);
    if (found != dict->end())
        found->second = std::move(value);
    else
        dict->emplace(std::string(key), std::move(value));
}

bool Value::erase(std::string_view key) {
    auto* dict = std::get_if<Dictionary>(&storage_);
    if (!dict) return false;
    auto found = dict->find(key);
    if (found == dict->end()) return false;
    dict->erase(found);
    return true;
}

void Value::append(Value value) {
    // As with set, none turns into an array and other kinds ignore the call. Unlike set, a none
    // item is appended as it is.
    if (isNone()) storage_ = Array{};
    if (auto* array = std::get_if<Array>(&storage_)) array->push_back(std::move(value));
}

std::size_t Value::size() const {
    if (auto* dict = std::get_if<Dictionary>(&storage_)) return dict->size();
    if (auto* array = std::get_if<Array>(&storage_)) return array->size();
    return 0;
}

std::optional<std::string> toXml(const Value& value) {
    Node root = rootNode(value);
    // Null only when the value is none, since depth 0 never exceeds the limit.
    if (!root) return std::nullopt;
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (!xml) return std::nullopt;
    // The length is given explicitly, and the buffer is released with libplist's matching free
    // call.
    std::string result(xml, length);
    plist_to_xml_free(xml);
    return result;
}

std::optional<std::string> toBinary(const Value& value) {
    Node root = rootNode(value);
    if (!root) return std::nullopt;
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    if (!bytes) return std::nullopt;
    std::string result(bytes, length);
    plist_to_bin_free(bytes);
    return result;
}

std::optional<Value> fromBytes(std::string_view bytes) {
    // Empty input, and input too long for libplist's 32-bit length, is refused before parsing.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &parsed);
    Node root(parsed);
    // A parse failure leaves `parsed` null. Otherwise Node frees the tree after fromNode has
    // copied it.
    if (!root) return std::nullopt;
    return fromNode(root.get(), 0);
}

std::optional<Value> readFile(const std::filesystem::path& path) {
    auto bytes = readWholeFile(path);
    if (!bytes) return std::nullopt;
    auto value = fromBytes(*bytes);
    // A file that cannot be read returns nullopt without a message here; only a parse failure is
    // logged.
    if (!value) log("Unreadable property list {}", path.string());
    return value;
}

bool writeFile(const std::filesystem::path& path, const Value& value) {
    // Files are written as XML, unlike KeyedArchive, which uses the binary form.
    auto xml = toXml(value);
    if (!xml) {
        log("Nothing to write to {}", path.string());
        return false;
    }
    return writeFileAtomically(path, *xml);
}

Value fromJson(const nlohmann::json& json) {
    using Type = nlohmann::json::value_t;
    switch (json.type()) {
        case Type::object: {
            Value::Dictionary dict;
            for (const auto& [key, member] : json.items()) {
                Value value = fromJson(member);
                // Null members convert to none and are dropped, so {"a": null} becomes an empty
                // dictionary.
                if (!value.isNone()) dict.insert_or_assign(key, std::move(value));
            }
            return Value(std::move(dict));
        }
        case Type::array: {
            Value::Array array;
            for (const auto& item : json) {
                Value value = fromJson(item);
                if (!value.isNone()) array.push_back(std::move(value));
            }
            return Value(std::move(array));
        }
        case Type::string:
            return Value(json.get<std::string>());
        case Type::boolean:
            return Value(json.get<bool>());
        case Type::number_integer:
            return Value(json.get<std::int64_t>());
        case Type::number_unsigned: {
            auto number = json.get<std::uint64_t>();
            // Values up to the int64 maximum stay integers. Larger ones become reals and lose
            // exactness: 18446744073709551615 becomes about 1.8446744073709552e19.
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return Value(static_cast<std::int64_t>(number));
            }
            return Value(static_cast<double>(number));
        }
        case Type::number_float:
            return Value(json.get<double>());
        case Type::binary: {
            const auto& bytes = json.get_binary();
            return Value(Value::Data(bytes.begin(), bytes.end()));
        }
        // Null, and any other kind, becomes none, which callers above drop.
        default:
            return Value();
    }
}

nlohmann::json toJson(const Value& value) {
    switch (value.type()) {
        case Value::Type::none:
            return nullptr;
        case Value::Type::boolean:
            return value.boolValue();
        case Value::Type::integer:
            return value.intValue();
        case Value::Type::real:
            return value.realValue();
        case Value::Type::text:
            return value.textValue();
        case Value::Type::date:
            // Dates become seconds since 1970, so a round trip through JSON comes back as a real,
            // not a date.
            return value.dateValue()->secondsSince1970;
        case Value::Type::data: {
            const auto& bytes = value.dataValue();
            // Data becomes base64 text, so a round trip through JSON comes back as text, not data.
            gchar* encoded = g_base64_encode(bytes.data(), bytes.size());
            std::string text = encoded;
            g_free(encoded);
            return text;
        }
        case Value::Type::array: {
            auto array = nlohmann::json::array();
            for (const auto& item : value.arrayValue()) array.push_back(toJson(item));
            return array;
        }
        case Value::Type::dictionary: {
            auto object = nlohmann::json::object();
            for (const auto& [key, member] : value.dictionaryValue()) object[key] = toJson(member);
            return object;
        }
    }
    return nullptr;
}

}  // namespace base::plist
