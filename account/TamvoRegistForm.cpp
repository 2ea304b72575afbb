/*
 * Keeps the registration form's rules apart from its views. A static table holds the seven rows,
 * and a Layout maps each section number to a table index through one of two orders. The file also
 * supplies the per-keystroke edit limits, the colour a row takes when left, and the submit check.
 * The view controller fills an Entries from its fields and calls check, which walks the shown
 * sections in order and returns either the first Problem or the finished net::Params. The table's
 * order fixes every row's index, and both order arrays and the controller's rows_ index into it.
 */
#include "account/TamvoRegistForm.h"

#include <algorithm>
#include <stdexcept>

#include "account/TamvoEmailPattern.h"
#include "services/TamvoCommon.h"
#include "services/TamvoLoginManager.h"

namespace regist_form {

namespace {

// Name width bounds, inclusive, measured by TamvoCommon::lengthOfText: typing only enforces the
// upper one, the submit check enforces both.
constexpr int kRegistShortestName = 4;
constexpr int kRegistLongestName = 25;
// The mobile width is exact at submit and a typing cap; the zip width is only a typing cap and the
// colour test, since submit has no zip check.
constexpr int kRegistMobileWidth = 11;
constexpr int kRegistZipWidth = 6;

// Places 0-6 of the short and the full form. The full form only adds rows
// under the short one: the e-mail row keeps its place under the password,
// so the form growing while a person fills it moves no row they are about
// to tap down under the keyboard.
constexpr std::array<int, 7> kRegistShortOrder = {0, 1, 2, 3, 6, 5, 4};
// Example: the full order shows table rows 6 (e-mail), 4 (address) and 5 (zip) in sections 4 to 6;
// the short form reads only its first five places, rows 0 to 3 and 6.
constexpr std::array<int, 7> kRegistFullOrder = {0, 1, 2, 3, 6, 4, 5};

bool registIsDigits(std::string_view text) {
    return login_form::isDigits(text);
}

// Both bounds and the letters-and-digits test come from login_form, so login and registration
// share one password rule.
bool registPasswordKeepsRule(std::string_view text) {
    const int width = TamvoCommon::lengthOfText(text);
    return width >= login_form::kShortestPassword && width <= login_form::kPasswordWidth &&
           login_form::isLettersAndDigits(text);
}

bool registNameKeepsRule(std::string_view text) {
    const int width = TamvoCommon::lengthOfText(text);
    return width >= kRegistShortestName && width <= kRegistLongestName;
}

bool registMobileKeepsRule(std::string_view text) {
    return TamvoCommon::lengthOfText(text) == kRegistMobileWidth && registIsDigits(text);
}

// Only the five short-form rows are required; address and zip code give nullptr, so leaving them
// empty passes.
const char* registRequiredMessage(int tag) {
    switch (tag) {
        case kUserNameTag:
            return "用户名不能为空";
        case kMobileTag:
            return "手机号码不能为空";
        case kCodeTag:
            return "验证码不能为空";
        case kPasswordTag:
            return "密码不能为空";
        case kEmailTag:
            return "电子邮箱不能为空";
        default:
            return nullptr;
    }
}

// The submit check of one row; the message when it fails.
const char* registSubmitProblem(int tag, std::string_view text) {
    // nullptr means the row passes; the code is only tested for digits, at any length, and address
    // and zip code have no format test here.
    switch (tag) {
        case kUserNameTag:
            return registNameKeepsRule(text) ? nullptr : "请输入正确格式的用户名";
        case kMobileTag:
            return registMobileKeepsRule(text) ? nullptr : "请输入正确格式的手机号码";
        case kCodeTag:
            return registIsDigits(text) ? nullptr : "请输入正确格式的验证码";
        case kPasswordTag:
            return registPasswordKeepsRule(text) ? nullptr : "请输入正确格式的密码";
        case kEmailTag:
            return email_pattern::isAddress(text) ? nullptr : "请输入正确格式的邮箱";
        default:
            return nullptr;
    }
}

}  // namespace

// Built once on first call; each entry's index is the index the view controller's rows_ uses, and
// requestKey is the form key its text is sent under.
const std::array<Row, 7>& rows() {
    static const std::array<Row, 7> table = {{
        {kUserNameTag, "输入用户名", "VYRK_iPhone_morepage_loginicons_username.png",
         "4-25个字符，一个汉字为两个字符推荐使用中文", "userNmae", kit::KeyboardType::Default},
        {kMobileTag, "输入手机号码", "VYRK_iPhone_morepage_loginicons_phonenum.png",
         "请您输入正常使用的联系方式，以确保订单收货可以与你联系", "telPhone", kit::KeyboardType::NumberPad},
        {kCodeTag, "输入验证码", "VYRK_iPhone_morepage_loginicons_yanzhengma.png",
         "系统将下发验证短信到该号，以确保你的账户安全", "code", kit::KeyboardType::NumberPad},
        {kPasswordTag, "设置密码", "VYRK_iPhone_morepage_loginicons_password.png",
         "6-16位字符，请使用字母加数字或字符组合密码，不能单独使用数字或字母", "passWord",
         kit::KeyboardType::Default},
        {kAddressTag, "/详细地址", "VYRK_iPhone_morepage_loginicons_address.png",
         "请你输入正确与详细的收货地址，以确保您的货物可以顺利送达", "address", kit::KeyboardType::Default},
        {kZipCodeTag, "邮政编码", "VYRK_iPhone_morepage_loginicons_zipcode.png",
         "请你输入正确所在地区的邮政编码，以确保你的货物可以顺利到达", "postCode",
         kit::KeyboardType::NumberPad},
        {kEmailTag, "电子邮箱", "VYRK_iPhone_morepage_loginicons_email.png",
         "请您输入正确的电子邮箱地址，以确保你的账户密码找回功能", "email", kit::KeyboardType::Default},
    }};
    return table;
}

// Searches all seven rows; a tag not in the table, such as a retrieval tag, throws
// std::out_of_range instead of returning a default.
const Row& rowOfTag(int tag) {
    for (const auto& row : rows())
        if (row.tag == tag) return row;
    throw std::out_of_range("no registration row of that tag");
}

const Row& Layout::rowAt(int section) const {
    // Maps the section through the active order into the table; the at calls check only the
    // arrays' bounds of seven, not sectionCount, so callers stay below sectionCount.
    return rows().at((full_ ? kRegistFullOrder : kRegistShortOrder).at(section));
}

// Scans only shown sections, so in the short form the address and zip tags give -1.
int Layout::sectionOfTag(int tag) const {
    for (int section = 0; section < sectionCount(); ++section)
        if (rowAt(section).tag == tag) return section;
    return -1;
}

login_form::FieldEdit editRow(int tag, std::string_view text, kit::TextRange range, std::string_view typed) {
    // A space typed at the start is refused and the field set to empty text, so no value can begin
    // with a space.
    if (range.location == 0 && typed == " ") return {false, std::string()};
    const bool numberField =
        tag == kMobileTag || tag == kCodeTag || tag == kZipCodeTag || tag == kRetrievalCodeTag;
    // Only the typed text is tested, before it is merged, so the field's existing text is not
    // rechecked.
    if (numberField && !registIsDigits(typed)) return {false, std::nullopt};
    // Widths are judged on the text as it would read after the edit.
    const std::string next = login_form::replacing(text, range, typed);
    const int width = TamvoCommon::lengthOfText(next);
    switch (tag) {
        case kUserNameTag:
            if (width > kRegistLongestName) return {false, std::nullopt};
            break;
        case kMobileTag:
            // Example: a paste that makes a 10-character number 14 wide is refused, and the field
            // gets the first 11 characters of the merged text instead.
            if (width > kRegistMobileWidth)
                return {false, login_form::firstCharacters(next, kRegistMobileWidth)};
            break;
        case kZipCodeTag:
            if (width > kRegistZipWidth) return {false, login_form::firstCharacters(next, kRegistZipWidth)};
            break;
        case kPasswordTag:
        case kNewPasswordTag:
        case kConfirmPasswordTag:
            if (width > login_form::kPasswordWidth) return {false, std::nullopt};
            break;
        default:
            break;
    }
    // Edits within every limit get the default FieldEdit; tags not listed, such as e-mail and
    // address, meet only the leading-space rule.
    return {};
}

std::optional<gfx::Color> leavingColour(int tag, std::string_view text) {
    // Empty text gets no colour, so a row left blank keeps the colour it had.
    if (text.empty()) return std::nullopt;
    bool keepsRule = true;
    switch (tag) {
        case kUserNameTag:
            keepsRule = registNameKeepsRule(text);
            break;
        case kMobileTag:
            keepsRule = registMobileKeepsRule(text);
            break;
        case kPasswordTag:
        case kNewPasswordTag:
        case kConfirmPasswordTag:
            keepsRule = registPasswordKeepsRule(text);
            break;
        case kZipCodeTag:
            // Only a full-length code with a stray character is hinted.
            keepsRule = TamvoCommon::lengthOfText(text) != kRegistZipWidth ||
                        std::all_of(text.begin(), text.end(),
                                    [](char c) { return (c >= '0' && c <= '9') || c == 'z'; });
            break;
        case kEmailTag:
            // This uses a different email_pattern test from the one check uses at submit.
            keepsRule = email_pattern::isLowerCaseAddress(text);
            break;
        default:
            // The code, address and retrieval-code rows never take a colour.
            return std::nullopt;
    }
    return keepsRule ? gfx::Color::black() : gfx::Color::red();
}

std::variant<Problem, net::Params> check(const Layout& layout, const Entries& entries) {
    // A tag missing from the map reads as empty, so Entries need not hold every row.
    const auto textOf = [&](int tag) -> std::string {
        const auto found = entries.texts.find(tag);
        return found == entries.texts.end() ? std::string() : found->second;
    };
    bool allEmpty = true;
    // All seven rows count, hidden ones included, so text left in a hidden row stops the all-empty
    // message.
    for (const auto& row : rows()) allEmpty = allEmpty && textOf(row.tag).empty();
    if (allEmpty) return Problem{std::nullopt, kAllEmptyMessage};

    net::Params request;
    // existStatus is "true" for the short form and "false" for the full one.
    request.add("existStatus", layout.isFull() ? "false" : "true");
    // A region chosen in the full form needs its zip code.
    const bool zipMissing = layout.isFull() && !entries.areaId.empty() && textOf(kZipCodeTag).empty();
    for (int section = 0; section < layout.sectionCount(); ++section) {
        const Row& row = layout.rowAt(section);
        const std::string text = textOf(row.tag);
        // Per shown section in order, the required test comes before the format test, so the
        // topmost row at fault supplies the message.
        if (const char* required = registRequiredMessage(row.tag); required && text.empty())
            return Problem{std::nullopt, required};
        if (zipMissing) return Problem{std::string("提示"), kZipMissingMessage};
        if (const char* problem = registSubmitProblem(row.tag, text)) return Problem{std::nullopt, problem};
        // The address row sends the chosen area id under its key, not its field's text; other rows
        // send only non-empty text, so empty optional rows are left out.
        if (row.tag == kAddressTag) {
            if (!entries.areaId.empty()) request.add(row.requestKey, entries.areaId);
        } else if (!text.empty()) {
            request.add(row.requestKey, text);
        }
    }
    // The detailed address and the outside account go after the rows; the token is sent with the
    // account even when empty.
    if (!entries.detailAddress.empty()) request.add("detailAddress", entries.detailAddress);
    if (!entries.outsideAccount.empty()) {
        request.add(TamvoLoginManager::kThirdAccountKey, entries.outsideAccount);
        request.add(TamvoLoginManager::kThirdTokenKey, entries.outsideToken);
    }
    return request;
}

}  // namespace regist_form
