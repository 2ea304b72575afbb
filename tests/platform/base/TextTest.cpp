#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "base/Text.h"

namespace text_test {

using namespace base::text;

TEST(TextTest, Utf16AndDisplayLengths) {
    struct Case {
        std::string text;
        std::size_t utf16;
        std::size_t display;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"ab", 2, 2},
        {"ab中文", 4, 6},
        {"Ａ", 1, 2},   // full-width Latin letter U+FF21
        {"、", 1, 2},   // ideographic comma U+3001
        {"〿", 1, 2},    // U+303F, last of the CJK punctuation block
        {"぀", 1, 1},  // U+3040, just past it
        {"é", 1, 1},
        {"\xF0\x9F\x98\x80", 2, 2},  // U+1F600: two UTF-16 units of weight 1
        {"a\xFF"
         "b",
         3, 3},  // an invalid byte counts as one character
        {std::string("a\0b", 3), 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf16Length(c.text), c.utf16);
        EXPECT_EQ(displayLength(c.text), c.display);
    }
}

TEST(TextTest, PercentEncodingOfUtf8AndReservedCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {"/?#[]@!$'()*,;:%\"", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A%25%22"},
        {"中文", "%E4%B8%AD%E6%96%87"},
        {"Café", "Caf%C3%A9"},
        {"line\nbreak", "line%0Abreak"},
        // Runs of eight bytes that stay are copied whole: one to escape at
        // the end of such a run, and at the start of the next.
        {"abcdefg&hijklmno", "abcdefg%26hijklmno"},
        {"abcdefgh/ijklmnop=q", "abcdefgh%2Fijklmnop%3Dq"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(percentEncode(plain), encoded);
        EXPECT_EQ(percentDecode(encoded), plain);
    }
    EXPECT_EQ(percentEncode("a/b:c d", "/:"), "a/b:c%20d");
}

TEST(TextTest, PercentDecodingRefusesBrokenInput) {
    EXPECT_EQ(percentDecode("%e4%b8%ad"), "中");
    EXPECT_EQ(percentDecode("a+b"), "a+b");
    EXPECT_EQ(percentDecode("a+b", true), "a b");
    for (const char* broken : {"%", "%4", "abc%", "%zz", "%G1", "%FF", "%E4%B8"}) {
        SCOPED_TRACE(broken);
        EXPECT_FALSE(percentDecode(broken).has_value());
    }
}

TEST(TextTest, FormBodiesRoundTrip) {
    FormFields fields = {{"name", "张 三"}, {"note", "a+b&c=d"}, {"empty", ""}};
    std::string body = formEncode(fields);
    EXPECT_EQ(body, "name=%E5%BC%A0%20%E4%B8%89&note=a%2Bb%26c%3Dd&empty=");
    EXPECT_EQ(formDecode(body), fields);
    EXPECT_EQ(formDecode("a=x+y&&flag&bad=%zz"), (FormFields{{"a", "x y"}, {"flag", ""}, {"bad", "%zz"}}));
}

TEST(TextTest, TrimRemovesSpacesAndLineEndsOnly) {
    EXPECT_EQ(trim("  \t\r\n hello world \n"), "hello world");
    EXPECT_EQ(trim("\u3000中文\u3000"), "中文");  // ideographic space
    EXPECT_EQ(trim(" \n "), "");
    EXPECT_EQ(trim("x"), "x");
    EXPECT_EQ(trim(" a\xFF "), "a\xFF");
}

TEST(TextTest, ContainmentIgnoresCaseAndDiacritics) {
    struct Case {
        const char* text;
        const char* part;
        bool contained;
    };
    const Case cases[] = {
        {"Café", "cafe", true},      {"cafe", "CAFÉ", true},     {"Crème Brûlée", "creme brulee", true},
        {"Straße", "STRASSE", true}, {"华为手机", "手机", true}, {"华为手机", "苹果", false},
        {"abc", "abd", false},       {"abc", "", false},         {"", "a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.part);
        EXPECT_EQ(containsIgnoringCaseAndDiacritics(c.text, c.part), c.contained);
    }
}

TEST(TextTest, DateFormattingInUtcAndLocalTime) {
    const double time = 1700000000;  // 2023-11-14 22:13:20 UTC
    const std::pair<const char*, const char*> utcCases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2023-11-14 22:13:20"},
        {"yy/M/d H:m:s", "23/11/14 22:13:20"},
        {"hh:mm", "10:13"},
        {"yyyy'年'MM'月'dd'日'", "2023年11月14日"},
        {"'at' HH 'o''clock'", "at 22 o'clock"},
    };
    for (const auto& [pattern, expected] : utcCases) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(formatDate(time, pattern, true), expected);
    }
    EXPECT_EQ(formatDate(1700000000.9, "ss", true), "20");
    EXPECT_EQ(formatDate(0, "hh", true), "12");

    // Local time follows the time zone of the process.
    std::optional<std::string> savedZone;
    if (const char* zone = std::getenv("TZ")) savedZone = zone;
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    std::string local = formatDate(time, "yyyy-MM-dd HH:mm:ss");
    if (savedZone)
        setenv("TZ", savedZone->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(local, "2023-11-15 06:13:20");
}

}  // namespace text_test
