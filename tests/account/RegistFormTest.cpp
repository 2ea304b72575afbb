/*
 * Tests the pure rules behind the registration and password-reset forms, with no screen or server
 * involved. Per-keystroke edits, the colour a row turns when left, the two e-mail patterns, the
 * submit check that turns entries into request parameters or a problem, the short and full row
 * layouts, and the reset form's check are each driven through a table of cases. Each case names
 * its own trace, so a failing row points at its input.
 */
#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "FieldEditCase.h"
#include "account/TamvoEmailPattern.h"
#include "account/TamvoFindWordViewController.h"
#include "account/TamvoRegistForm.h"
#include "support/TestFixture.h"

namespace regist_form_test {

namespace {

// Parameterised over FieldEditCase: each case carries a name, a row tag, the row's current text,
// the edited range, the typed text, whether the edit is accepted as typed, and the text the row is
// left holding instead (nullptr when the edit alone decides).
class RegistRowEditTest : public ::testing::TestWithParam<account_test::FieldEditCase> {};

// editRow is given the row, its text, the range and the typed text; expectEdit compares its
// outcome with the case's expected acceptance and replacement.
TEST_P(RegistRowEditTest, AcceptsRefusesOrReplaces) {
    const auto& c = GetParam();
    account_test::expectEdit(regist_form::editRow(c.tag, c.text, c.range, c.typed), c);
}

// "一" counts 2 wide; "😀" is one character of two UTF-16 units.
INSTANTIATE_TEST_SUITE_P(
    Rules, RegistRowEditTest,
    ::testing::Values(
        account_test::FieldEditCase{
            "SpaceFirstEmptiesAnyRow", regist_form::kEmailTag, "a@b.c", {0, 0}, " ", false, ""},
        account_test::FieldEditCase{"NameOfTwentyFiveFits",
                                    regist_form::kUserNameTag,
                                    "一二三四五六七八九十一二",
                                    {12, 0},
                                    "a",
                                    true,
                                    nullptr},
        account_test::FieldEditCase{"NameOfTwentySixCannotBeTyped",
                                    regist_form::kUserNameTag,
                                    "一二三四五六七八九十一二",
                                    {12, 0},
                                    "一",
                                    false,
                                    nullptr},
        account_test::FieldEditCase{"PastedThirteenDigitsLeaveEleven",
                                    regist_form::kMobileTag,
                                    "",
                                    {0, 0},
                                    "1380013800012",
                                    false,
                                    "13800138000"},
        // The number fields take digits alone: a letter or a picture is refused as typed.
        account_test::FieldEditCase{
            "MobileRefusesAPicture", regist_form::kMobileTag, "1234567890", {10, 0}, "😀", false, nullptr},
        account_test::FieldEditCase{
            "CodeRefusesALetter", regist_form::kCodeTag, "12", {2, 0}, "a", false, nullptr},
        account_test::FieldEditCase{
            "RetrievalCodeRefusesALetter", regist_form::kRetrievalCodeTag, "12", {2, 0}, "x", false, nullptr},
        account_test::FieldEditCase{
            "ZipRefusesALetter", regist_form::kZipCodeTag, "21", {2, 0}, "z", false, nullptr},
        account_test::FieldEditCase{
            "PastedDigitsWithADashRefused", regist_form::kMobileTag, "", {0, 0}, "138-0013", false, nullptr},
        account_test::FieldEditCase{
            "DeletingADigitIsAnEdit", regist_form::kCodeTag, "12", {1, 1}, "", true, nullptr},
        account_test::FieldEditCase{"PastedEightDigitsZipLeavesSix",
                                    regist_form::kZipCodeTag,
                                    "",
                                    {0, 0},
                                    "21000012",
                                    false,
                                    "210000"},
        account_test::FieldEditCase{"PasswordPastSixteenRefused",
                                    regist_form::kPasswordTag,
                                    "abcdefghijklmnop",
                                    {16, 0},
                                    "q",
                                    false,
                                    nullptr},
        account_test::FieldEditCase{"RetrievalPasswordsShareTheLimit",
                                    regist_form::kConfirmPasswordTag,
                                    "abcdefghijklmnop",
                                    {16, 0},
                                    "q",
                                    false,
                                    nullptr},
        account_test::FieldEditCase{
            "CodeHasNoLimit", regist_form::kCodeTag, "1234567890123456", {16, 0}, "7", true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// leavingColour gives the hint a row takes once left: red or black when the row has a rule,
// nullopt when no hint is given, as for the code row and for any empty row.
TEST(RegistRowColourTest, LeavingARowHintsByItsRule) {
    const auto red = gfx::Color::red();
    const auto black = gfx::Color::black();
    struct Case {
        int tag;
        const char* text;
        std::optional<gfx::Color> colour;
    };
    const Case cases[] = {
        {regist_form::kUserNameTag, "abc", red},         {regist_form::kUserNameTag, "abcd", black},
        {regist_form::kMobileTag, "1380013800", red},    {regist_form::kMobileTag, "13800138000", black},
        {regist_form::kPasswordTag, "abc", red},         {regist_form::kNewPasswordTag, "abc123", black},
        {regist_form::kNewPasswordTag, "abc_123", red},  {regist_form::kNewPasswordTag, "一二三四五六", red},
        {regist_form::kZipCodeTag, "21000a", red},       {regist_form::kZipCodeTag, "2100z0", black},
        {regist_form::kZipCodeTag, "21a", black},        {regist_form::kEmailTag, "Ming@shop.cn", red},
        {regist_form::kEmailTag, "ming@shop.cn", black}, {regist_form::kCodeTag, "abc", std::nullopt},
        {regist_form::kUserNameTag, "", std::nullopt},
    };
    // The trace carries tag and text, since several cases share a tag.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + " " + c.text);
        EXPECT_EQ(regist_form::leavingColour(c.tag, c.text), c.colour);
    }
}

// isAddress is the check used at submit, isLowerCaseAddress the one used while typing. Every
// address the typing pattern takes is also taken at submit here, and capitals in the local part or
// at the end of a label pass only the submit check.
TEST(RegistEmailPatternTest, SubmitTakesCapitalsOnlyWhereTheVariantDoes) {
    struct Case {
        const char* address;
        bool atSubmit;
        bool whileTyping;
    };
    const Case cases[] = {
        {"ming@shop.cn", true, true},
        {"Ming.Li@shop.cn", true, false},  // capital local part passes at
                                           // submit
        {"ming@Shop.cn", false, false},    // capital first character of an inner label
        {"ming@shoP.cn", true, false},     // an inner label may end in a capital
        {"ming@shop.CN", true, false},
        {"ming@sh-op.cn", true, true},
        {"ming@-shop.cn", false, false},
        {"ming@shop", false, false},
        {"ming@[192.168.0.1]", true, true},
        {"\"a!b\"@shop.cn", true, true},
        {"\"a b\"@shop.cn", false, false},  // a bare space is not in the quoted class
        {"ming@@shop.cn", false, false},
        {"明@shop.cn", false, false},
        {"", false, false},
    };
    // Both patterns are checked on the same address, so a case fixes how the two differ on it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(email_pattern::isAddress(c.address), c.atSubmit);
        EXPECT_EQ(email_pattern::isLowerCaseAddress(c.address), c.whileTyping);
    }
}

// Shared fixture for check: shortForm_ is a default Layout, which per the layout test below is the
// five-row short form.
class RegistCheckTest : public ::testing::Test {
  protected:
    // Entries that pass every short-form check; the capital in the e-mail's local part passes
    // because only the submit pattern is applied by check.
    regist_form::Entries valid() const {
        regist_form::Entries entries;
        entries.texts = {{regist_form::kUserNameTag, "小明同学"},
                         {regist_form::kMobileTag, "13800138001"},
                         {regist_form::kCodeTag, "123456"},
                         {regist_form::kPasswordTag, "abc123"},
                         {regist_form::kEmailTag, "Ming@shop.cn"}};
        return entries;
    }
    // check returns either a Problem or the request parameters; this reduces it to the problem's
    // message, or an empty string when the entries passed.
    static std::string problemOf(const regist_form::Layout& layout, const regist_form::Entries& entries) {
        const auto result = regist_form::check(layout, entries);
        const auto* problem = std::get_if<regist_form::Problem>(&result);
        return problem ? problem->message : std::string();
    }
    regist_form::Layout shortForm_;
};

// Rows are checked in the order name, mobile, code, password, e-mail. Each case fills the rows
// before the one it breaks, and the first failing row's message is the only one returned.
TEST_F(RegistCheckTest, ChecksRunInRowOrderAndStopAtTheFirst) {
    // With no text in any row, one all-empty message comes back instead of the name row's own.
    EXPECT_EQ(problemOf(shortForm_, {}), regist_form::kAllEmptyMessage);
    struct Case {
        const char* name;
        std::map<int, std::string> texts;
        const char* message;
    };
    const Case cases[] = {
        {"only a name", {{regist_form::kUserNameTag, "abcd"}}, "手机号码不能为空"},
        {"a short name comes first", {{regist_form::kUserNameTag, "abc"}}, "请输入正确格式的用户名"},
        {"mobile of ten",
         {{regist_form::kUserNameTag, "abcd"}, {regist_form::kMobileTag, "1380013800"}},
         "请输入正确格式的手机号码"},
        {"letters in the code",
         {{regist_form::kUserNameTag, "abcd"},
          {regist_form::kMobileTag, "13800138001"},
          {regist_form::kCodeTag, "12a"}},
         "请输入正确格式的验证码"},
        {"a password of five",
         {{regist_form::kUserNameTag, "abcd"},
          {regist_form::kMobileTag, "13800138001"},
          {regist_form::kCodeTag, "1"},
          {regist_form::kPasswordTag, "abc12"}},
         "请输入正确格式的密码"},
        {"no e-mail",
         {{regist_form::kUserNameTag, "abcd"},
          {regist_form::kMobileTag, "13800138001"},
          {regist_form::kCodeTag, "1"},
          {regist_form::kPasswordTag, "abc123"}},
         "电子邮箱不能为空"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        regist_form::Entries entries;
        entries.texts = c.texts;
        EXPECT_EQ(problemOf(shortForm_, entries), c.message);
    }
    // valid() with one change: a capital at the start of the domain label fails even the submit
    // pattern, so the e-mail row is what fails.
    auto badMail = valid();
    badMail.texts[regist_form::kEmailTag] = "ming@Shop.cn";
    EXPECT_EQ(problemOf(shortForm_, badMail), "请输入正确格式的邮箱");
}

// The short form sends existStatus "true" and leaves out address and postCode even when they were
// filled; the full form sends existStatus "false" plus areaId as address and the zip row as
// postCode.
TEST_F(RegistCheckTest, ShortFormSendsNoAddressFullFormSendsWhatWasGiven) {
    auto entries = valid();
    entries.texts[regist_form::kZipCodeTag] = "210000";
    entries.areaId = "320115";
    entries.detailAddress = "双龙大道1号";
    entries.outsideAccount = "weibo-user";
    entries.outsideToken = "token-1";
    // std::get throws if check returned a Problem, so this line also asserts the entries passed.
    const auto shortRequest = std::get<net::Params>(regist_form::check(shortForm_, entries));
    EXPECT_EQ(shortRequest.value("existStatus"), "true");
    EXPECT_FALSE(shortRequest.contains("address"));
    EXPECT_FALSE(shortRequest.contains("postCode"));
    // A detailed address typed in the full form still goes after the switch back.
    EXPECT_EQ(shortRequest.value("detailAddress"), "双龙大道1号");
    EXPECT_EQ(shortRequest.value("passWord"), "abc123");
    EXPECT_EQ(shortRequest.value("member.thirdAccount"), "weibo-user");
    EXPECT_EQ(shortRequest.value("member.thirdToken"), "token-1");

    // setFull(true) on a fresh layout gives the seven-row form; shortForm_ stays short for the
    // rest of the test.
    regist_form::Layout full;
    full.setFull(true);
    const auto fullRequest = std::get<net::Params>(regist_form::check(full, entries));
    EXPECT_EQ(fullRequest.value("existStatus"), "false");
    EXPECT_EQ(fullRequest.value("address"), "320115");
    EXPECT_EQ(fullRequest.value("postCode"), "210000");

    // No region and no zip code pass, and send neither.
    auto bare = valid();
    // Both address and zip are optional in the full form as long as neither is given alone.
    const auto bareRequest = std::get<net::Params>(regist_form::check(full, bare));
    EXPECT_FALSE(bareRequest.contains("address"));
    EXPECT_FALSE(bareRequest.contains("postCode"));

    // A region without its zip code is refused, titled.
    entries.texts.erase(regist_form::kZipCodeTag);
    // Zip row removed while areaId stays set: the full form refuses, and the Problem carries the
    // title 提示 besides the message.
    const auto refused = regist_form::check(full, entries);
    ASSERT_TRUE(std::holds_alternative<regist_form::Problem>(refused));
    EXPECT_EQ(std::get<regist_form::Problem>(refused),
              (regist_form::Problem{std::string("提示"), regist_form::kZipMissingMessage}));
}

// The full form keeps every row of the short one where it was and adds its
// two rows under them.
TEST(RegistLayoutTest, TheFullFormAddsTheAddressAndZipCodeUnderTheShortForm) {
    // A default layout has one row per section: five sections, e-mail last at index 4, and
    // sectionOfTag gives -1 for the address row it lacks.
    regist_form::Layout layout;
    EXPECT_EQ(layout.sectionCount(), 5);
    EXPECT_EQ(layout.rowAt(4).tag, regist_form::kEmailTag);
    EXPECT_EQ(layout.sectionOfTag(regist_form::kAddressTag), -1);
    std::vector<int> shortTags;
    for (int section = 0; section < layout.sectionCount(); ++section)
        shortTags.push_back(layout.rowAt(section).tag);
    // Switching to full must keep sections 0 to 4 unchanged and append address at 5 and zip at 6;
    // shortTags records the short order to compare.
    layout.setFull(true);
    EXPECT_EQ(layout.sectionCount(), 7);
    for (int section = 0; section < int(shortTags.size()); ++section)
        EXPECT_EQ(layout.rowAt(section).tag, shortTags[size_t(section)]) << section;
    EXPECT_EQ(layout.rowAt(5).tag, regist_form::kAddressTag);
    EXPECT_EQ(layout.rowAt(6).tag, regist_form::kZipCodeTag);
}

// resetFormProblem checks code, new password, confirmation, then that the two passwords match,
// returning the first problem or nullopt. It works on the three strings alone, so a mismatch is
// caught without sending the code.
TEST(FindWordFormTest, ConfirmationThatDiffersIsRefusedBeforeTheCodeIsSpent) {
    struct Case {
        const char* code;
        const char* password;
        const char* confirmation;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {"", "abc123", "abc123", "请输入验证码"},
        {"1234", "", "abc123", "请填写新密码"},
        {"1234", "abc123", "", "请填写确认密码"},
        {"1234", "abc123", "abc124", "新密码必须和确认密码保持一致"},
        {"1234", "abc123", "abc123", std::nullopt},
    };
    // The trace joins the three inputs with slashes; an empty input shows as nothing between two
    // slashes.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.password + "/" + c.confirmation);
        EXPECT_EQ(find_word::resetFormProblem(c.code, c.password, c.confirmation), c.problem);
    }
}

}  // namespace

}  // namespace regist_form_test
