#pragma once
// Phone-credit recharge, both idioms: a mainland number typed or taken from
// the contacts, its carrier shown as it is typed, one of four amounts and a payment method;
// one pay request with number, amount and method pays from the balance
// ("支付成功", the screen stays) or hands over to the payment client.
// China Mobile numbers are refused. While the request is under way its
// spinner shows over the form, the rest of the window stays live and
// another 立即充值 sends nothing. A recharge that got no answer cannot be
// looked up (nothing the member can read shows a top-up or her balance):
// through the payment client it was not paid, which she is told, and she
// may recharge again; from the balance it is not known and may have been
// paid, so the same number and amount go again only once she chose 仍要充值
// in the alert that says so. The recharge button ends editing first, so the carrier
// judged is the one of the number sent. A number taken from the contacts
// keeps only its digits. At a logout, or a login as another member, the form
// is emptied: one member's number is never shown to the next.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "checkout/CheckoutParts.h"
#include "kit/ActionSheet.h"
#include "kit/AlertView.h"
#include "kit/TextField.h"
#include "kit/ViewController.h"
#include "net/Params.h"
#include "services/TamvoShopCartManager.h"
#include "ui/TamvoMemberInput.h"
#include "ui/TamvoTapWait.h"

namespace kit {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace kit
namespace net {
struct Request;
struct Error;
}  // namespace net

class TamvoRechargeVC : public kit::ViewController,
                        public kit::TextFieldDelegate,
                        public kit::ActionSheetDelegate,
                        public kit::AlertViewDelegate,
                        public TamvoMemberInput {
  public:
    static constexpr const char* kTitle = "手机充值";
    static constexpr const char* kMobileRefused = "暂不支持移动用户充值";
    static constexpr const char* kInvalidNumber = "请输入合法的手机号码";
    static constexpr const char* kNoPaymentMessage = "无可用付款方式";
    static constexpr const char* kRechargeDeed = "充值";
    static constexpr const char* kMayHaveBeenPaidMessage =
        "该号码同一金额的上一次充值未收到答复，可能已经从余额付款。仍要再充值一次吗？";
    static constexpr const char* kRechargeAgainTitle = "仍要充值";
    static constexpr int kRechargeAgainTag = 127;
    static constexpr std::size_t kNumberLength = 11;
    // Room between the field's edges and its text.
    static constexpr double kFieldInset = checkout_parts::kFieldInset;

    ~TamvoRechargeVC() override;

    static const std::vector<std::string>& priceArray();
    // The carrier's name and picture for 1–3; none for 0.
    static const char* carrierName(int numberType);
    static const char* carrierPicture(int numberType);
    // A number as an address book stores it, cleaned as a typed one is: its
    // digits only (blanks, dashes and brackets dropped), a leading +86 or
    // 0086 taken off.
    static std::string digitsOfContactNumber(const std::string& stored);

    kit::TextField& numberTF() const { return *numberTF_; }
    kit::Label& typeNameLabel() const { return *typeNameLabel_; }
    kit::ImageView& typeImageView() const { return *typeImageView_; }
    const std::vector<std::shared_ptr<kit::Button>>& priceBtns() const { return priceBtns_; }
    kit::Button& rechargeButton() const { return *rechargeButton_; }
    int numberType() const { return numberType_; }
    std::size_t priceIndex() const { return priceIndex_; }
    bool isRecharging() const { return recharging_.isWaiting(); }

    void viewDidLoad() override;
    void backBtnTapped(kit::Control& sender);
    void avatarBtnTapped(kit::Control& sender);
    void priceBtnTapped(kit::Control& sender);
    void rechargeBtnTapped(kit::Control& sender);
    void numberEdited(kit::Control& sender);
    // The person chosen in the contacts: the first number, its digits only.
    void takeNumber(const std::string& number);

    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                       const std::string& replacement) override;
    void textFieldDidEndEditing(kit::TextField& field) override;
    bool textFieldShouldReturn(kit::TextField& field) override;
    void clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) override;
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;

    // A plain form: it stays for the next member, emptied.
    Leaving whenMemberLeaves() const override { return Leaving::empties; }
    bool holdsMemberPick() const override { return numberType_ != 0 || priceIndex_ != 0; }
    void forgetMemberInput() override { clearForm(); }

  protected:
    // The idiom's top bar; its back calls backBtnTapped.
    virtual std::shared_ptr<kit::View> makeTopBar() = 0;
    virtual std::string textureName() const = 0;
    // The phone pops the screen; the tablet asks the pane that laid it over
    // the goods list to take it away.
    virtual void goBack() {}

  private:
    void determineCarrier();
    // Back to the form as it loaded: no number, no carrier, the first amount.
    void clearForm();
    void paymentListLoaded(const net::Request* request, const nlohmann::json& list);
    // Sends the top-up, which pays as `pays` says.
    void recharge(const net::Params& params, TamvoShopCartManager::TopUpPays pays);
    void payAnswered(const net::Request* request, const nlohmann::json& reply);
    void payFailed(const net::Request* request, const net::Error* error);
    static void showTitleAlert(const char* title);

    std::shared_ptr<kit::TextField> numberTF_;
    std::shared_ptr<kit::ImageView> typeImageView_;
    std::shared_ptr<kit::Label> typeNameLabel_;
    std::vector<std::shared_ptr<kit::Button>> priceBtns_;
    std::shared_ptr<kit::Button> rechargeButton_;
    std::optional<nlohmann::json> paymentArray_;
    std::size_t priceIndex_ = 0;
    int numberType_ = 0;
    TamvoTapWait recharging_;
    // The top-up that may repeat one paid already, while she is asked whether to send it.
    struct AskedAgain {
        net::Params params;
        TamvoShopCartManager::TopUpPays pays;
    };
    std::optional<AskedAgain> askedAgain_;
};
