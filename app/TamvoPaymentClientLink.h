#pragma once
// The program's road to the separate payment client: through the application
// object, which opens the client's URL. It keeps the trade number of the last
// order handed over and its amount, so a result that comes back for another
// order, or for another amount, is not taken for this one's payment.

#include <string>

#include "services/PaymentClientLink.h"
#include "sys/ApplicationURLLink.h"

class TamvoPaymentClientLink : public sys::ApplicationURLLink<PaymentClientLink> {
  public:
    using sys::ApplicationURLLink<PaymentClientLink>::ApplicationURLLink;

    void openURL(const std::string& url) override;

    // "out_trade_no" of the last hand-off; empty before the first one.
    const std::string& lastTradeNumber() const { return lastTradeNumber_; }
    // "total_fee" of the last hand-off; empty before the first one.
    const std::string& lastTotalFee() const { return lastTotalFee_; }

    // The field `name` of an order string (name="value" fields joined by
    // "&"); empty when it has none.
    static std::string fieldOf(std::string_view orderString, std::string_view name);
    // The order string of a hand-off URL: <scheme>://pay/?<escaped JSON whose
    // "dataString" is the signed order string>; empty when it has none.
    static std::string orderStringOfHandOff(std::string_view url);

  private:
    std::string lastTradeNumber_;
    std::string lastTotalFee_;
};
