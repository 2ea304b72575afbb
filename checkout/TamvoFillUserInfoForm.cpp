/*
 * Keeps the contract-package buyer's state apart from any view and turns the form's texts into
 * checks and a settlement payload. The goods item, the chosen pool entry and the two photos live
 * here, while the screen passes in a fresh Texts snapshot and the validators' Refusals on each
 * call. firstFailure is meant to pass before orderInfo is built, and orderInfo wraps userform
 * together with the goods item's order lines. Dates travel as noon-local epoch seconds, so the
 * date picker and the yyyy-MM-dd fields agree on the day.
 */
#include "checkout/TamvoFillUserInfoForm.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>

#include "base/Json.h"
#include "ui/TamvoOrderSettlement.h"
#include "ui/TamvoPackageForm.h"

// The goods item holds the id as a std::any. A string comes back as is and an int as its decimal
// digits, so 1024 gives "1024"; no entry, or any other stored type, gives an empty string.
std::string TamvoFillUserInfoForm::poolId() const {
    auto it = goodsItem_.find(TamvoPackageForm::kPoolIdKey);
    if (it == goodsItem_.end()) return {};
    if (const auto* text = std::any_cast<std::string>(&it->second)) return *text;
    if (const auto* number = std::any_cast<int>(&it->second)) return std::to_string(*number);
    return {};
}

std::string TamvoFillUserInfoForm::entryPhone(const nlohmann::json& entry) {
    return base::json::stringValue(entry, "phone");
}

// An empty replacement passes, so deleting is always allowed. A paste of "138 0" is refused whole
// because of its space.
bool TamvoFillUserInfoForm::acceptsContactPhoneTyping(std::string_view typed) {
    return std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void TamvoFillUserInfoForm::forgetBuyer() {
    choseNumItem_.reset();
    frontPhoto_.reset();
    backPhoto_.reset();
}

std::optional<std::string> TamvoFillUserInfoForm::firstFailure(const Texts& texts, const Refusals& refusals,
                                                               const std::string& phoneMissingMessage) const {
    // Field by field from the top, as the buyer meets them; a field missing
    // is told before a field refused. Only an empty text counts as missing:
    // blanks pass, as typed.
    if (texts.name.empty()) return std::string("请输入用户名");
    if (texts.sex.empty()) return std::string("请选择性别");
    if (texts.idNumber.empty()) return std::string("请输入身份证号");
    // The validator's refusal is told only once the number is non-empty, so an empty field gets
    // the missing message rather than the validator's.
    if (refusals.idNumber) return *refusals.idNumber;
    if (texts.birthday.empty()) return std::string("请输入出生日期");
    if (texts.cardAddress.empty()) return std::string("请输入证件地址");
    if (texts.validityDate.empty()) return std::string("请选择证件有效期");
    if (texts.contactPhone.empty()) return phoneMissingMessage;
    if (refusals.contactPhone) return *refusals.contactPhone;
    // Email has no missing check: an empty email passes unless its validator refused it, and
    // userform then leaves its key out.
    if (refusals.email) return *refusals.email;
    if (texts.poolPhone.empty()) return std::string("请选择套餐手机号码");
    // Photos are checked through the form's own pointers, not through any button's selected state.
    if (!frontPhoto_) return std::string("请添加证件正面照片");
    if (!backPhoto_) return std::string("请添加证件反面照片");
    return std::nullopt;
}

base::UserInfo TamvoFillUserInfoForm::userform(const Texts& texts) const {
    base::UserInfo form;
    form["comboInfo.name"] = texts.name;
    // Only text exactly equal to kMale maps to 0; 女 and any other text map to 1.
    form["comboInfo.sex"] = texts.sex == kMale ? 0 : 1;
    // One kind of identity document is offered, whatever the check button shows.
    form["comboInfo.cardType"] = 0;
    form["comboInfo.cardPhone"] = texts.idNumber;
    form["comboInfo.phone"] = texts.contactPhone;
    // With no pool entry chosen the key is still present, holding JSON null. The entry's "id" is
    // sent, not its phone.
    form["comboInfo.phoneNo"] = choseNumItem_ ? base::json::valueOf(*choseNumItem_, "id") : nlohmann::json();
    form["comboInfo.birthday"] = texts.birthday;
    // Address, validity date and email are the keys left out when empty, unlike name or birthday,
    // which are always written.
    if (!texts.cardAddress.empty()) form["comboInfo.cardAddress"] = texts.cardAddress;
    if (!texts.validityDate.empty()) form["comboInfo.cardDate"] = texts.validityDate;
    if (!texts.email.empty()) form["comboInfo.email"] = texts.email;
    // The photos go in as the shared image pointers themselves, not as encoded bytes.
    if (frontPhoto_) form["comboInfo.cardImg"] = frontPhoto_;
    if (backPhoto_) form["comboInfo.backImg"] = backPhoto_;
    return form;
}

base::UserInfo TamvoFillUserInfoForm::orderInfo(const Texts& texts) const {
    base::UserInfo info;
    auto lines = goodsItem_.find(TamvoPackageForm::kOrderArrayKey);
    // Without an order array in the goods item, an empty OrderLines is sent, so the key is always
    // present.
    info["orderArray"] =
        lines != goodsItem_.end() ? lines->second : std::any(TamvoOrderSettlement::OrderLines{});
    info["orderType"] = TamvoOrderSettlement::kContractPackage;
    info["userform"] = userform(texts);
    return info;
}

namespace {

// Noon local time of a calendar day, so that no clock change moves it to another day.
double localNoon(int year, int month, int day) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = 12;
    // tm_isdst -1 lets mktime find whether daylight saving applies on that date instead of
    // assuming either way.
    fields.tm_isdst = -1;
    return double(std::mktime(&fields));
}

}  // namespace

std::optional<double> TamvoFillUserInfoForm::dayOf(std::string_view text) {
    // Only the exact shape dddd-dd-dd is read: "2024-3-05" (nine characters) or "2024/03/05" give
    // none.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::string_view pieces[3] = {text.substr(0, 4), text.substr(5, 2), text.substr(8, 2)};
    for (int i = 0; i < 3; ++i) {
        const auto* end = pieces[i].data() + pieces[i].size();
        const auto [stop, error] = std::from_chars(pieces[i].data(), end, parts[i]);
        // Each piece must be consumed whole, so "2024-0x-05" fails. from_chars accepts a sign, so
        // a month of "-1" parses and is then refused by the range check.
        if (error != std::errc() || stop != end) return std::nullopt;
    }
    // The day is checked only against 31; mktime then carries an out-of-month day over, so
    // 2023-02-30 becomes noon of 2 March.
    if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31) return std::nullopt;
    return localNoon(parts[0], parts[1], parts[2]);
}

double TamvoFillUserInfoForm::birthdayToOffer(std::string_view fieldText, double now) {
    // now is in seconds since the epoch; its fraction is dropped before it is split into local
    // calendar fields.
    const std::time_t t = std::time_t(std::floor(now));
    std::tm today{};
    localtime_r(&t, &today);
    // Days are kept at their noon: a date held for today is no day to come, even before noon.
    const double todayNoon = localNoon(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
    // A field date after today, or unreadable text, falls through to the default: on 2024-05-10
    // that is noon of 1994-05-10.
    if (const auto day = dayOf(fieldText); day && *day <= todayNoon) return *day;
    // 29 February, years back, is 1 March: mktime carries it over.
    return localNoon(today.tm_year + 1900 - kBirthdayYearsBack, today.tm_mon + 1, today.tm_mday);
}
