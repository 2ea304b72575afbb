#include "checkout/TamvoOrderPayViewController.h"

#include <cstdio>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "checkout/CheckoutParts.h"
#include "checkout/TamvoPayView.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "net/Error.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoCouponItem.h"
#include "services/TamvoMemberWatch.h"
#include "services/TamvoShopCartManager.h"
#include "sys/Application.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/WeakCalls.h"

TamvoOrderPayViewController::~TamvoOrderPayViewController() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

std::string TamvoOrderPayViewController::money(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void TamvoOrderPayViewController::viewDidLoad() {
    loadFunctionView();
    auto self = std::static_pointer_cast<TamvoOrderPayViewController>(shared_from_this());
    weak_calls::observe(self, sys::kDidBecomeActiveNotification, &TamvoOrderPayViewController::becomeActive);
    weak_calls::observe(self, "alipaysuccess", &TamvoOrderPayViewController::loadPrepayCartList);
    weak_calls::observe(self, "selectCoupon", &TamvoOrderPayViewController::updataView);
    weak_calls::observe(self, "userLogin", &TamvoOrderPayViewController::loginRenewed);
    weak_calls::observe(self, TamvoShopCartManager::kAddressBookChanged,
                        &TamvoOrderPayViewController::addressBookChanged);
    weak_calls::observe(self, TamvoOrderSettlement::kCartLinesOrdered,
                        &TamvoOrderPayViewController::linesOrdered);
    member_watch::watch(self, &TamvoOrderPayViewController::memberLeft);
    loadAddressList();
    showOrder();
}

void TamvoOrderPayViewController::memberLeft() {
    member_watch::leave(*this);
}

void TamvoOrderPayViewController::viewWillAppear(bool) {
    // The addresses asked as it loaded show their spinner as it comes into sight.
    addressWait_.appearing(*view());
    // Asked once (again only while unknown): a return from the address change asks nothing.
    if (!model_.paymentMethods()) loadPaymentMethods();
    // Back from the address screens with none to show (she had none, or
    // they could not be loaded): the list is asked again to find them.
    if (showsNoAddress() && !addressWait_.isWaiting()) loadAddressList();
}

bool TamvoOrderPayViewController::showsNoAddress() const {
    return !model_.address() && !model_.choicesFixed() &&
           (model_.holdsNoAddress() || model_.addressesUnknown());
}

void TamvoOrderPayViewController::addressBookChanged(const base::Notification&) {
    // A change found made after its answer did not come (an address saved):
    // a box without an address shows hers now. One chosen stays chosen.
    if (!showsNoAddress()) return;
    // A list asked before may have been read before the change: asked again once it is in.
    if (addressWait_.isWaiting()) {
        askAddressesAgain_ = true;
        return;
    }
    loadAddressList();
}

void TamvoOrderPayViewController::viewWillDisappear(bool) {
    // Its spinners go with it; a send under way goes on and tells its outcome.
    addressWait_.disappearing();
}

void TamvoOrderPayViewController::loadPaymentMethods() {
    std::weak_ptr<TamvoOrderPayViewController> weak =
        std::static_pointer_cast<TamvoOrderPayViewController>(shared_from_this());
    // A failure keeps the methods known before; without any, confirming says they could not be loaded.
    TamvoShopCartManager::shopCartManager()->getPayList(
        weak_calls::call(weak.lock(), &TamvoOrderPayViewController::paymentListLoaded),
        [weak](const net::Request*, const net::Error*) {
            if (auto self = weak.lock()) self->model_.paymentMethodsFailed();
        });
}

void TamvoOrderPayViewController::loginRenewed(const base::Notification&) {
    // What could not be fetched before the login was renewed is asked again.
    if (!model_.orderId().empty()) return;
    loadPaymentMethods();
    loadAddressList();
}

std::shared_ptr<kit::Button> TamvoOrderPayViewController::makeAddressReload(const gfx::Rect& frame) {
    addressReload_ = std::make_shared<kit::Button>(frame);
    addressReload_->setTitle(std::string(kReloadTitle));
    addressReload_->setTitleColor(gfx::Color::white());
    addressReload_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_m_obtn_n.png"));
    addressReload_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_m_obtn_p.png"),
                                       kit::ControlStateHighlighted);
    addressReload_->addAction(
        weak_calls::call(std::static_pointer_cast<TamvoOrderPayViewController>(shared_from_this()),
                         [](TamvoOrderPayViewController& self, kit::Control&) {
                             // A second tap while the list is asked asks nothing more.
                             if (self.model_.choicesFixed() || self.addressWait_.isWaiting()) return;
                             self.addressReloading_.ask(*self.view(), *self.addressReload_,
                                                        [&self] { self.loadAddressList(); });
                         }),
        kit::ControlEventTouchUpInside);
    addressReload_->setHidden(true);
    return addressReload_;
}

void TamvoOrderPayViewController::showAddressReload() {
    if (addressReload_) addressReload_->setHidden(!model_.addressesUnknown());
}

void TamvoOrderPayViewController::paymentListLoaded(const net::Request*, const nlohmann::json& list) {
    model_.setPaymentMethods(list.is_array() ? list : nlohmann::json::array());
}

void TamvoOrderPayViewController::refreshData(const OrderLines& lines, int productType,
                                              const std::optional<base::UserInfo>& userform) {
    if (lines.empty()) return;
    model_.setOrder(lines, productType, userform);
    if (isViewLoaded()) showOrder();
}

void TamvoOrderPayViewController::loadAddressList() {
    // Until the list comes the box says it is loading: blank, it would read as no address.
    addressWait_.began(*view());
    showOrder();
    auto self = std::static_pointer_cast<TamvoOrderPayViewController>(shared_from_this());
    TamvoShopCartManager::shopCartManager()->getAddressList(
        weak_calls::call(self, &TamvoOrderPayViewController::addressesLoaded),
        addressWait_.whenFailed(weak_calls::call(self, &TamvoOrderPayViewController::addressesFailed)));
}

void TamvoOrderPayViewController::addressesLoaded(
    const net::Request*, const std::vector<std::shared_ptr<TamvoAddressItem>>& list) {
    addressWait_.ended();
    if (std::exchange(askAddressesAgain_, false) && list.empty()) return loadAddressList();
    model_.setAddresses(list);
    showOrder();
}

void TamvoOrderPayViewController::addressesFailed(const net::Request*, const net::Error*) {
    // Without an address known before, the box and confirming say the list could not be loaded.
    addressWait_.ended();
    if (std::exchange(askAddressesAgain_, false)) return loadAddressList();
    model_.addressesFailed();
    showOrder();
}

void TamvoOrderPayViewController::confirm() {
    // A cart line whose change got no answer: the order would bill the
    // server's quantity, which is not known until it is looked up.
    if (model_.orderType() == TamvoOrderSettlement::kCartOrder && model_.orderId().empty() &&
        !model_.choicesFixed() && TamvoShopCartManager::shopCartManager()->cartLinesUnknown(model_.lines()))
        return ProgressHUD::stopErrorWithStatus(TamvoShopCartManager::kCartLinesUnknownMessage,
                                                TamvoTapWait::kMessageDuration);
    switch (model_.confirm()) {
        case OrderSettlementModel::Confirm::busy:
            return;
        case OrderSettlementModel::Confirm::payOrder:
            return payOffOrder(model_.orderId());
        case OrderSettlementModel::Confirm::saveAgain:
            return sendSave(*model_.unsettledSave());
        case OrderSettlementModel::Confirm::paymentMethodsUnknown:
            ProgressHUD::stopWithError(kPaymentsUnknownMessage, kNoPaymentSeconds);
            loadPaymentMethods();
            return;
        case OrderSettlementModel::Confirm::noPaymentMethods:
            ProgressHUD::stopWithError(kNoPaymentMessage, kNoPaymentSeconds);
            return;
        case OrderSettlementModel::Confirm::addressesUnknown:
        case OrderSettlementModel::Confirm::noAddress: {
            const bool unknown = model_.confirm() == OrderSettlementModel::Confirm::addressesUnknown;
            // While the list is still asked there is nothing to choose yet.
            auto alert = std::make_shared<kit::AlertView>(
                std::string("提示"),
                std::string(addressesLoading()        ? kAddressesLoadingMessage
                            : unknown                 ? kAddressesUnknownMessage
                            : model_.holdsNoAddress() ? kNoAddressYetMessage
                                                      : kNoAddressMessage),
                std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"), std::vector<std::string>{});
            alert->show();
            return;
        }
        case OrderSettlementModel::Confirm::chooseMethod:
            break;
    }
    auto self = std::static_pointer_cast<TamvoOrderPayViewController>(shared_from_this());
    auto sheet = std::make_shared<kit::ActionSheet>(std::string(kSheetTitle),
                                                    std::weak_ptr<kit::ActionSheetDelegate>(self),
                                                    std::nullopt, std::nullopt, model_.paymentNames());
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("取消"));
    // The tablet's choice stands by the button that confirmed.
    if (const auto* from = confirmControl())
        sheet->showFromRect(from->convertRect(from->bounds(), view().get()), *view());
    else
        sheet->showInView(*view());
}

void TamvoOrderPayViewController::clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) {
    if (buttonIndex < 0 || buttonIndex == actionSheet.cancelButtonIndex()) return;
    if (std::size_t(buttonIndex) >= model_.paymentNames().size()) return;
    if (model_.confirm() != OrderSettlementModel::Confirm::chooseMethod) return;
    sendSave(model_.saveForm(std::size_t(buttonIndex)));
}

bool TamvoOrderPayViewController::startBusy() {
    // A second tap while the order is saved or paid sends nothing.
    if (!paying_.begin(*view())) return false;
    model_.setBusy(true);
    return true;
}

void TamvoOrderPayViewController::sendSave(const net::Params& form) {
    if (!startBusy()) return;
    auto self = std::static_pointer_cast<TamvoOrderPayViewController>(shared_from_this());
    auto onSaved = paying_.whenDone(weak_calls::call(self, &TamvoOrderPayViewController::saved));
    auto onFailed = paying_.whenFailed(
        TamvoTapWait::send(kSaveDeed),
        [weak = std::weak_ptr(self), form](const net::Request* request, const net::Error* error) {
            if (auto screen = weak.lock()) screen->saveFailed(form, request, error);
        });
    // The unpaid orders read before an order of one goods got no answer:
    // nothing was sent, and the words say so.
    auto onNotSent = paying_.whenFailed(TamvoTapWait::fetchBefore(kSaveDeed),
                                        [weak = std::weak_ptr(self)](const net::Request*, const net::Error*) {
                                            if (auto screen = weak.lock()) screen->saveNotSent();
                                        });
    // Saved, the order is paid here (saved()); the manager tells what is
    // left of it if this screen is gone by then.
    constexpr auto kThenPay = TamvoShopCartManager::AfterSave::pay;
    auto manager = TamvoShopCartManager::shopCartManager();
    switch (model_.orderType()) {
        case TamvoOrderSettlement::kPreOrder:
            return manager->savePreOrder(form, onSaved, onFailed, onNotSent, kThenPay);
        case TamvoOrderSettlement::kContractPackage:
            return manager->saveCombo(form, model_.pictures(), onSaved, onFailed, onNotSent, kThenPay);
        default:
            return manager->saveOrder(form, onSaved, onFailed, kThenPay);
    }
}

void TamvoOrderPayViewController::saved(const net::Request*, const std::string& orderId) {
    // Also a save without an answer that was found stored: paid as after its answer.
    model_.setBusy(false);
    model_.orderSaved(orderId);
    payOffOrder(orderId);
}

void TamvoOrderPayViewController::saveFailed(const net::Params& form, const net::Request*,
                                             const net::Error* error) {
    model_.setBusy(false);
    // No answer (none in time, a connection closed without one): the order
    // may be stored; 确定 sends this same save, which is looked up first. Not
    // reached, or the server's error page: nothing was stored (the wait said
    // so). A refusal the manager told.
    const bool unknown = error && net::mayHaveBeenCarriedOut(*error);
    model_.saveUnsettled(unknown ? std::optional<net::Params>(form) : std::nullopt);
    showOrder();
    if (!error && model_.orderType() == TamvoOrderSettlement::kPreOrder) close(true);
}

void TamvoOrderPayViewController::saveNotSent() {
    // The form stays as it was for another try.
    model_.setBusy(false);
    showOrder();
}

void TamvoOrderPayViewController::payOffOrder(const std::string& orderId) {
    if (!startBusy()) return;
    net::Params params;
    params.add("id", orderId);
    auto self = std::static_pointer_cast<TamvoOrderPayViewController>(shared_from_this());
    TamvoShopCartManager::shopCartManager()->payOrder(
        params, paying_.whenDone(weak_calls::call(self, &TamvoOrderPayViewController::payAnswered)),
        paying_.whenFailed(TamvoTapWait::send(kPayDeed),
                           weak_calls::call(self, &TamvoOrderPayViewController::payFailed)));
}

void TamvoOrderPayViewController::payAnswered(const net::Request*, const nlohmann::json& reply) {
    base::NotificationCenter::defaultCenter().post("addOrderNum");
    model_.setBusy(false);
    if (TamvoShopCartManager::readPayAnswer(reply) == TamvoShopCartManager::PayAnswer::paidFromBalance)
        packagePaid();
    // A refused hand-off keeps the saved order: confirming pays it again.
    checkout_parts::answerPayReply(reply,
                                   std::static_pointer_cast<TamvoOrderPayViewController>(shared_from_this()));
}

void TamvoOrderPayViewController::payFailed(const net::Request*, const net::Error* error) {
    model_.setBusy(false);
    // No answer, or none in time: the wait told it; the saved order stays
    // here for 确定 to pay (a payment that got no answer is looked up first).
    if (error) return;
    // The manager told the refusal ("余额不足" and the like); the order stays unpaid on the server.
    base::NotificationCenter::defaultCenter().post("addOrderNum");
    close(true);
}

void TamvoOrderPayViewController::clickedButtonAtIndex(kit::AlertView& alertView, int) {
    if (alertView.tag() == kPaidAlertTag) {
        close(true);
        return;
    }
    TamvoShopCartManager::openPaymentClientStorePage(alertView);
}

void TamvoOrderPayViewController::addCouponClick(TamvoCustomOrderButton& sender) {
    // One list asked at a time: a second tap while it comes asks nothing more.
    if (model_.choicesFixed() || (picker_ && picker_->isAsking())) return;
    model_.setCouponLine(sender.orderId());
    if (picker_) picker_->removeFromSuperview();
    picker_ = makeCouponPicker(view()->bounds());
    picker_->setOpener(sender.convertRect(sender.bounds(), view().get()));
    picker_->build();
    net::Params params;
    params.add("productId", sender.orderId()).add("status", 2);
    picker_->refreshView(params, *view());
}

void TamvoOrderPayViewController::updataView(const base::Notification& notification) {
    if (notification.name != "selectCoupon" || model_.choicesFixed()) return;
    const auto* coupon = notification.objectAs<std::shared_ptr<TamvoCouponItem>>();
    if (!coupon || !*coupon) return;
    model_.setCoupon(*coupon);
    showOrder();
}

void TamvoOrderPayViewController::becomeActive(const base::Notification&) {
    // Back from the payment client, whatever it did with the order.
    if (!model_.orderId().empty()) close(false);
}

void TamvoOrderPayViewController::loadPrepayCartList(const base::Notification&) {
    base::NotificationCenter::defaultCenter().post("addOrderNum");
    // The payment client paid what was handed to it: this screen's saved order.
    if (!model_.orderId().empty()) packagePaid();
}

void TamvoOrderPayViewController::linesOrdered(const base::Notification& notification) {
    // Its own order (saved, or a save or payment under way or not yet
    // known) holds its lines: that one tells what became of them.
    if (!model_.orderId().empty() || model_.choicesFixed()) return;
    const auto* cartIds = notification.info<std::set<std::string>>(TamvoOrderSettlement::kOrderedCartIdsKey);
    if (!cartIds || !model_.dropLines(*cartIds)) return;
    if (model_.lines().empty()) return close(true);
    showOrder();
}

void TamvoOrderPayViewController::packagePaid() {
    if (model_.orderType() != TamvoOrderSettlement::kContractPackage || !model_.userform()) return;
    const auto number = model_.userform()->find("comboInfo.phoneNo");
    const auto* id =
        number == model_.userform()->end() ? nullptr : std::any_cast<nlohmann::json>(&number->second);
    if (!id) return;
    base::NotificationCenter::defaultCenter().post(TamvoOrderSettlement::kPackagePaid, {},
                                                   {{TamvoOrderSettlement::kPaidNumberKey, *id}});
}

void TamvoOrderPayViewController::close(bool animated) {
    if (presentingViewController()) dismissViewControllerAnimated(animated);
}
