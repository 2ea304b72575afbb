#pragma once
// The payment client's answer as it comes back by URL:
//   <appScheme>://<callbackHost>?<percent-escaped JSON object>
// with {"memo": {"ResultStatus": 9000, "memo": "...", "result": "...&sign_type=\"RSA\"&sign=\"...\""}}.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sys {

struct PaymentResult {
    static constexpr std::int64_t kSuccess = 9000;
    static constexpr std::int64_t kFailure = 4006;
    static constexpr std::int64_t kCancelled = 6001;
    static constexpr std::int64_t kNetworkError = 6002;

    // Read whole: a status that only matches 9000 in its low bits is no success.
    std::int64_t statusCode = kFailure;
    std::string statusMessage = "订单支付失败";
    std::string resultText;     // the signed part of "result" (status 9000 only)
    std::string signatureType;  // "RSA"
    std::string signature;      // base64

    // nullopt unless the URL's host is `callbackHost`; an answer that cannot be
    // read keeps the failure status and message.
    static std::optional<PaymentResult> fromURL(std::string_view url, std::string_view callbackHost);
};

}  // namespace sys
