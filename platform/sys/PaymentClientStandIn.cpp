/*
 * Plays the payment client for the application. open() decodes a hand-off URL into a JSON request
 * and parses its order string into lastOrder_. It then either answers at once (an unreadable
 * order, or a cancel set by setNextAnswer) or goes on to notifyMerchant. notifyMerchant posts a
 * notice signed with the service key to the order's notify_url, and on a 2xx reply builds a signed
 * result from lastOrder_. Each outcome ends in answer(), which packs status, memo and result into
 * a URL of the application's scheme and hands it back on the main queue; install() must have run
 * for any answer to arrive.
 */
#include "sys/PaymentClientStandIn.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/Json.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "base/Settings.h"
#include "base/Text.h"
#include "crypto/RsaSignature.h"
#include "net/HttpClient.h"
#include "sys/Application.h"
#include "sys/PaymentResult.h"

namespace sys {

// Reads name="value" pairs: the name runs from the cursor to the next =" and the value to the next
// quote, and one & after it is skipped. For example, a="1"&sign="x"&b="2" gives (a,1),(b,2).
// Parsing stops at the first pair without =" or a closing quote and keeps the pairs before it;
// empty text gives no fields.
std::vector<std::pair<std::string, std::string>> parseOrderString(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto equals = text.find("=\"", at);
        if (equals == std::string_view::npos) break;
        const auto close = text.find('"', equals + 2);
        if (close == std::string_view::npos) break;
        std::string name(text.substr(at, equals - at));
        std::string value(text.substr(equals + 2, close - equals - 2));
        if (name != "sign" && name != "sign_type") fields.emplace_back(std::move(name), std::move(value));
        at = close + 1;
        if (at < text.size() && text[at] == '&') ++at;
    }
    return fields;
}

// The sort works on whole pairs, so by name and then by value. For example,
// (total_fee,5),(out_trade_no,7) becomes out_trade_no=7&total_fee=5, with no quotes, unlike the
// order string.
std::string noticeSigningText(const std::vector<std::pair<std::string, std::string>>& fields) {
    auto sorted = fields;
    std::erase_if(sorted,
                  [](const auto& field) { return field.first == "sign" || field.first == "sign_type"; });
    std::sort(sorted.begin(), sorted.end());
    std::string text;
    for (const auto& [name, value] : sorted) {
        if (!text.empty()) text += '&';
        text += name + "=" + value;
    }
    return text;
}

// The constructor is private so that every instance is owned by a shared_ptr, which weak_from_this
// in install() and notifyMerchant() needs.
std::shared_ptr<PaymentClientStandIn> PaymentClientStandIn::create(std::string_view servicePrivateKey,
                                                                   std::string scheme) {
    auto key = crypto::RsaKey::privateKey(servicePrivateKey);
    if (!key) return nullptr;
    return std::shared_ptr<PaymentClientStandIn>(
        new PaymentClientStandIn(std::move(*key), std::move(scheme)));
}

std::shared_ptr<PaymentClientStandIn> PaymentClientStandIn::createFromSettings() {
    auto& settings = base::Settings::shared();
    const std::string scheme = settings.string(base::setting::kPaymentClientScheme);
    // A missing or unreadable key file leaves the stream empty, and the check below catches that
    // just like a missing scheme.
    std::ifstream file(settings.string("PaymentServicePrivateKeyFile"));
    std::stringstream key;
    key << file.rdbuf();
    if (scheme.empty() || key.str().empty()) {
        base::log("payment client: no scheme or no service key file; no payment client on this system");
        return nullptr;
    }
    return create(key.str(), scheme);
}

PaymentClientStandIn::PaymentClientStandIn(crypto::RsaKey key, std::string scheme)
    : key_(std::move(key)), scheme_(std::move(scheme)), http_(std::make_unique<net::HttpClient>("")) {}

PaymentClientStandIn::~PaymentClientStandIn() = default;

void PaymentClientStandIn::install(Application& application) {
    application_ = &application;
    // The handler keeps only a weak pointer, so URLs stop being forwarded once the client is
    // destroyed.
    std::weak_ptr<PaymentClientStandIn> weak = weak_from_this();
    application.setURLHandler(scheme_, [weak](const std::string& url) {
        if (auto self = weak.lock()) self->open(url);
    });
}

// The service's own number for a trade: a sequence and random digits, so two
// runs against one server do not repeat numbers.
std::string PaymentClientStandIn::tradeNumber() {
    // The counter is raised before formatting, so the first number is 000001 followed by eight hex
    // digits from the random bytes. %06u only pads, so past 999999 the number grows longer.
    unsigned char random[4] = {};
    RAND_bytes(random, sizeof random);
    char text[32];
    std::snprintf(text, sizeof text, "%06u%02x%02x%02x%02x", ++tradeCounter_, random[0], random[1], random[2],
                  random[3]);
    return text;
}

std::string PaymentClientStandIn::orderField(std::string_view name) const {
    // The first field with the name wins; an absent field and an empty value both give the empty
    // string, and open() treats both as missing.
    for (const auto& [key, value] : lastOrder_) {
        if (key == name) return value;
    }
    return {};
}

void PaymentClientStandIn::open(const std::string& url) {
    // Cleared first so that a rejected hand-off does not leave the previous order visible through
    // lastOrder().
    lastOrder_.clear();
    // The client comes to the front: the program goes to the background
    // (after the turn that handed off) until an answer brings it back.
    if (Application* application = application_)
        base::mainQueue().async([application] { application->enterBackground(); });
    // A URL with no '?', a bad escape or text that is not JSON all end in an empty appScheme
    // below.
    const auto queryAt = url.find('?');
    const auto query =
        queryAt == std::string::npos ? std::nullopt : base::text::percentDecode(url.substr(queryAt + 1));
    const auto handOff = query ? base::json::parse(*query) : std::nullopt;
    const std::string appScheme = handOff ? base::json::stringValue(*handOff, "fromAppUrlScheme") : "";
    // Without a return scheme there is no URL to answer with, so the program is brought back to
    // the foreground directly.
    if (appScheme.empty()) {
        base::log("payment client: a hand-off without a readable request and return scheme is ignored");
        // Nothing to answer with: the person switches back by hand.
        if (Application* application = application_)
            base::mainQueue().async([application] { application->enterForeground(); });
        return;
    }
    lastOrder_ = parseOrderString(base::json::stringValue(*handOff, "dataString"));
    // An order without an order number or amount answers kFailure and the merchant is never
    // contacted.
    if (orderField("out_trade_no").empty() || orderField("total_fee").empty()) {
        answer(appScheme, PaymentResult::kFailure, "订单信息有误", "");
        return;
    }
    // A cancel holds for one hand-off only: it is set back to pay before the kCancelled answer
    // goes out.
    if (nextAnswer_ == Answer::cancel) {
        nextAnswer_ = Answer::pay;
        answer(appScheme, PaymentResult::kCancelled, "用户中途取消", "");
        return;
    }
    notifyMerchant(appScheme);
}

void PaymentClientStandIn::notifyMerchant(const std::string& appScheme) {
    const std::string notifyUrl = orderField("notify_url");
    // Only http or https addresses are posted to; anything else, including an absent notify_url,
    // fails the order.
    const bool fetchable = notifyUrl.starts_with("http://") || notifyUrl.starts_with("https://");
    if (!fetchable) {
        answer(appScheme, PaymentResult::kFailure, "订单信息有误", "");
        return;
    }
    std::vector<std::pair<std::string, std::string>> notice = {
        {"out_trade_no", orderField("out_trade_no")},
        {"total_fee", orderField("total_fee")},
        {"trade_status", "TRADE_SUCCESS"},
        {"trade_no", tradeNumber()},
    };
    // The signature covers the sorted name=value text, while the parameters go out in the order
    // listed above, followed by sign_type and sign.
    const auto signature = crypto::sign(noticeSigningText(notice), key_);
    if (!signature) {
        answer(appScheme, PaymentResult::kFailure, "订单支付失败", "");
        return;
    }
    net::Params params;
    for (const auto& [name, value] : notice) params.add(name, value);
    params.add("sign_type", "RSA").add("sign", *signature);

    std::weak_ptr<PaymentClientStandIn> weak = weak_from_this();
    http_->post(notifyUrl, params, [weak, appScheme](const net::Response& response) {
        auto self = weak.lock();
        if (!self) return;
        // A missing reply or a status outside 200–299 answers kNetworkError; the merchant's reply
        // body is never read.
        if (!response.hasReply() || response.statusCode < 200 || response.statusCode >= 300) {
            base::log("payment client: the merchant did not take the notice");
            self->answer(appScheme, PaymentResult::kNetworkError, "网络连接出错", "");
            return;
        }
        // The result repeats the order without the merchant's signature.
        std::string result;
        // Rebuilds lastOrder_ as name="value" pairs, which has no merchant sign fields because
        // parseOrderString dropped them, and adds success="true". That whole text is signed, and
        // sign_type and sign are appended in the quoted form that readSignedResult in
        // PaymentResult.cpp splits off again.
        for (const auto& [name, value] : self->lastOrder_) {
            if (!result.empty()) result += '&';
            result += name + "=\"" + value + "\"";
        }
        result += "&success=\"true\"";
        const auto signature = crypto::sign(result, self->key_);
        if (!signature) {
            self->answer(appScheme, PaymentResult::kFailure, "订单支付失败", "");
            return;
        }
        self->answer(appScheme, PaymentResult::kSuccess, "",
                     result + "&sign_type=\"RSA\"&sign=\"" + *signature + "\"");
    });
}

void PaymentClientStandIn::answer(const std::string& appScheme, int status, const std::string& memo,
                                  const std::string& result) {
    // This shape is what PaymentResult::fromURL reads: a memo object holding ResultStatus, memo
    // and result.
    const base::json::Json body = {
        {"memo", {{"ResultStatus", status}, {"memo", memo}, {"result", result}}},
        {"requestType", "SafePay"},
    };
    const std::string url = appScheme + "://" + scheme_ + "/?" + base::text::percentEncode(body.dump());
    Application* application = application_;
    // Before install() the answer is built and then dropped.
    if (!application) return;
    base::mainQueue().async([application, url] { application->returnWithURL(url, kBundleId); });
}

}  // namespace sys
