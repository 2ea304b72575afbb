#pragma once
// Tolerant reading of replies, following the platform's rules: a number
// written as text reads as the number, a missing key or a value of another
// kind reads as 0, false or empty. Nothing here throws.
// Include this only in source files: nlohmann/json.hpp is heavy.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base::json {

using Json = nlohmann::json;

// Decodes a body; also accepts a top-level fragment ("12", "\"text\"").
// nullopt when the text is not JSON.
std::optional<Json> parse(std::string_view text);

// Readers of one key of an object (a non-object reads as missing).
int intValue(const Json& object, std::string_view key);
std::int64_t int64Value(const Json& object, std::string_view key);
double doubleValue(const Json& object, std::string_view key);
bool boolValue(const Json& object, std::string_view key);
std::string stringValue(const Json& object, std::string_view key);
// The value under `key` when it is an object / array, else an empty one.
const Json& objectValue(const Json& object, std::string_view key);
const Json& arrayValue(const Json& object, std::string_view key);
bool has(const Json& object, std::string_view key);
// The value under `key` as it stands; null when missing or `object` is not an object.
const Json& valueOf(const Json& object, std::string_view key);
// The element at `index`; null when out of range or `array` is not an array.
const Json& element(const Json& array, std::size_t index);

// Readers of one value.
int toInt(const Json& value);
std::int64_t toInt64(const Json& value);
double toDouble(const Json& value);
bool toBool(const Json& value);
std::string toString(const Json& value);  // numbers print as the platform prints them ("12", "12.5")

}  // namespace base::json
