#include "app/TamvoPaymentResultCheck.h"

#include "app/TamvoPaymentClientLink.h"
#include "base/Log.h"
#include "crypto/RsaSignature.h"

namespace {

// "007.50" -> "7.5", "0.00" -> "0"; nullopt for anything but digits with at
// most one point between or after them.
std::optional<std::string> canonicalAmount(std::string_view text) {
    const auto point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty()) return std::nullopt;
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part)
            if (c < '0' || c > '9') return std::nullopt;
    }
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    std::string canonical(whole);
    if (!fraction.empty()) canonical.append(".").append(fraction);
    return canonical;
}

}  // namespace

bool TamvoPaymentResultCheck::sameAmount(std::string_view a, std::string_view b) {
    const auto left = canonicalAmount(a);
    return left && left == canonicalAmount(b);
}

TamvoPaymentResultCheck::Outcome TamvoPaymentResultCheck::check(std::string_view url,
                                                                std::string_view callbackHost,
                                                                std::string_view publicKeyText,
                                                                const HandedOver& order) {
    Outcome outcome;
    outcome.result = sys::PaymentResult::fromURL(url, callbackHost);
    if (!outcome.result) return outcome;
    const auto& result = *outcome.result;
    if (result.statusCode != sys::PaymentResult::kSuccess) {
        outcome.verdict = Verdict::failed;
        // A status the client gives no words for still tells the customer something.
        outcome.message = result.statusMessage.empty() ? kNotPaidMessage : result.statusMessage;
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
    // A genuine answer delivered again (a replay, or the same URL through the
    // second entry) must not announce a second payment.
    if (!told_.insert(result.resultText + '\n' + result.signature).second) {
        base::log("payment result delivered again; not told twice");
        outcome.verdict = Verdict::repeated;
        return outcome;
    }
    // A genuine answer for an earlier order (or one replayed from elsewhere)
    // must not announce the current order as paid.
    const auto field = [&](const char* name) {
        return TamvoPaymentClientLink::fieldOf(result.resultText, name);
    };
    if (order.tradeNumber.empty() || field("out_trade_no") != order.tradeNumber) {
        base::log("payment result for another order than the one handed over");
        outcome.verdict = Verdict::otherOrder;
        outcome.message = kOtherOrderMessage;
        return outcome;
    }
    // Signed, for this order, yet only a success for the amount handed over
    // is a payment of it.
    if (field("success") != "true" || !sameAmount(field("total_fee"), order.totalFee)) {
        base::log("payment result without success for the amount handed over");
        outcome.verdict = Verdict::notPaid;
        outcome.message = kNotPaidMessage;
        return outcome;
    }
    outcome.verdict = Verdict::paid;
    outcome.message = kPaidMessage;
    return outcome;
}
