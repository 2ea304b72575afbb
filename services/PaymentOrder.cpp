/*
 * Builds the order from the shop server's paymentParams and the merchant settings, writes it as
 * quoted name="value" pairs in the fixed sequence fields() gives, signs that text and puts the
 * signed string into the hand-off URL. fromPaymentParams fills the fields. isWellFormed tells
 * whether any value could break the quoting. signedString appends the escaped signature.
 * paymentHandOffURL wraps the signed string in a JSON object and percent-encodes that object into
 * the URL's query.
 */
#include "services/PaymentOrder.h"

#include "base/Json.h"
#include "base/Log.h"
#include "base/Settings.h"
#include "base/Text.h"
#include "crypto/RsaSignature.h"

const char* const PaymentOrder::kSubject = "VYRK产品订单付款";
const char* const PaymentOrder::kAppUrlScheme = "vyrkApp";

namespace {

// Characters a URL may carry as they are; every other byte of the hand-off
// object (quotes, braces, spaces, "%", non-ASCII) is escaped.
constexpr std::string_view kUrlCharacters = "/:?&=+,;@$!*'()";

// Plain ASCII ranges, so no byte of 0x80 or above counts as a letter whatever the locale.
bool isAsciiAlphanumeric(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string escapeAllButAlphanumerics(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    // The worst case is every byte written as three characters.
    escaped.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (isAsciiAlphanumeric(c)) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            // The high nibble comes first, then the low one: '+' (0x2B) gives "%2B" and '=' (0x3D)
            // gives "%3D".
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0x0F];
        }
    }
    return escaped;
}

}  // namespace

PaymentOrder PaymentOrder::fromPaymentParams(const nlohmann::json& paymentParams) {
    auto& settings = base::Settings::shared();
    PaymentOrder order;
    order.partner = settings.string(base::setting::kPartner);
    order.seller = settings.string(base::setting::kSeller);
    order.tradeNumber = base::json::stringValue(paymentParams, "out_trade_no");
    // Subject and body carry the same fixed text.
    order.subject = kSubject;
    order.body = kSubject;
    order.totalFee = base::json::stringValue(paymentParams, "total_fee");
    order.notifyUrl = base::json::stringValue(paymentParams, "notify_url");
    return order;
}

// The pairs point into this order, so the array is only valid while the order lives.
std::array<std::pair<const char*, const std::string*>, 7> PaymentOrder::fields() const {
    return {{
        {"partner", &partner},
        {"seller", &seller},
        {"out_trade_no", &tradeNumber},
        {"subject", &subject},
        {"body", &body},
        {"total_fee", &totalFee},
        {"notify_url", &notifyUrl},
    }};
}

bool PaymentOrder::isWellFormed() const {
    for (const auto& [name, value] : fields()) {
        // Only the double quote is refused; '&' and '=' sit inside the quotes and pass.
        if (value->find('"') != std::string::npos) return false;
    }
    return true;
}

std::string PaymentOrder::orderString() const {
    std::string text;
    for (const auto& [name, value] : fields()) {
        // A separator goes before every pair but the first, giving partner="p"&seller="s"&... .
        if (!text.empty()) text += '&';
        text += name;
        text += "=\"";
        text += *value;
        text += '"';
    }
    return text;
}

std::optional<std::string> PaymentOrder::signedString(std::string_view privateKeyText) const {
    const std::string text = orderString();
    auto signature = escapedSignature(text, privateKeyText);
    // A failed signature yields no string at all, never an unsigned order.
    if (!signature) return std::nullopt;
    return text + "&sign=\"" + *signature + "\"&sign_type=\"RSA\"";
}

std::optional<std::string> escapedSignature(std::string_view text, std::string_view privateKeyText) {
    // The key is parsed from the given text on every call.
    auto key = crypto::RsaKey::privateKey(privateKeyText);
    if (!key) {
        base::log("rsa_private read error : private key is NULL");
        return std::nullopt;
    }
    auto signature = crypto::sign(text, *key);
    if (!signature) return std::nullopt;
    // The escaped signature is percent-encoded again by paymentHandOffURL, so "%2B" reaches the
    // URL as "%252B".
    return escapeAllButAlphanumerics(*signature);
}

std::string paymentHandOffURL(std::string_view handOffAddress, std::string_view signedOrderString) {
    const base::json::Json handOff = {
        {"dataString", std::string(signedOrderString)},
        {"fromAppUrlScheme", PaymentOrder::kAppUrlScheme},
        {"requestType", "SafePay"},
    };
    std::string url(handOffAddress);
    // An address that already has a query gets '&': "x?a=1" becomes "x?a=1&..." and "x" becomes
    // "x?...".
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += base::text::percentEncode(handOff.dump(), kUrlCharacters);
    return url;
}
