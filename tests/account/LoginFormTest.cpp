/*
 * Checks the login form's rules with no screen at all. `editField` decides, for a field tag, the
 * text already there, a UTF-16 range and what is typed or pasted, whether the edit goes through or
 * is replaced by a cut text. `replacing` splices text at such a range, and `endOfEditingColour`
 * picks the hint colour shown when editing ends. Each `FieldEditCase` carries its own name, and
 * that name becomes the test's name.
 */
#include <gtest/gtest.h>

#include "FieldEditCase.h"
#include "account/TamvoLoginForm.h"

namespace login_form_test {

namespace {

using login_form::kAccountTag;
using login_form::kPasswordTag;

// Each parameter holds a name, a tag, the current text, a range, the typed text, whether the edit
// should go through, and the text the field should be set to, or null where none is named.
class LoginFieldEditTest : public ::testing::TestWithParam<account_test::FieldEditCase> {};

TEST_P(LoginFieldEditTest, AcceptsRefusesOrReplaces) {
    const auto& c = GetParam();
    // `expectEdit` holds the whole outcome of `editField` against every expected part of the case.
    account_test::expectEdit(login_form::editField(c.tag, c.text, c.range, c.typed), c);
}

// "一" counts 2 wide; "😀" is one character of two UTF-16 units.
INSTANTIATE_TEST_SUITE_P(
    Rules, LoginFieldEditTest,
    ::testing::Values(
        account_test::FieldEditCase{"SpaceFirstInEmptyField", kAccountTag, "", {0, 0}, " ", false, ""},
        account_test::FieldEditCase{"SpaceBeforeTextEmptiesIt", kPasswordTag, "abc", {0, 0}, " ", false, ""},
        account_test::FieldEditCase{
            "SpaceLaterIsOnlyMeasured", kPasswordTag, "abc", {3, 0}, " ", true, nullptr},
        account_test::FieldEditCase{
            "ElevenDigitsFit", kAccountTag, "1380013800", {10, 0}, "0", true, nullptr},
        account_test::FieldEditCase{"PastedFourteenDigitsKeepEleven",
                                    kAccountTag,
                                    "",
                                    {0, 0},
                                    "13800138000123",
                                    false,
                                    "13800138000"},
        account_test::FieldEditCase{
            "TwelfthDigitCutsBackToEleven", kAccountTag, "13800138000", {11, 0}, "9", false, "13800138000"},
        account_test::FieldEditCase{
            "CutKeepsWholeCharacters", kAccountTag, "1234567890", {10, 0}, "😀😀", false, "1234567890😀"},
        account_test::FieldEditCase{
            "WideCharactersCountTwice", kAccountTag, "一二三四五", {5, 0}, "六", false, "一二三四五六"},
        account_test::FieldEditCase{"SixteenLettersTakeNoSeventeenth",
                                    kPasswordTag,
                                    "abcdefghijklmnop",
                                    {16, 0},
                                    "q",
                                    false,
                                    nullptr},
        account_test::FieldEditCase{"FifteenLettersRefuseAWideCharacter",
                                    kPasswordTag,
                                    "abcdefghijklmno",
                                    {15, 0},
                                    "一",
                                    false,
                                    nullptr},
        account_test::FieldEditCase{
            "FifteenLettersTakeASixteenth", kPasswordTag, "abcdefghijklmno", {15, 0}, "p", true, nullptr},
        account_test::FieldEditCase{
            "DeletingIsAccepted", kPasswordTag, "abcdefghijklmnop", {15, 1}, "", true, nullptr},
        account_test::FieldEditCase{"OtherFieldsHaveNoRule", 7, "", {0, 0}, " ", true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Ranges are counted in UTF-16 units, not bytes or code points.
TEST(LoginFormTest, ReplacingCountsUtf16Units) {
    // The emoji takes two units, so position 3 is after it.
    EXPECT_EQ(login_form::replacing("a😀b", {3, 1}, "c"), "a😀c");
    // Units 1 and 2 are the emoji's two halves, so removing them leaves "ab".
    EXPECT_EQ(login_form::replacing("a😀b", {1, 2}, ""), "ab");
    // A range that starts past the end of "ab" still puts "c" at the end instead of failing.
    EXPECT_EQ(login_form::replacing("ab", {5, 3}, "c"), "abc");
}

// A null colour means the case expects no hint colour at all.
struct HintCase {
    int tag;
    const char* text;
    std::optional<gfx::Color> colour;
};

// The account field wants exactly eleven digits. The password field wants six to sixteen letters
// or digits. Anything else turns red, an empty field gets no colour, and a tag outside the rules
// gets none either.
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

}  // namespace login_form_test
