#include "app/TamvoPaymentResultCheck.h"

#include "app/TamvoPaymentClientLink.h"
#include "base/Log.h"
#include "crypto/RsaSignature.h"

TamvoPaymentResultCheck::Outcome TamvoPaymentResultCheck::check(std::string_view url,
                                                                std::string_view callbackHost,
                                                                std::string_view publicKeyText,
                                                                std::string_view expectedTradeNumber) {
    Outcome outcome;
    outcome.result = sys::PaymentResult::fromURL(url, callbackHost);
    if (!outcome.result) return outcome;
    const auto& result = *outcome.result;
    if (result.statusCode != sys::PaymentResult::kSuccess) {
        outcome.verdict = Verdict::failed;
        outcome.message = result.statusMessage;
        return outcome;
    }
    // A result without its signature markers has nothing to verify: it is
    // refused like a forged one.
    const bool signedByService = !result.resultText.empty() && !result.signature.empty() &&
                                 crypto::verify(result.resultText, result.signature, publicKeyText);
    if (!signedByService) {
        outcome.verdict = Verdict::badSignature;
        outcome.message = kBadSignatureMessage;
        return outcome;
    }
    // A genuine answer for an earlier order (or one replayed from elsewhere)
    // must not announce the current order as paid.
    const std::string tradeNumber = TamvoPaymentClientLink::tradeNumberOf(result.resultText);
    if (expectedTradeNumber.empty() || tradeNumber != expectedTradeNumber) {
        base::log("payment result for another order than the one handed over");
        outcome.verdict = Verdict::otherOrder;
        outcome.message = kOtherOrderMessage;
        return outcome;
    }
    outcome.verdict = Verdict::paid;
    outcome.message = kPaidMessage;
    return outcome;
}
