// The hand-off of an order to the separate payment client.

#include "base/Log.h"
#include "base/Settings.h"
#include "services/PaymentClientLink.h"
#include "services/PaymentOrder.h"
#include "services/TamvoShopCartManager.h"
#include "services/TamvoShopCartManagerRoads.h"
#include "ui/ProgressHUD.h"

// Only the pairs deposit/success and mobile/ready are recognised; any other combination of the two
// fields, including a matching type with a different status, yields unknown.
TamvoShopCartManager::PayAnswer TamvoShopCartManager::readPayAnswer(const nlohmann::json& payReply) {
    const auto type = base::json::stringValue(payReply, "paymentType");
    const auto status = base::json::stringValue(payReply, "paymentStatus");
    if (type == "deposit" && status == "success") return PayAnswer::paidFromBalance;
    if (type == "mobile" && status == "ready") return PayAnswer::payInClient;
    return PayAnswer::unknown;
}

// Refusals end at the HUD error and open nothing. A missing client shows an alert whose delegate
// is caller. Only a call to openURL returns handedOff.
TamvoShopCartManager::HandOff TamvoShopCartManager::payFromAlipayByDict(
    const nlohmann::json& paymentParams, std::weak_ptr<kit::AlertViewDelegate> caller) {
    auto& settings = base::Settings::shared();
    const auto order = PaymentOrder::fromPaymentParams(paymentParams);
    // The order stays saved and unpaid; the buyer is told, the cause is logged.
    auto refuse = [] {
        ProgressHUD::stopWithError(kPaymentRefusedMessage);
        return HandOff::refused;
    };
    if (!order.isWellFormed()) {
        base::log("Payment refused: a value of the order holds a double quote");
        return refuse();
    }
    // Signing uses the private key from settings; an empty result refuses just as a malformed
    // order does.
    const auto signedOrder = order.signedString(settings.string(base::setting::kRsaPrivateKey));
    if (!signedOrder) return refuse();
    const auto url =
        paymentHandOffURL(settings.string(base::setting::kPaymentClientHandOffURL), *signedOrder);
    auto client = PaymentClientLink::shared();
    // No shared link and a URL the link cannot open are handled the same way.
    if (!client || !client->canOpenURL(url)) {
        auto alert = std::make_shared<kit::AlertView>(std::string(service_roads::kPromptTitle),
                                                      std::string(kPaymentClientMissingMessage),
                                                      std::move(caller), "确定");
        // openPaymentClientStorePage later checks this tag to recognise the alert.
        alert->setTag(kPaymentClientMissingAlertTag);
        alert->show();
        return HandOff::noClient;
    }
    client->openURL(url);
    return HandOff::handedOff;
}

bool TamvoShopCartManager::openPaymentClientStorePage(const kit::AlertView& alertView) {
    // True means the alert was this one and is handled, even when no store page could be opened;
    // any other alert returns false untouched.
    if (alertView.tag() != kPaymentClientMissingAlertTag) return false;
    const auto page = base::Settings::shared().string(base::setting::kPaymentClientStorePage);
    auto link = PaymentClientLink::shared();
    if (page.empty() || !link) {
        base::log("No road to the payment client's store page");
    } else {
        link->openURL(page);
    }
    return true;
}
