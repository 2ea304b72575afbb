#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "crypto/Base64.h"
#include "crypto/Md5.h"

namespace digest_test {

using namespace crypto;

TEST(Md5Test, KnownDigestsAsLowerCaseHex) {
    struct Case {
        std::string text, digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},
        {"购物车", "c017be6fbc2715d5cf5f9007a55dd37e"},
    };
    for (const auto& c : cases) EXPECT_EQ(md5Hex(c.text), c.digest) << c.text;
}

TEST(Base64Test, EncodesWithPaddingAndRoundTripsEveryByte) {
    EXPECT_EQ(base64Encode(""), "");
    EXPECT_EQ(base64Encode("f"), "Zg==");
    EXPECT_EQ(base64Encode("fo"), "Zm8=");
    EXPECT_EQ(base64Encode("foo"), "Zm9v");
    EXPECT_EQ(base64Encode("\xfb\xff\xbf"), "+/+/");

    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    for (size_t length : {size_t{1}, size_t{2}, size_t{3}, size_t{64}, size_t{256}}) {
        auto part = bytes.substr(256 - length);
        EXPECT_EQ(base64Decode(base64Encode(part)), part) << length;
    }
}

TEST(Base64Test, DecodingSkipsLineBreaks) {
    EXPECT_EQ(base64Decode("Zm9v\r\nYmFy\n"), "foobar");
    EXPECT_EQ(base64Decode("  Zm9vYg==\n"), "foob");
    EXPECT_EQ(base64Decode(""), "");
}

TEST(Base64Test, DecodingRejectsBadInput) {
    for (const char* bad : {"Zm9", "Zm9vY", "Zm=v", "Z===", "Zg==Zg==", "Zg=", "Zm9v!", "Zm9v-_", "ä5Zm"}) {
        EXPECT_EQ(base64Decode(bad), std::nullopt) << bad;
    }
}

}  // namespace digest_test
