/*
 * Takes payments for orders and phone top-ups, and settles those that complete later through the
 * payment service. A balance payment is debited, applied and recorded as a paid trade in one
 * transaction. A mobile payment only records a pending trade and returns the parameters for the
 * payment client. The service later posts a notice to kNotifyPath. The notice counts only with a
 * valid RSA-SHA1 signature over its other fields. It then settles the pending trade and moves the
 * order on if the order is still in the state the trade was made for.
 */
#include "server/modules/OrderPayment.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

#include "base/Log.h"
#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/core/Sessions.h"
#include "server/core/Settings.h"
#include "server/modules/OrderLedger.h"

#ifndef TAMVO_SERVER_PAYMENT_KEY_FILE
// Build-time default key file; the paymentPublicKeyFile setting takes precedence when set.
#define TAMVO_SERVER_PAYMENT_KEY_FILE ""
#endif

namespace server {

namespace {

constexpr int kBalanceTooLow = 705;
constexpr int kNotPayable = 409;
constexpr int kBadSignature = 403;
// Largest top-up accepted, in yuan.
constexpr double kMaxTopUp = 1000;

std::string tradeNumber() {
    return "T" + randomHex(12);
}

Json depositReply() {
    return {{"paymentType", "deposit"}, {"paymentStatus", "success"}};
}

Json mobileReply(ServerContext& context, const std::string& tradeNo, double amount) {
    return {{"paymentType", "mobile"},
            {"paymentStatus", "ready"},
            {"paymentParams",
             {{"out_trade_no", tradeNo},
              {"total_fee", OrderLedger::moneyText(amount)},
              {"notify_url", context.baseUrl + kShopApi + OrderPayment::kNotifyPath}}}};
}

// With no payment method given, the balance is used; an unknown method id is refused.
std::string paymentKind(Database& db, std::optional<std::int64_t> configId) {
    if (!configId) return "deposit";
    auto config = db.queryOne("SELECT kind FROM payment_configs WHERE id = ?", {*configId});
    if (!config) throw ApiError(kBadRequest, "支付方式不存在");
    return config->text("kind");
}

void takeFromBalance(Database& db, std::int64_t memberId, double amount) {
    // The balance check sits inside the UPDATE, so the check and the debit are one statement. One
    // changed row means the debit happened; any other count means the balance was short or there
    // was no such member.
    if (db.run("UPDATE members SET balance = balance - ? WHERE id = ? AND balance >= ?",
               {amount, memberId, amount}) != 1) {
        throw ApiError(kBalanceTooLow, "余额不足");
    }
}

// Read from disk on every notice; a missing file raises an error rather than verifying against an
// empty key.
std::string publicKeyPem(const Settings& settings) {
    std::string file = settings.value("paymentPublicKeyFile", TAMVO_SERVER_PAYMENT_KEY_FILE);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("payment public key not readable: " + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void payOrder(Call& call, std::int64_t memberId) {
    auto orderId = call.params().integer("id");
    auto& db = call.context().db;
    // The order check, the debit, the state change and the trade row all run in one transaction.
    auto reply = db.transaction([&] {
        auto order = db.queryOne("SELECT * FROM orders WHERE id = ? AND member_id = ?", {orderId, memberId});
        if (!order) throw ApiError(kNotFound, "订单不存在");
        if (!OrderLedger::isPayable(*order)) throw ApiError(kNotPayable, "该订单无需支付");
        std::optional<std::int64_t> configId;
        // A method named in the request wins over the one stored on the order.
        if (call.params().has("paymentConfig.id"))
            configId = call.params().integer("paymentConfig.id");
        else if (!order->isNull("payment_config_id"))
            configId = order->integer("payment_config_id");
        // The amount and state are read before any change. The trade records the state it settles,
        // such as unpaid for a pre-order's first payment. applyPayment moves the order on from
        // exactly that state.
        double amount = OrderLedger::amountDue(*order);
        auto state = order->text("state");
        if (paymentKind(db, configId) == "deposit") {
            takeFromBalance(db, memberId, amount);
            OrderLedger::applyPayment(db, orderId, state);
            db.insert(
                "INSERT INTO trades (out_trade_no, member_id, order_id, for_state, amount, method, state, "
                "paid_at)"
                " VALUES (?, ?, ?, ?, ?, 'deposit', 'paid', datetime('now', 'localtime'))",
                {tradeNumber(), memberId, orderId, state, amount});
            return depositReply();
        }
        // A mobile payment changes neither the balance nor the order here; only the signed notice
        // settles it.
        auto tradeNo = tradeNumber();
        db.insert(
            "INSERT INTO trades (out_trade_no, member_id, order_id, for_state, amount, method, state)"
            " VALUES (?, ?, ?, ?, ?, 'mobile', 'pending')",
            {tradeNo, memberId, orderId, state, amount});
        return mobileReply(call.context(), tradeNo, amount);
    });
    call.ok(reply);
}

// A phone top-up: "phone", "price" (yuan) and "paymentConfig.id".
void payTopUp(Call& call, std::int64_t memberId) {
    // Eleven digits starting with 1.
    static const std::regex mobilePattern("1[0-9]{10}");
    const auto& params = call.params();
    auto phone = params.requiredText("phone");
    if (!std::regex_match(phone, mobilePattern)) throw ApiError(kBadRequest, "请输入正确手机号码");
    auto price = params.number("price");
    // 0 and 1000.01 are refused; 1000 passes.
    if (price <= 0 || price > kMaxTopUp) throw ApiError(kBadRequest, "充值金额无效");
    auto& db = call.context().db;
    auto reply = db.transaction([&] {
        std::optional<std::int64_t> configId;
        if (params.has("paymentConfig.id")) configId = params.integer("paymentConfig.id");
        auto tradeNo = tradeNumber();
        if (paymentKind(db, configId) == "deposit") {
            takeFromBalance(db, memberId, price);
            db.insert(
                "INSERT INTO trades (out_trade_no, member_id, phone, amount, method, state, paid_at)"
                " VALUES (?, ?, ?, ?, 'deposit', 'paid', datetime('now', 'localtime'))",
                {tradeNo, memberId, phone, price});
            return depositReply();
        }
        db.insert(
            "INSERT INTO trades (out_trade_no, member_id, phone, amount, method, state)"
            " VALUES (?, ?, ?, ?, 'mobile', 'pending')",
            {tradeNo, memberId, phone, price});
        return mobileReply(call.context(), tradeNo, price);
    });
    call.ok(reply);
}

// Applies a verified notice. A trade is settled once; when its order moved on
// meanwhile (paid another way), the money goes to the member's balance.
void settleTrade(Database& db, const std::string& tradeNo, const std::string& serviceTradeNo,
                 const std::string& fee) {
    // Only mobile trades can be settled. The fee must equal the stored amount formatted with two
    // decimals: an amount of 12.5 needs the fee 12.50.
    db.transaction([&] {
        auto trade =
            db.queryOne("SELECT * FROM trades WHERE out_trade_no = ? AND method = 'mobile'", {tradeNo});
        if (!trade) throw ApiError(kNotFound, "交易不存在");
        if (OrderLedger::moneyText(trade->real("amount")) != fee) throw ApiError(kBadRequest, "金额不符");
        // A repeated notice for a settled trade changes nothing, and the route still answers
        // success.
        if (trade->text("state") == "paid") return;
        db.run(
            "UPDATE trades SET state = 'paid', service_trade_no = ?, paid_at = datetime('now', 'localtime')"
            " WHERE out_trade_no = ?",
            {serviceTradeNo, tradeNo});
        // A top-up trade has no order to advance.
        if (trade->isNull("order_id")) return;
        if (!OrderLedger::applyPayment(db, trade->integer("order_id"), trade->text("for_state"))) {
            db.run("UPDATE members SET balance = balance + ? WHERE id = ?",
                   {trade->real("amount"), trade->integer("member_id")});
        }
    });
}

}  // namespace

// The fields come from a std::map, so they are joined in ascending key order: {b:2, a:1, sign:x}
// gives a=1&b=2. sign and sign_type are left out.
std::string OrderPayment::signedContent(const std::map<std::string, std::string>& fields) {
    std::string content;
    for (const auto& [name, value] : fields) {
        if (name == "sign" || name == "sign_type") continue;
        if (!content.empty()) content += '&';
        content += name + "=" + value;
    }
    return content;
}

bool OrderPayment::signatureValid(const std::string& content, const std::string& signatureBase64,
                                  const std::string& publicKeyPem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size())), BIO_free);
    if (!bio) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    // Refuses an empty signature and caps its length before decoding.
    if (!key || signatureBase64.empty() || signatureBase64.size() > 4096) return false;

    // Base64 decodes to at most three quarters of its length, so a buffer of the input's size is
    // enough.
    std::vector<unsigned char> signature(signatureBase64.size());
    int length =
        EVP_DecodeBlock(signature.data(), reinterpret_cast<const unsigned char*>(signatureBase64.data()),
                        static_cast<int>(signatureBase64.size()));
    if (length <= 0) return false;
    // EVP_DecodeBlock counts the padding as zero bytes.
    for (auto it = signatureBase64.rbegin(); it != signatureBase64.rend() && *it == '='; ++it) --length;

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Verifies the signature over a SHA-1 digest of the content with the configured public key.
    return context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), signature.data(), static_cast<std::size_t>(length),
                            reinterpret_cast<const unsigned char*>(content.data()), content.size()) == 1;
}

void OrderPayment::registerRoutes(httplib::Server& http, ServerContext& context) {
    Routes shop(http, context, kShopApi);

    shop.post("order!pay.action", [](Call& call) {
        auto memberId = call.member();
        // A request with an id pays an order; without one it is a phone top-up.
        if (call.params().has("id"))
            payOrder(call, memberId);
        else
            payTopUp(call, memberId);
    });

    // Called by the payment service (not by a member): trusted only through its signature.
    shop.post(kNotifyPath, [](Call& call) {
        std::map<std::string, std::string> fields;
        // Every request parameter goes into the signed content, not only the known ones.
        for (const auto& [name, value] : call.request().params) fields[name] = value;
        const auto& params = call.params();
        auto content = signedContent(fields);
        // sign_type defaults to RSA when absent; any other type is refused along with a bad
        // signature.
        if (params.text("sign_type", "RSA") != "RSA" ||
            !signatureValid(content, params.text("sign"), publicKeyPem(call.context().settings))) {
            base::log("payment notice refused: bad signature for trade {}", params.text("out_trade_no"));
            throw ApiError(kBadSignature, "签名错误");
        }
        auto status = params.requiredText("trade_status");
        // Other trade statuses are acknowledged without settling anything.
        if (status != "TRADE_SUCCESS" && status != "TRADE_FINISHED") {
            call.ok({{"result", "ignored"}});
            return;
        }
        settleTrade(call.context().db, params.requiredText("out_trade_no"), params.text("trade_no"),
                    params.requiredText("total_fee"));
        call.ok({{"result", "success"}});
    });
}

}  // namespace server
