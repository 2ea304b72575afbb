#pragma once
// Reads a URL that may be the payment client's answer and decides what the
// customer is told: paid, a bad signature, the client's own message, that the
// answer is for another order than the one handed over, or that the order
// was not paid. A signed answer is told once: the same answer delivered again
// is dropped.

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "sys/PaymentResult.h"

class TamvoPaymentResultCheck {
  public:
    static constexpr const char* kPaidMessage = "订购成功";
    static constexpr const char* kBadSignatureMessage = "签名错误";
    static constexpr const char* kOtherOrderMessage = "支付结果与订单不符";
    static constexpr const char* kNotPaidMessage = "订单支付失败";

    enum class Verdict {
        notAPaymentResult,  // the URL is someone else's
        paid,               // 9000, signed by the service, success="true", this order and its amount
        badSignature,       // 9000 without a valid signature (or without one at all)
        otherOrder,         // 9000 and signed, but not for the order handed over
        notPaid,            // 9000, signed, this order, but no success or another amount
        failed,             // any other status: the client's message
        repeated,           // a signed answer already told: nothing to show
    };

    struct Outcome {
        Verdict verdict = Verdict::notAPaymentResult;
        std::optional<sys::PaymentResult> result;
        // What the alert says; empty for notAPaymentResult and repeated.
        std::string message;
    };

    // The order last handed to the payment client; empty fields when none was.
    struct HandedOver {
        std::string tradeNumber;
        std::string totalFee;
    };

    // `callbackHost`: the payment client's scheme word; `publicKeyText`: the
    // service's public key.
    Outcome check(std::string_view url, std::string_view callbackHost, std::string_view publicKeyText,
                  const HandedOver& order);

    // Whether two amounts of money written as decimals ("0.1", "0.10") are
    // the same; false when either is no plain decimal.
    static bool sameAmount(std::string_view a, std::string_view b);

  private:
    // Signed answers already told, by their signed text and signature.
    std::set<std::string> told_;
};
