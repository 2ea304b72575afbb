#include <gtest/gtest.h>

#include "account/TamvoLoginForm.h"

namespace {

using login_form::kAccountTag;
using login_form::kPasswordTag;

struct EditCase {
    const char* name;
    int tag;
    const char* text;
    kit::TextRange range;
    const char* typed;
    bool accept;
    const char* replacement;  // nullptr: the field keeps its text
};

class LoginFieldEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(LoginFieldEditTest, AcceptsRefusesOrReplaces) {
    const auto& c = GetParam();
    const auto edit = login_form::editField(c.tag, c.text, c.range, c.typed);
    EXPECT_EQ(edit.accept, c.accept);
    if (c.replacement)
        EXPECT_EQ(edit.replacement, std::optional<std::string>(c.replacement));
    else
        EXPECT_EQ(edit.replacement, std::nullopt);
}

// "一" counts 2 wide; "😀" is one character of two UTF-16 units.
INSTANTIATE_TEST_SUITE_P(
    Rules, LoginFieldEditTest,
    ::testing::Values(
        EditCase{"SpaceFirstInEmptyField", kAccountTag, "", {0, 0}, " ", false, ""},
        EditCase{"SpaceBeforeTextEmptiesIt", kPasswordTag, "abc", {0, 0}, " ", false, ""},
        EditCase{"SpaceLaterIsOnlyMeasured", kPasswordTag, "abc", {3, 0}, " ", true, nullptr},
        EditCase{"ElevenDigitsFit", kAccountTag, "1380013800", {10, 0}, "0", true, nullptr},
        EditCase{"PastedFourteenDigitsKeepEleven",
                 kAccountTag,
                 "",
                 {0, 0},
                 "13800138000123",
                 false,
                 "13800138000"},
        EditCase{
            "TwelfthDigitCutsBackToEleven", kAccountTag, "13800138000", {11, 0}, "9", false, "13800138000"},
        EditCase{"CutKeepsWholeCharacters", kAccountTag, "1234567890", {10, 0}, "😀😀", false, "1234567890😀"},
        EditCase{"WideCharactersCountTwice", kAccountTag, "一二三四五", {5, 0}, "六", false, "一二三四五六"},
        EditCase{"SixteenLettersTakeNoSeventeenth",
                 kPasswordTag,
                 "abcdefghijklmnop",
                 {16, 0},
                 "q",
                 false,
                 nullptr},
        EditCase{"FifteenLettersRefuseAWideCharacter",
                 kPasswordTag,
                 "abcdefghijklmno",
                 {15, 0},
                 "一",
                 false,
                 nullptr},
        EditCase{
            "FifteenLettersTakeASixteenth", kPasswordTag, "abcdefghijklmno", {15, 0}, "p", true, nullptr},
        EditCase{"DeletingIsAccepted", kPasswordTag, "abcdefghijklmnop", {15, 1}, "", true, nullptr},
        EditCase{"OtherFieldsHaveNoRule", 7, "", {0, 0}, " ", true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoginFormTest, ReplacingCountsUtf16Units) {
    // The emoji takes two units, so position 3 is after it.
    EXPECT_EQ(login_form::replacing("a😀b", {3, 1}, "c"), "a😀c");
    EXPECT_EQ(login_form::replacing("a😀b", {1, 2}, ""), "ab");
    EXPECT_EQ(login_form::replacing("ab", {5, 3}, "c"), "abc");
}

struct HintCase {
    int tag;
    const char* text;
    std::optional<gfx::Color> colour;
};

TEST(LoginFormTest, EndOfEditingHints) {
    const auto red = gfx::Color::red();
    const auto black = gfx::Color::black();
    const HintCase cases[] = {
        {kAccountTag, "", std::nullopt},
        {kAccountTag, "13800138000", black},
        {kAccountTag, "1380013800", red},
        {kAccountTag, "1380013800a", red},
        {kPasswordTag, "", std::nullopt},
        {kPasswordTag, "abc123", black},
        {kPasswordTag, "abcdefghijklmnop", black},
        {kPasswordTag, "abc12", red},
        {kPasswordTag, "abc_123", red},
        {kPasswordTag, "一二三", red},
        {3, "anything", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(login_form::endOfEditingColour(c.tag, c.text), c.colour) << c.tag << " " << c.text;
}

}  // namespace
