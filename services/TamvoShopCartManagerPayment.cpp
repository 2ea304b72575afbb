// The hand-off of an order to the separate payment client.

#include "base/Settings.h"
#include "services/PaymentClientLink.h"
#include "services/PaymentOrder.h"
#include "services/TamvoShopCartManager.h"
#include "services/TamvoShopCartManagerRoads.h"

using namespace shop_roads;

void TamvoShopCartManager::payFromAlipayByDict(const nlohmann::json& paymentParams,
                                               std::weak_ptr<kit::AlertViewDelegate> caller) {
    auto& settings = base::Settings::shared();
    const auto order = PaymentOrder::fromPaymentParams(paymentParams);
    // A key that cannot sign leaves the order saved and unpaid; the cause is logged.
    const auto signedOrder = order.signedString(settings.string(base::setting::kRsaPrivateKey));
    if (!signedOrder) return;
    const auto url =
        paymentHandOffURL(settings.string(base::setting::kPaymentClientHandOffURL), *signedOrder);
    auto client = PaymentClientLink::shared();
    if (!client || !client->canOpenURL(url)) {
        auto alert = std::make_shared<kit::AlertView>(
            std::string(kPromptTitle), std::string(kPaymentClientMissingMessage), std::move(caller), "确定");
        alert->setTag(kPaymentClientMissingAlertTag);
        alert->show();
        return;
    }
    client->openURL(url);
}
