#include "app/TamvoPaymentClientLink.h"

#include "base/Json.h"
#include "base/Text.h"
#include "sys/PaymentClientStandIn.h"

void TamvoPaymentClientLink::openURL(const std::string& url) {
    lastTradeNumber_ = tradeNumberOfHandOff(url);
    sys::ApplicationURLLink<PaymentClientLink>::openURL(url);
}

std::string TamvoPaymentClientLink::tradeNumberOf(std::string_view orderString) {
    for (const auto& [name, value] : sys::parseOrderString(orderString)) {
        if (name == "out_trade_no") return value;
    }
    return {};
}

std::string TamvoPaymentClientLink::tradeNumberOfHandOff(std::string_view url) {
    const auto queryAt = url.find('?');
    if (queryAt == std::string_view::npos) return {};
    const auto query = base::text::percentDecode(url.substr(queryAt + 1));
    const auto handOff = query ? base::json::parse(*query) : std::nullopt;
    return handOff ? tradeNumberOf(base::json::stringValue(*handOff, "dataString")) : std::string();
}
