#pragma once
// The order that the separate payment client pays: its order string, signed
// with the merchant's RSA key (SHA-1, PKCS#1 v1.5), and the URL that hands
// the signed string to the client. The key is read from the settings at each
// call and is never logged or written anywhere.

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class PaymentOrder {
  public:
    // What the shop server's "paymentParams" and the merchant settings give.
    static PaymentOrder fromPaymentParams(const nlohmann::json& paymentParams);

    std::string partner;
    std::string seller;
    std::string tradeNumber;
    std::string subject;
    std::string body;
    std::string totalFee;
    std::string notifyUrl;

    // partner="..."&seller="..."&...&notify_url="...": values unescaped.
    std::string orderString() const;
    // No value holds a double quote, which would end its pair early and let
    // the rest of the value pass for pairs of its own.
    bool isWellFormed() const;

    // The order string followed by &sign="..."&sign_type="RSA"; nullopt when
    // the key cannot sign.
    std::optional<std::string> signedString(std::string_view privateKeyText) const;

    // The fixed subject and body of every order.
    static const char* const kSubject;
    // The scheme the payment client answers through.
    static const char* const kAppUrlScheme;

  private:
    // (name in the order string, value), in the order's sequence.
    std::array<std::pair<const char*, const std::string*>, 7> fields() const;
};

// The base64 signature with every byte but letters and digits written as %XX
// ("+" becomes %2B, "/" %2F, "=" %3D); nullopt when signing fails.
std::optional<std::string> escapedSignature(std::string_view text, std::string_view privateKeyText);

// `handOffAddress` with the escaped JSON hand-off object as its query.
std::string paymentHandOffURL(std::string_view handOffAddress, std::string_view signedOrderString);
