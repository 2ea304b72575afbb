#include "checkout/TamvoRechargeVC.h"

#include <utility>

#include "base/Json.h"
#include "checkout/CheckoutParts.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/Utf16.h"
#include "services/TamvoCommon.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoShopCartManager.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoContactsPicker.h"
#include "ui/WeakCalls.h"

namespace {

constexpr double kRechargeRow = 40;

std::shared_ptr<kit::Label> rechargeLabel(kit::View& parent, const gfx::Rect& frame,
                                          const std::string& text) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setText(text);
    label->setFont(gfx::Font::system(15));
    label->setTextColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    label->setBackgroundColor(gfx::Color::clear());
    parent.addSubview(label);
    return label;
}

}  // namespace

TamvoRechargeVC::~TamvoRechargeVC() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

const std::vector<std::string>& TamvoRechargeVC::priceArray() {
    static const std::vector<std::string> prices{"20.00", "30.00", "50.00", "100.00"};
    return prices;
}

const char* TamvoRechargeVC::carrierName(int numberType) {
    switch (numberType) {
        case 1:
            return "中国移动";
        case 2:
            return "中国联通";
        case 3:
            return "中国电信";
        default:
            return nullptr;
    }
}

const char* TamvoRechargeVC::carrierPicture(int numberType) {
    switch (numberType) {
        case 1:
            return "充值中心_号码归属_移动.png";
        case 2:
            return "充值中心_号码归属_联通.png";
        case 3:
            return "充值中心_号码归属_电信.png";
        default:
            return nullptr;
    }
}

std::string TamvoRechargeVC::digitsOfContactNumber(const std::string& stored) {
    std::string digits;
    bool plusFirst = false;
    for (char c : stored) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        } else if (c == '+' && digits.empty()) {
            plusFirst = true;
        }
    }
    if (plusFirst && digits.rfind("86", 0) == 0) return digits.substr(2);
    if (digits.rfind("0086", 0) == 0) return digits.substr(4);
    return digits;
}

void TamvoRechargeVC::viewDidLoad() {
    auto& root = *view();
    const double width = std::min(root.bounds().size.width, 400.0);
    const double inner = width - 30;
    const double left = 15;
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(textureName())));
    auto bar = makeTopBar();
    root.addSubview(bar);
    double y = bar->frame().origin.y + bar->frame().size.height + 12;
    auto self = std::static_pointer_cast<TamvoRechargeVC>(shared_from_this());
    // The form is one column centred in the screen's width, built for the
    // bounds the view has now and kept centred as a whole when it is set into
    // the pane it shows in (the tablet lays it over the goods list): views
    // centred one by one would drift apart as the width changes, the carrier
    // picture over its name.
    auto columnView = std::make_shared<kit::View>(
        gfx::Rect{(root.bounds().size.width - width) / 2, 0, width, root.bounds().size.height});
    columnView->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin | kit::FlexibleHeight);
    columnView->setBackgroundColor(gfx::Color::clear());
    root.insertSubviewBelow(columnView, bar.get());
    auto& column = *columnView;

    rechargeLabel(column, {left, y, inner, 22}, "充值号码");
    y += 26;
    numberTF_ = std::make_shared<kit::TextField>(gfx::Rect{left, y, inner - 90, kRechargeRow});
    numberTF_->setPlaceholder("请输入手机号码");
    numberTF_->setKeyboardType(kit::KeyboardType::NumberPad);
    numberTF_->setFont(gfx::Font::system(17));
    numberTF_->setBackgroundColor(gfx::Color::white());
    numberTF_->setBorderWidth(1);
    numberTF_->setBorderColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8));
    numberTF_->setTextInsets(kFieldInset, kFieldInset);
    numberTF_->setDelegate(std::static_pointer_cast<kit::TextFieldDelegate>(self));
    // The carrier row follows the number as it is typed or edited.
    numberTF_->addTarget(self, &TamvoRechargeVC::numberEdited, kit::ControlEventEditingChanged);
    column.addSubview(numberTF_);
    auto contacts =
        checkout_parts::makeSecpageButton({left + inner - 80, y, 80, kRechargeRow}, "通讯录", false);
    contacts->addTarget(self, &TamvoRechargeVC::avatarBtnTapped, kit::ControlEventTouchUpInside);
    column.addSubview(contacts);
    y += kRechargeRow + 6;
    typeImageView_ = std::make_shared<kit::ImageView>(gfx::Rect{left, y, 30, 30});
    column.addSubview(typeImageView_);
    typeNameLabel_ = rechargeLabel(column, {left + 38, y + 4, inner - 38, 22}, "");

    y += 38;
    rechargeLabel(column, {left, y, inner, 22}, "充值金额");
    y += 26;
    const double priceWidth = (inner - 3 * 10) / 4;
    for (std::size_t i = 0; i < priceArray().size(); ++i) {
        auto price = checkout_parts::makeSecpageButton(
            {left + double(i) * (priceWidth + 10), y, priceWidth, kRechargeRow}, priceArray()[i], false);
        price->setBackgroundImage(
            gfx::Image::named("VYRK_iPhone_Secpage_L_obtn_n.png")->stretchable({6, 6, 6, 6}),
            kit::ControlStateSelected);
        price->setTitleColor(gfx::Color::white(), kit::ControlStateSelected);
        price->setSelected(i == 0);
        price->addTarget(self, &TamvoRechargeVC::priceBtnTapped, kit::ControlEventTouchUpInside);
        column.addSubview(price);
        priceBtns_.push_back(price);
    }
    // Above the keyboard, so the number can be sent while it is being typed.
    y += kRechargeRow + 20;
    rechargeButton_ = checkout_parts::makeSecpageButton({left, y, inner, 44}, "立即充值", true);
    rechargeButton_->addTarget(self, &TamvoRechargeVC::rechargeBtnTapped, kit::ControlEventTouchUpInside);
    column.addSubview(rechargeButton_);

    // A tap beside the controls puts the keyboard away, which judges the number.
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    std::weak_ptr<TamvoRechargeVC> weak = self;
    tap->addAction([weak](kit::GestureRecognizer&) {
        if (auto screen = weak.lock()) screen->numberTF_->resignFirstResponder();
    });
    root.addGestureRecognizer(tap);

    // A failure keeps what was known.
    TamvoShopCartManager::shopCartManager()->getPayList(
        weak_calls::call(self, &TamvoRechargeVC::paymentListLoaded), {});
}

void TamvoRechargeVC::paymentListLoaded(const net::Request*, const nlohmann::json& list) {
    paymentArray_ = list.is_array() ? list : nlohmann::json::array();
}

void TamvoRechargeVC::backBtnTapped(kit::Control&) {
    // A recharge under way goes on and tells its outcome.
    goBack();
}

void TamvoRechargeVC::avatarBtnTapped(kit::Control&) {
    std::weak_ptr<TamvoRechargeVC> weak = std::static_pointer_cast<TamvoRechargeVC>(shared_from_this());
    TamvoContactsPicker::show(shared_from_this(),
                              [weak](TamvoContactsPicker& picker, const std::optional<sys::Contact>& person) {
                                  auto screen = weak.lock();
                                  if (screen && person && !person->phoneNumbers.empty())
                                      screen->takeNumber(person->phoneNumbers.front());
                                  picker.close(true);
                              });
}

void TamvoRechargeVC::takeNumber(const std::string& number) {
    numberTF_->setText(digitsOfContactNumber(number));
    determineCarrier();
}

void TamvoRechargeVC::determineCarrier() {
    numberType_ = TamvoCommon::isMobileNumber(numberTF_->text());
    // A number not (yet) whole names no carrier: the row never names the
    // carrier of a number no longer in the field.
    const char* name = carrierName(numberType_);
    typeNameLabel_->setText(name ? name : "");
    typeImageView_->setImage(name ? gfx::Image::named(carrierPicture(numberType_)) : nullptr);
}

void TamvoRechargeVC::numberEdited(kit::Control&) {
    determineCarrier();
}

bool TamvoRechargeVC::shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange,
                                                    const std::string& replacement) {
    return kit::utf16Length(field.text()) != kNumberLength || replacement.empty();
}

void TamvoRechargeVC::textFieldDidEndEditing(kit::TextField&) {
    determineCarrier();
}

bool TamvoRechargeVC::textFieldShouldReturn(kit::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void TamvoRechargeVC::priceBtnTapped(kit::Control& sender) {
    for (std::size_t i = 0; i < priceBtns_.size(); ++i) {
        priceBtns_[i]->setSelected(priceBtns_[i].get() == &sender);
        if (priceBtns_[i].get() == &sender) priceIndex_ = i;
    }
}

void TamvoRechargeVC::showTitleAlert(const char* title) {
    auto alert = std::make_shared<kit::AlertView>(std::string(title), std::nullopt,
                                                  std::weak_ptr<kit::AlertViewDelegate>(),
                                                  std::string("确定"), std::vector<std::string>{});
    alert->show();
}

void TamvoRechargeVC::rechargeBtnTapped(kit::Control&) {
    if (recharging_.isWaiting()) return;
    if (!TamvoLoginManager::shareManager()->isLogin()) {
        base::NotificationCenter::defaultCenter().post("pushToLogin");
        return;
    }
    // The number still being typed is judged now, so the carrier matches what is sent.
    view()->endEditing(true);
    if (numberType_ == 1) return showTitleAlert(kMobileRefused);
    if (numberType_ == 0) return showTitleAlert(kInvalidNumber);
    if (!paymentArray_) {
        ProgressHUD::stopWithError(kNoPaymentMessage, 1.8);
        return;
    }
    std::vector<std::string> names;
    for (const auto& method : *paymentArray_) names.push_back(base::json::stringValue(method, "name"));
    auto self = std::static_pointer_cast<TamvoRechargeVC>(shared_from_this());
    auto sheet = std::make_shared<kit::ActionSheet>(std::string("选择付款方式"),
                                                    std::weak_ptr<kit::ActionSheetDelegate>(self),
                                                    std::nullopt, std::nullopt, names);
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("取消"));
    // On the tablet the choice stands by 充值, where the finger is.
    sheet->showFromRect(rechargeButton_->convertRect(rechargeButton_->bounds(), view().get()), *view());
}

void TamvoRechargeVC::clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) {
    if (!paymentArray_ || buttonIndex < 0 || buttonIndex == actionSheet.cancelButtonIndex()) return;
    if (std::size_t(buttonIndex) >= paymentArray_->size() || recharging_.isWaiting()) return;
    const auto& method = (*paymentArray_)[std::size_t(buttonIndex)];
    net::Params params;
    params.add("phone", numberTF_->text())
        .add("price", priceArray()[priceIndex_])
        .add("paymentConfig.id", base::json::stringValue(method, "id"));
    const auto pays = TamvoShopCartManager::topUpPaysOf(method);
    if (!TamvoShopCartManager::shopCartManager()->topUpMayHaveBeenPaid(params)) return recharge(params, pays);
    // The last one like it paid at once and its answer never came: it may
    // have been paid, so this one goes only by her choice.
    askedAgain_ = AskedAgain{params, pays};
    auto alert = std::make_shared<kit::AlertView>(
        std::string("提示"), std::string(kMayHaveBeenPaidMessage),
        std::weak_ptr<kit::AlertViewDelegate>(std::static_pointer_cast<TamvoRechargeVC>(shared_from_this())),
        std::string("取消"), std::vector<std::string>{kRechargeAgainTitle});
    alert->setTag(kRechargeAgainTag);
    alert->show();
}

void TamvoRechargeVC::recharge(const net::Params& params, TamvoShopCartManager::TopUpPays pays) {
    if (!recharging_.begin(*view())) return;
    auto self = std::static_pointer_cast<TamvoRechargeVC>(shared_from_this());
    // Without an answer, one through the payment client was not paid (the
    // client never got the trade); one from the balance may have been.
    const auto deed = pays == TamvoShopCartManager::TopUpPays::inClient
                          ? TamvoTapWait::handOff(kRechargeDeed)
                          : TamvoTapWait::sendUnchecked(kRechargeDeed);
    TamvoShopCartManager::shopCartManager()->topUp(
        params, pays, recharging_.whenDone(weak_calls::call(self, &TamvoRechargeVC::payAnswered)),
        recharging_.whenFailed(deed, weak_calls::call(self, &TamvoRechargeVC::payFailed)));
}

void TamvoRechargeVC::clearForm() {
    numberTF_->resignFirstResponder();
    numberTF_->setText("");
    numberType_ = 0;
    typeNameLabel_->setText("");
    typeImageView_->setImage(nullptr);
    priceIndex_ = 0;
    for (std::size_t i = 0; i < priceBtns_.size(); ++i) priceBtns_[i]->setSelected(i == 0);
    // A question still open was about the last member's number.
    askedAgain_.reset();
}

void TamvoRechargeVC::payAnswered(const net::Request*, const nlohmann::json& reply) {
    checkout_parts::answerPayReply(reply, std::static_pointer_cast<TamvoRechargeVC>(shared_from_this()));
}

void TamvoRechargeVC::payFailed(const net::Request*, const net::Error*) {
    // Told already (the manager's "余额不足" and the like, or the wait); the
    // screen keeps its number and amount.
}

void TamvoRechargeVC::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    if (alertView.tag() == kRechargeAgainTag) {
        auto asked = std::exchange(askedAgain_, std::nullopt);
        if (asked && buttonIndex != alertView.cancelButtonIndex()) recharge(asked->params, asked->pays);
        return;
    }
    // "支付成功" has nothing more to do: the screen stays for another recharge.
    TamvoShopCartManager::openPaymentClientStorePage(alertView);
}
