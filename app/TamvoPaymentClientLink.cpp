/*
 * Before a URL goes on to the application, this pulls the signed order string out of the URL's
 * escaped JSON query and records that order's trade number and total fee.
 */
#include "app/TamvoPaymentClientLink.h"

#include "base/Json.h"
#include "base/Text.h"
#include "sys/PaymentClientStandIn.h"

void TamvoPaymentClientLink::openURL(const std::string& url) {
    const std::string order = orderStringOfHandOff(url);
    // Both fields are overwritten on every hand-off, and become empty when the URL carries no
    // order, so an earlier order's values never remain.
    lastTradeNumber_ = fieldOf(order, "out_trade_no");
    lastTotalFee_ = fieldOf(order, "total_fee");
    sys::ApplicationURLLink<PaymentClientLink>::openURL(url);
}

std::string TamvoPaymentClientLink::fieldOf(std::string_view orderString, std::string_view name) {
    for (const auto& [field, value] : sys::parseOrderString(orderString)) {
        if (field == name) return value;
    }
    return {};
}

std::string TamvoPaymentClientLink::orderStringOfHandOff(std::string_view url) {
    const auto queryAt = url.find('?');
    // A missing query, failed unescaping, unparsable JSON or an absent dataString all give an
    // empty order string.
    if (queryAt == std::string_view::npos) return {};
    const auto query = base::text::percentDecode(url.substr(queryAt + 1));
    const auto handOff = query ? base::json::parse(*query) : std::nullopt;
    return handOff ? base::json::stringValue(*handOff, "dataString") : std::string();
}
