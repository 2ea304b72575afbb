#pragma once
// The separate payment client, as far as this system needs one: it takes the
// application's hand-off URL (<scheme>://pay/?<escaped JSON with dataString,
// fromAppUrlScheme, requestType>), tells the order's notify address that the
// trade is paid, the way a payment service notifies a merchant, and answers
// through the application's URL scheme with a result signed by the service's
// key. It can also be told to answer that the user cancelled. While it holds
// the hand-off the program is in the background; the answer brings it back
// (will-enter-foreground, the URL, did-become-active).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "crypto/RsaKey.h"

namespace net {
class HttpClient;
}

namespace sys {

class Application;

class PaymentClientStandIn : public std::enable_shared_from_this<PaymentClientStandIn> {
  public:
    enum class Answer { pay, cancel };
    // The source application named on answers.
    static constexpr const char* kBundleId = "com.tamvo.paymentclient";

    // `servicePrivateKey` (PEM or base64) signs notices and answers; `scheme`
    // is the client's own URL scheme and the host of its answers. nullptr
    // when the key cannot be read.
    static std::shared_ptr<PaymentClientStandIn> create(std::string_view servicePrivateKey,
                                                        std::string scheme);
    // The key from the file the "PaymentServicePrivateKeyFile" setting names,
    // the scheme from "PaymentClientScheme"; nullptr when either is missing.
    static std::shared_ptr<PaymentClientStandIn> createFromSettings();
    ~PaymentClientStandIn();

    // Opens URLs of the client's scheme on `application` from now on.
    void install(Application& application);

    // What the next hand-off is answered with (pay unless told otherwise).
    void setNextAnswer(Answer answer) { nextAnswer_ = answer; }

    // Takes one hand-off URL; the answer reaches the application later on the main queue.
    void open(const std::string& url);

    // The order fields of the last hand-off, in their order (key, value).
    const std::vector<std::pair<std::string, std::string>>& lastOrder() const { return lastOrder_; }

  private:
    PaymentClientStandIn(crypto::RsaKey key, std::string scheme);

    void notifyMerchant(const std::string& appScheme);
    void answer(const std::string& appScheme, int status, const std::string& memo, const std::string& result);
    std::string orderField(std::string_view name) const;
    std::string tradeNumber();

    crypto::RsaKey key_;
    std::string scheme_;
    Application* application_ = nullptr;
    Answer nextAnswer_ = Answer::pay;
    std::vector<std::pair<std::string, std::string>> lastOrder_;
    std::unique_ptr<net::HttpClient> http_;
    unsigned tradeCounter_ = 0;
};

// The fields of an order string (name="value" joined by "&"), in order; the
// merchant's sign and sign_type are left out.
std::vector<std::pair<std::string, std::string>> parseOrderString(std::string_view text);

// A payment service notice: every field but sign and sign_type, sorted by
// name as name=value joined by "&".
std::string noticeSigningText(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace sys
