#pragma once
// Reads a URL that may be the payment client's answer and decides what the
// customer is told: paid, a bad signature, the client's own message, or
// that the answer is for another order than the one handed over.

#include <optional>
#include <string>
#include <string_view>

#include "sys/PaymentResult.h"

class TamvoPaymentResultCheck {
  public:
    static constexpr const char* kPaidMessage = "订购成功";
    static constexpr const char* kBadSignatureMessage = "签名错误";
    static constexpr const char* kOtherOrderMessage = "支付结果与订单不符";

    enum class Verdict {
        notAPaymentResult,  // the URL is someone else's
        paid,               // 9000, signed by the service, for the order handed over
        badSignature,       // 9000 without a valid signature (or without one at all)
        otherOrder,         // 9000 and signed, but not for the order handed over
        failed,             // any other status: the client's message
    };

    struct Outcome {
        Verdict verdict = Verdict::notAPaymentResult;
        std::optional<sys::PaymentResult> result;
        // What the alert says; empty for notAPaymentResult.
        std::string message;
    };

    // `callbackHost`: the payment client's scheme word; `publicKeyText`: the
    // service's public key; `expectedTradeNumber`: the order last handed over
    // (empty when none was).
    static Outcome check(std::string_view url, std::string_view callbackHost, std::string_view publicKeyText,
                         std::string_view expectedTradeNumber);
};
