#pragma once
// The program's road to the separate payment client: through the application
// object, which opens the client's URL. It keeps the trade number of the last
// order handed over, so a result that comes back for another order is not
// taken for this one's payment.

#include <string>

#include "services/PaymentClientLink.h"
#include "sys/ApplicationURLLink.h"

class TamvoPaymentClientLink : public sys::ApplicationURLLink<PaymentClientLink> {
  public:
    using sys::ApplicationURLLink<PaymentClientLink>::ApplicationURLLink;

    void openURL(const std::string& url) override;

    // "out_trade_no" of the last hand-off; empty before the first one.
    const std::string& lastTradeNumber() const { return lastTradeNumber_; }

    // "out_trade_no" of an order string (name="value" fields joined by "&");
    // empty when it has none.
    static std::string tradeNumberOf(std::string_view orderString);
    // The same of a hand-off URL: <scheme>://pay/?<escaped JSON whose
    // "dataString" is the signed order string>.
    static std::string tradeNumberOfHandOff(std::string_view url);

  private:
    std::string lastTradeNumber_;
};
