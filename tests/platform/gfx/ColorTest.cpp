#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gfx/Color.h"

namespace color_test {

using namespace gfx;

TEST(ColorTest, HexText) {
    struct Case {
        std::string text;
        std::optional<Color> expected;
    } cases[] = {
        {"#787878", Color::rgb255(0x78, 0x78, 0x78)},
        {"4ab000", Color::rgb255(0x4a, 0xb0, 0x00)},
        {"  #ff8000\n", Color::rgb255(255, 128, 0)},
        {"#FFFFFF", Color::white()},
        {"#FFF", std::nullopt},
        {"12345", std::nullopt},
        {"#1234567", std::nullopt},
        {"ZZ0000", std::nullopt},
        {"##123456", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Color::fromHex(c.text), c.expected) << c.text;

    const auto half = Color::fromHex("#000000", 0.5);
    ASSERT_TRUE(half);
    EXPECT_EQ(*half, Color::black().withAlpha(0.5));
}

TEST(ColorTest, NamedColoursAndAlpha) {
    EXPECT_EQ(Color::orange(), Color::rgb(1, 0.5, 0));
    EXPECT_TRUE(Color::clear().isClear());
    EXPECT_FALSE(Color::white().withAlpha(0.01).isClear());
    EXPECT_EQ(Color::red().withAlpha(0.3).r, 1);
    EXPECT_EQ(Color::red().withAlpha(0.3).a, 0.3);
}

}  // namespace color_test
