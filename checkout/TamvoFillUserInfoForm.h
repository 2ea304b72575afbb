#pragma once
// The contract-package buyer's details, shared by both idioms' forms: what
// the goods detail handed over, the chosen pool number and the two card
// photos; the checks in the order of the fields, and the
// "saveOrderView" user information for settlement.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "gfx/Image.h"

class TamvoFillUserInfoForm {
  public:
    // The texts of the form's fields, as typed or picked.
    struct Texts {
        std::string name;
        std::string sex;  // "男" or "女"
        std::string idNumber;
        std::string birthday;  // yyyy-MM-dd
        std::string contactPhone;
        std::string poolPhone;
        std::string cardAddress;
        std::string validityDate;  // yyyy-MM-dd
        std::string email;
    };
    // The field validators' answers: the refusal's message, or none.
    struct Refusals {
        std::optional<std::string> idNumber;
        std::optional<std::string> email;
        std::optional<std::string> contactPhone;
    };

    static constexpr const char* kMale = "男";
    static constexpr const char* kFemale = "女";
    static constexpr const char* kPhoneMissingMessage = "请输入联系方式";
    static constexpr const char* kTabletPhoneMissingMessage = "请输入正确的联系方式";

    void setGoodsItem(const base::UserInfo& goodsItem) { goodsItem_ = goodsItem; }
    const base::UserInfo& goodsItem() const { return goodsItem_; }
    // The pool the numbers come from, as the goods detail named it.
    std::string poolId() const;

    const std::optional<nlohmann::json>& choseNumItem() const { return choseNumItem_; }
    void setChoseNumItem(const nlohmann::json& entry) { choseNumItem_ = entry; }
    static std::string entryPhone(const nlohmann::json& entry);

    std::shared_ptr<const gfx::Image> frontPhoto() const { return frontPhoto_; }
    std::shared_ptr<const gfx::Image> backPhoto() const { return backPhoto_; }
    void setPhoto(bool front, std::shared_ptr<const gfx::Image> photo) {
        (front ? frontPhoto_ : backPhoto_) = std::move(photo);
    }

    // A birth date lies in the past: the day a field's "yyyy-MM-dd" names,
    // else this many years before `now`, at noon local time.
    static constexpr int kBirthdayYearsBack = 30;
    static double birthdayToOffer(std::string_view fieldText, double now);
    // Noon local time of the day "yyyy-MM-dd" names; none for other text.
    static std::optional<double> dayOf(std::string_view text);

    // The contact number takes digits alone, whatever the keyboard offers.
    static bool acceptsContactPhoneTyping(std::string_view typed);

    // The pool number and both photos forgotten; what the goods detail
    // handed over stays.
    void forgetBuyer();

    // The first failing check's message, none when every check passes.
    // `phoneMissingMessage` is the idiom's text for an empty contact number.
    std::optional<std::string> firstFailure(const Texts& texts, const Refusals& refusals,
                                            const std::string& phoneMissingMessage) const;
    // "orderArray", "orderType" 3 and "userform" for settlement.
    base::UserInfo orderInfo(const Texts& texts) const;
    base::UserInfo userform(const Texts& texts) const;

  private:
    base::UserInfo goodsItem_;
    std::optional<nlohmann::json> choseNumItem_;
    std::shared_ptr<const gfx::Image> frontPhoto_;
    std::shared_ptr<const gfx::Image> backPhoto_;
};
