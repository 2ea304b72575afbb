#include "checkout/TamvoFillUserInfoForm.h"

#include "base/Json.h"
#include "ui/TamvoOrderSettlement.h"
#include "ui/TamvoPackageForm.h"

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

std::optional<std::string> TamvoFillUserInfoForm::firstFailure(const Texts& texts, const Refusals& refusals,
                                                               const std::string& phoneMissingMessage) const {
    // Only an empty text counts as missing: blanks pass, as typed.
    const std::pair<const std::string*, std::string> required[] = {
        {&texts.name, "请输入用户名"},
        {&texts.sex, "请选择性别"},
        {&texts.idNumber, "请输入身份证号"},
        {&texts.birthday, "请输入出生日期"},
        {&texts.contactPhone, phoneMissingMessage},
        {&texts.poolPhone, "请选择套餐手机号码"},
        {&texts.cardAddress, "请输入证件地址"},
        {&texts.validityDate, "请选择证件有效期"},
    };
    for (const auto& [text, message] : required)
        if (text->empty()) return message;
    if (!frontPhoto_) return std::string("请添加证件正面照片");
    if (!backPhoto_) return std::string("请添加证件反面照片");
    for (const auto* refusal : {&refusals.idNumber, &refusals.email, &refusals.contactPhone})
        if (*refusal) return **refusal;
    return std::nullopt;
}

base::UserInfo TamvoFillUserInfoForm::userform(const Texts& texts) const {
    base::UserInfo form;
    form["comboInfo.name"] = texts.name;
    form["comboInfo.sex"] = texts.sex == kMale ? 0 : 1;
    // One kind of identity document is offered, whatever the check button shows.
    form["comboInfo.cardType"] = 0;
    form["comboInfo.cardPhone"] = texts.idNumber;
    form["comboInfo.phone"] = texts.contactPhone;
    form["comboInfo.phoneNo"] = choseNumItem_ ? base::json::valueOf(*choseNumItem_, "id") : nlohmann::json();
    form["comboInfo.birthday"] = texts.birthday;
    if (!texts.cardAddress.empty()) form["comboInfo.cardAddress"] = texts.cardAddress;
    if (!texts.validityDate.empty()) form["comboInfo.cardDate"] = texts.validityDate;
    if (!texts.email.empty()) form["comboInfo.email"] = texts.email;
    if (frontPhoto_) form["comboInfo.cardImg"] = frontPhoto_;
    if (backPhoto_) form["comboInfo.backImg"] = backPhoto_;
    return form;
}

base::UserInfo TamvoFillUserInfoForm::orderInfo(const Texts& texts) const {
    base::UserInfo info;
    auto lines = goodsItem_.find(TamvoPackageForm::kOrderArrayKey);
    info["orderArray"] =
        lines != goodsItem_.end() ? lines->second : std::any(TamvoOrderSettlement::OrderLines{});
    info["orderType"] = TamvoOrderSettlement::kContractPackage;
    info["userform"] = userform(texts);
    return info;
}
