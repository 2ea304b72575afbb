/*
 * Turns the payment client's answer URL into a PaymentResult. The host is checked against the
 * expected callback host, the query is percent-decoded and parsed as JSON, and memo's status,
 * message and, for success only, the signed result replace the failure defaults. A host mismatch
 * returns nullopt, while any later stage that cannot be read returns the defaults.
 */
#include "sys/PaymentResult.h"

#include <cstdint>

#include "base/Json.h"
#include "base/Text.h"

namespace sys {

namespace {

std::string_view hostOf(std::string_view url) {
    const auto start = url.find("://");
    if (start == std::string_view::npos) return {};
    auto rest = url.substr(start + 3);
    return rest.substr(0, rest.find_first_of("/?#"));
}

// Fills the signed text and the signature from a successful "result".
void readSignedResult(const std::string& result, PaymentResult& out) {
    // resultText is everything before &sign_type=", the part that was signed. Each later field is
    // filled only if its quotes are found, so a cut-off result can leave signatureType or
    // signature empty.
    const std::string typeMarker = "&sign_type=\"";
    const auto typeAt = result.find(typeMarker);
    if (typeAt == std::string::npos) return;
    out.resultText = result.substr(0, typeAt);
    const auto typeStart = typeAt + typeMarker.size();
    const auto typeEnd = result.find('"', typeStart);
    if (typeEnd == std::string::npos) return;
    out.signatureType = result.substr(typeStart, typeEnd - typeStart);
    const std::string signMarker = "sign=\"";
    const auto signAt = result.find(signMarker, typeEnd);
    if (signAt == std::string::npos) return;
    const auto signStart = signAt + signMarker.size();
    const auto signEnd = result.find('"', signStart);
    if (signEnd == std::string::npos) return;
    out.signature = result.substr(signStart, signEnd - signStart);
}

}  // namespace

std::optional<PaymentResult> PaymentResult::fromURL(std::string_view url, std::string_view callbackHost) {
    if (callbackHost.empty() || hostOf(url) != callbackHost) return std::nullopt;
    PaymentResult result;
    const auto queryAt = url.find('?');
    if (queryAt == std::string_view::npos) return result;
    const auto query = base::text::percentDecode(url.substr(queryAt + 1));
    if (!query) return result;
    const auto object = base::json::Json::parse(*query, nullptr, false);
    if (!object.is_object() || !object.contains("memo") || !object["memo"].is_object()) return result;
    const auto& memo = object["memo"];
    if (memo.contains("ResultStatus")) {
        const auto& status = memo["ResultStatus"];
        if (status.is_number_unsigned()) {
            // Above the signed range it is no status this client knows.
            const auto value = status.get<std::uint64_t>();
            // A float, a string or any other non-integer ResultStatus leaves the default kFailure
            // in place.
            result.statusCode = value <= std::uint64_t(INT64_MAX) ? std::int64_t(value) : kFailure;
        } else if (status.is_number_integer()) {
            result.statusCode = status.get<std::int64_t>();
        }
    }
    result.statusMessage =
        memo.contains("memo") && memo["memo"].is_string() ? memo["memo"].get<std::string>() : "";
    // The signed fields are read only for 9000, so every other status leaves them empty.
    if (result.statusCode == kSuccess && memo.contains("result") && memo["result"].is_string()) {
        readSignedResult(memo["result"].get<std::string>(), result);
    }
    return result;
}

}  // namespace sys
