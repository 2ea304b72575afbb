/*
 * Checks base::json: parse returns an optional value, and readers such as intValue, stringValue,
 * arrayValue and objectValue look a key up in an object and convert leniently, giving a zero,
 * empty or null default instead of failing. A table drives the scalar readers, with each value
 * wrapped as {"v": value} so one parse feeds all five. Other tests cover nested reads that reach a
 * step of the wrong kind, and parse refusing junk, very deep nesting and reals beyond double's
 * range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "base/Json.h"

namespace json_test {

using base::json::Json;

namespace {

// One row per JSON value, with the expected result of each reader for it.
struct ReaderCase {
    const char* value;  // JSON text of the value under "v"
    int asInt;
    std::int64_t asInt64;
    double asDouble;
    bool asBool;
    // Numbers print back in shortest form: 12.0 reads as "12" and 1e300 as "1e+300". Null, arrays
    // and objects read as "".
    const char* asString;
};

constexpr auto kIntMax = std::numeric_limits<int>::max();
constexpr auto kIntMin = std::numeric_limits<int>::min();
constexpr auto kInt64Max = std::numeric_limits<std::int64_t>::max();

// Strings are read as numbers from their leading numeric text: " 42abc" gives 42, and "1.5e3"
// gives int 1 but double 1500. Reals truncate toward zero, so -12.7 gives -12. As booleans,
// "true", "yes" and strings starting with a nonzero number read true, while "abc", "no", "false",
// "0" and "" read false.
const ReaderCase kReaderCases[] = {
    {"12", 12, 12, 12.0, true, "12"},
    {"\"12\"", 12, 12, 12.0, true, "12"},
    {"12.7", 12, 12, 12.7, true, "12.7"},
    {"-12.7", -12, -12, -12.7, true, "-12.7"},
    {"12.5", 12, 12, 12.5, true, "12.5"},
    {"12.0", 12, 12, 12.0, true, "12"},
    {"\" 42abc\"", 42, 42, 42.0, true, " 42abc"},
    {"\"1.5e3\"", 1, 1, 1500.0, true, "1.5e3"},
    {"\"+7\"", 7, 7, 7.0, true, "+7"},
    {"\"abc\"", 0, 0, 0.0, false, "abc"},
    {"\"\"", 0, 0, 0.0, false, ""},
    {"true", 1, 1, 1.0, true, "1"},
    {"false", 0, 0, 0.0, false, "0"},
    {"\"true\"", 0, 0, 0.0, true, "true"},
    {"\"yes\"", 0, 0, 0.0, true, "yes"},
    {"\"YES\"", 0, 0, 0.0, true, "YES"},
    {"\"1\"", 1, 1, 1.0, true, "1"},
    {"\"0\"", 0, 0, 0.0, false, "0"},
    {"\"no\"", 0, 0, 0.0, false, "no"},
    {"\"false\"", 0, 0, 0.0, false, "false"},
    {"0", 0, 0, 0.0, false, "0"},
    {"null", 0, 0, 0.0, false, ""},
    {"[1,2]", 0, 0, 0.0, false, ""},
    {"{\"a\":1}", 0, 0, 0.0, false, ""},
    // Out of range clamps instead of wrapping or throwing.
    {"3000000000", kIntMax, 3000000000, 3e9, true, "3000000000"},
    {"-3000000000", kIntMin, -3000000000, -3e9, true, "-3000000000"},
    {"18446744073709551615", kIntMax, kInt64Max, 18446744073709551615.0, true, "18446744073709551615"},
    {"\"99999999999999999999999\"", kIntMax, kInt64Max, 1e23, true, "99999999999999999999999"},
    {"1e300", kIntMax, kInt64Max, 1e300, true, "1e+300"},
    {"\"1e999\"", 1, 1, 0.0, true, "1e999"},
};

}  // namespace

TEST(JsonTest, ReadersAreTolerantOfKindAndRange) {
    for (const auto& c : kReaderCases) {
        SCOPED_TRACE(c.value);
        // Wrapping each value in an object lets every reader look up the same key "v".
        auto object = base::json::parse(std::string("{\"v\":") + c.value + "}");
        ASSERT_TRUE(object.has_value());
        EXPECT_EQ(base::json::intValue(*object, "v"), c.asInt);
        EXPECT_EQ(base::json::int64Value(*object, "v"), c.asInt64);
        EXPECT_DOUBLE_EQ(base::json::doubleValue(*object, "v"), c.asDouble);
        EXPECT_EQ(base::json::boolValue(*object, "v"), c.asBool);
        EXPECT_EQ(base::json::stringValue(*object, "v"), c.asString);
    }
}

TEST(JsonTest, MissingKeysAndNonObjectsReadAsEmpty) {
    // "none" is null and "n" is a string, which is enough to show that has() counts only present,
    // non-null values.
    auto object = *base::json::parse(R"({"list":[1],"map":{"k":"v"},"none":null,"n":"5"})");
    EXPECT_EQ(base::json::intValue(object, "absent"), 0);
    EXPECT_EQ(base::json::stringValue(object, "absent"), "");
    EXPECT_FALSE(base::json::has(object, "absent"));
    EXPECT_FALSE(base::json::has(object, "none"));
    EXPECT_TRUE(base::json::has(object, "n"));

    // arrayValue on a non-array gives an empty array, and objectValue on a non-object gives an
    // empty object. Callers can therefore iterate or chain without checking the kind first.
    EXPECT_EQ(base::json::arrayValue(object, "list"), Json::array({1}));
    EXPECT_TRUE(base::json::arrayValue(object, "map").is_array());
    EXPECT_TRUE(base::json::arrayValue(object, "map").empty());
    EXPECT_EQ(base::json::objectValue(object, "map"), Json({{"k", "v"}}));
    EXPECT_TRUE(base::json::objectValue(object, "list").is_object());
    EXPECT_TRUE(base::json::objectValue(object, "list").empty());

    Json array = Json::array({1, 2});
    // On an array, a key lookup gives the default: "0" is not taken as an index.
    EXPECT_EQ(base::json::intValue(array, "0"), 0);
    EXPECT_FALSE(base::json::has(array, "0"));
    EXPECT_TRUE(base::json::objectValue(array, "x").empty());
}

// Nested reads through objectValue, arrayValue, valueOf and element reach the
// default at the first step of another kind, however deep.
TEST(JsonTest, NestedReadsStopAtTheFirstStepOfAnotherKind) {
    struct NestedCase {
        const char* reply;
        int level;
        std::string name;
        size_t types;
    };
    // The second row shows scalars still converting across kinds ("4" gives 4, and 7 gives "7").
    // The fifth row shows a wrong container kind giving defaults: [4] as level, an object keyed
    // "0" as list, and the text "1,2" as types.
    const NestedCase cases[] = {
        {R"({"goods":{"level":4,"list":[{"name":"星河"}],"types":[1,2]}})", 4, "星河", 2},
        {R"({"goods":{"level":"4","list":[{"name":7}],"types":[1]}})", 4, "7", 1},
        {R"({"goods":{"level":null,"list":[null],"types":null}})", 0, "", 0},
        {R"({"goods":{"level":{},"list":[[]],"types":{}}})", 0, "", 0},
        {R"({"goods":{"level":[4],"list":{"0":{"name":"x"}},"types":"1,2"}})", 0, "", 0},
        {R"({"goods":null})", 0, "", 0},
        {R"({"goods":"text"})", 0, "", 0},
        {R"({"goods":[{"level":4}]})", 0, "", 0},
        {R"([1,2])", 0, "", 0},
        {R"(null)", 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        auto reply = base::json::parse(c.reply);
        ASSERT_TRUE(reply.has_value());
        // Goods is read in two ways, through objectValue and through valueOf, and both must give
        // the same level.
        const auto& goods = base::json::objectValue(*reply, "goods");
        EXPECT_EQ(base::json::intValue(goods, "level"), c.level);
        EXPECT_EQ(base::json::intValue(base::json::valueOf(*reply, "goods"), "level"), c.level);
        const auto& first = base::json::element(base::json::arrayValue(goods, "list"), 0);
        EXPECT_EQ(base::json::stringValue(first, "name"), c.name);
        // An index past the end of the array gives null rather than failing.
        EXPECT_TRUE(base::json::element(base::json::arrayValue(goods, "list"), 5).is_null());
        EXPECT_EQ(base::json::arrayValue(goods, "types").size(), c.types);
        // When types defaulted to an empty array this loop runs zero times. Otherwise every
        // element must convert to a positive int.
        for (const auto& type : base::json::arrayValue(goods, "types")) EXPECT_GT(base::json::toInt(type), 0);
    }
    EXPECT_TRUE(base::json::element(Json("text"), 0).is_null());
    // element() indexes arrays only, so an object with key "0" still gives null.
    EXPECT_TRUE(base::json::element(Json::object({{"0", 1}}), 0).is_null());
    EXPECT_EQ(base::json::element(Json::array({"a", "b"}), 1), Json("b"));
    EXPECT_EQ(base::json::valueOf(Json::object({{"k", Json::array({1})}}), "k"), Json::array({1}));
    EXPECT_TRUE(base::json::valueOf(Json::array({1}), "k").is_null());
}

TEST(JsonTest, ParseAcceptsFragmentsAndRefusesJunk) {
    // A top-level scalar is accepted, not only objects and arrays.
    EXPECT_EQ(base::json::parse("12"), Json(12));
    EXPECT_EQ(base::json::parse("\"text\""), Json("text"));
    EXPECT_EQ(base::json::parse(" {\"a\": [1, \"中文\"]} "), Json({{"a", {1, "中文"}}}));

    for (const char* junk : {"", "{", "{\"a\":}", "[1,]", "nul", "{\"a\":1} trailing", "\"unterminated"}) {
        SCOPED_TRACE(junk);
        EXPECT_FALSE(base::json::parse(junk).has_value());
    }
    // Integers too long for 64 bits read as reals; a real beyond double's range is refused, not thrown.
    auto longInteger = base::json::parse("[123456789012345678901234567890]");
    ASSERT_TRUE(longInteger.has_value());
    // 1.2345678901234568e29 is the nearest double to the 30-digit integer, and toInt clamps it to
    // INT_MAX.
    EXPECT_DOUBLE_EQ(base::json::toDouble(longInteger->at(0)), 1.2345678901234568e29);
    EXPECT_EQ(base::json::toInt(longInteger->at(0)), std::numeric_limits<int>::max());
    EXPECT_FALSE(base::json::parse("[1e400]").has_value());

    // Pathological nesting is refused rather than exhausting the stack.
    EXPECT_FALSE(base::json::parse(std::string(100000, '[')).has_value());
    // Even balanced nesting 5000 deep is refused, so the depth limit applies to well-formed input
    // too.
    EXPECT_FALSE(base::json::parse(std::string(5000, '[') + std::string(5000, ']')).has_value());
    // Brackets inside strings are text, not nesting.
    auto bracketText = base::json::parse("\"" + std::string(5000, '[') + "\"");
    ASSERT_TRUE(bracketText.has_value());
    // All 5000 bracket characters come back as string content.
    EXPECT_EQ(bracketText->get<std::string>().size(), 5000u);
}

}  // namespace json_test
