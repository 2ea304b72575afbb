// The hand-off of an order to the payment client: the order string, its
// signature with the merchant's key, the hand-off URL, and what the buyer
// sees when the client is missing or the key cannot sign.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "ShopCartRoads.h"
#include "base/Settings.h"
#include "base/Text.h"
#include "crypto/RsaSignature.h"
#include "services/PaymentClientLink.h"
#include "services/PaymentOrder.h"

namespace order_payment_test {

using namespace testing_support;
using Manager = TamvoShopCartManager;

namespace {

// Stands in for the payment client link: canOpenURL says yes only while installed is true and the
// URL carries the client's scheme, and openURL records the URL instead of opening it.
class RecordingLink : public PaymentClientLink {
  public:
    bool installed = true;
    // Every URL handed to openURL, in call order; a hand-off that does not go ahead must leave
    // this empty.
    std::vector<std::string> opened;
    bool canOpenURL(const std::string& url) override { return installed && url.starts_with("tamvopay://"); }
    void openURL(const std::string& url) override { opened.push_back(url); }
};

// An empty delegate whose only use is identity: the missing-client alert must hold this same
// object as its delegate.
class Caller : public kit::AlertViewDelegate {};

// Only three pay parameters; partner and seller come from the settings that useKey writes, and
// subject and body are filled in by PaymentOrder.
const nlohmann::json kParams = {{"out_trade_no", "T1"}, {"total_fee", "0.01"}, {"notify_url", "N"}};

}  // namespace

class OrderPaymentTest : public ShopCartTest {
  protected:
    // Each test starts with the merchant key in settings, and tests sign with privateKey_ to build
    // the expected strings.
    void SetUp() override {
        ShopCartTest::SetUp();
        privateKey_ = testing_support::testKey("merchant-private.pem");
        useKey(privateKey_);
    }
    // Clearing the shared link stops one test's recording link from being used by the next test.
    void TearDown() override {
        PaymentClientLink::setShared(nullptr);
        ShopCartTest::TearDown();
    }
    // Partner "P" and seller "S" are the values the expected order strings are built from; the
    // failure cases call this again to swap in a bad or empty key.
    void useKey(const std::string& key) {
        auto& settings = base::Settings::shared();
        settings.setFlags({{base::setting::kShopHost, server().url()},
                           {base::setting::kPartner, "P"},
                           {base::setting::kSeller, "S"},
                           {base::setting::kRsaPrivateKey, key}});
    }
    // The query of a hand-off URL, unescaped and read as JSON.
    static nlohmann::json handOffObject(const std::string& url) {
        // If the URL has no '?', find returns npos, npos + 1 wraps to 0, and the whole URL is read
        // as the query.
        const auto query = url.substr(url.find('?') + 1);
        // A failed decode becomes "null", which parses to a JSON null, so the field checks fail
        // instead of the parse throwing.
        return nlohmann::json::parse(base::text::percentDecode(query).value_or("null"));
    }

    std::string privateKey_;
};

// The pairs run partner, seller, out_trade_no, subject, body, total_fee, notify_url, each value in
// double quotes and not percent-escaped; the second check shows that a numeric total_fee of 0.5 is
// written as "0.5".
TEST_F(OrderPaymentTest, OrderStringHoldsTheSevenPairsUnescapedAndInOrder) {
    EXPECT_EQ(PaymentOrder::fromPaymentParams(kParams).orderString(),
              "partner=\"P\"&seller=\"S\"&out_trade_no=\"T1\"&subject=\"VYRK产品订单付款\"&body="
              "\"VYRK产品订单付款\""
              "&total_fee=\"0.01\"&notify_url=\"N\"");
    // A missing value leaves an empty pair of quotes; the hand-off goes ahead.
    EXPECT_TRUE(PaymentOrder::fromPaymentParams({{"out_trade_no", "T1"}, {"total_fee", 0.5}})
                    .orderString()
                    .ends_with("&total_fee=\"0.5\"&notify_url=\"\""));
}

// The signed string is the order string followed by &sign="<escaped signature>"&sign_type="RSA",
// and the signature must verify with the merchant's public key.
TEST_F(OrderPaymentTest, SignatureIsTheMerchantsAndEscapedByteByByte) {
    const auto order = PaymentOrder::fromPaymentParams(kParams);
    const auto text = order.orderString();
    const auto signedString = order.signedString(privateKey_);
    ASSERT_TRUE(signedString);

    const std::string head = text + "&sign=\"";
    const std::string tail = "\"&sign_type=\"RSA\"";
    ASSERT_TRUE(signedString->starts_with(head));
    ASSERT_TRUE(signedString->ends_with(tail));
    // The escaped signature is what lies between head and tail, so its length is the whole length
    // minus both.
    const auto escaped = signedString->substr(head.size(), signedString->size() - head.size() - tail.size());

    // The test signs the same text on its own, so the embedded signature can be compared after
    // unescaping.
    const auto raw = crypto::sign(text, privateKey_);
    ASSERT_TRUE(raw);
    // This signature holds all three characters that base64 adds to letters and digits.
    ASSERT_NE(raw->find('+'), std::string::npos);
    ASSERT_NE(raw->find('/'), std::string::npos);
    ASSERT_NE(raw->find('='), std::string::npos);
    // The escaped form must hold none of the three base64 symbols and must hold each one's percent
    // form.
    EXPECT_EQ(escaped.find_first_of("+/="), std::string::npos);
    EXPECT_NE(escaped.find("%2B"), std::string::npos);
    EXPECT_NE(escaped.find("%2F"), std::string::npos);
    EXPECT_NE(escaped.find("%3D"), std::string::npos);
    const auto unescaped = base::text::percentDecode(escaped);
    ASSERT_TRUE(unescaped);
    EXPECT_EQ(*unescaped, *raw);
    EXPECT_TRUE(crypto::verify(text, *unescaped, testing_support::testKey("merchant-public.pem")));
}

TEST_F(OrderPaymentTest, HandOffOpensThePaymentClientWithTheSignedOrder) {
    auto link = std::make_shared<RecordingLink>();
    PaymentClientLink::setShared(link);
    // Collects log lines written during the hand-off so they can be searched for key material
    // below.
    LogCapture log;
    // An empty delegate is enough here, because with the client present no alert is expected.
    EXPECT_EQ(shop()->payFromAlipayByDict(kParams, {}), Manager::HandOff::handedOff);

    ASSERT_EQ(link->opened.size(), 1u);
    const auto& url = link->opened[0];
    ASSERT_TRUE(url.starts_with("tamvopay://pay/?"));
    const auto query = url.substr(url.find('?') + 1);
    // No quote, brace or space may appear, which shows the whole JSON object was percent-escaped
    // before it went into the URL.
    EXPECT_EQ(query.find_first_of("\"{} "), std::string::npos);
    // The signature's escapes are escaped once more.
    EXPECT_NE(query.find("%253D"), std::string::npos);

    // One decode yields the JSON object, whose dataString still holds the signature's own
    // %3D-style escapes and equals the signed string exactly.
    const auto handOff = handOffObject(url);
    EXPECT_EQ(handOff["dataString"],
              PaymentOrder::fromPaymentParams(kParams).signedString(privateKey_).value());
    EXPECT_EQ(handOff["fromAppUrlScheme"], "vyrkApp");
    EXPECT_EQ(handOff["requestType"], "SafePay");
    EXPECT_FALSE(visibleAlert());

    // The key never reaches the log.
    const auto keyLine = privateKey_.substr(privateKey_.find('\n') + 1, 40);
    // keyLine is the 40 characters just after the key's first newline, the start of its encoded
    // body past the PEM header line, so a logged key would be caught even without its header.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(keyLine), std::string::npos) << line;
}

// Every hand-off that cannot go ahead says so: the missing client with the
// alert the calling screen hears, a refused one with the error HUD.
TEST_F(OrderPaymentTest, MissingClientOrKeyEndsTheHandOff) {
    // linked decides whether any shared link is set, installed is what canOpenURL checks, and an
    // empty logged string skips the log check.
    struct Case {
        std::string name;
        bool linked;
        bool installed;
        std::string key;
        nlohmann::json params;
        Manager::HandOff outcome;
        std::string logged;
    };
    // The log line the two bad-key cases must produce.
    const std::string kNoKey = "rsa_private read error : private key is NULL";
    const std::vector<Case> cases = {
        {"no client linked", false, false, privateKey_, kParams, Manager::HandOff::noClient, ""},
        {"client not installed", true, false, privateKey_, kParams, Manager::HandOff::noClient, ""},
        {"unreadable key", true, true, "not a key", kParams, Manager::HandOff::refused, kNoKey},
        {"no key", true, true, "", kParams, Manager::HandOff::refused, kNoKey},
        // A quote would end the value early and let the rest pass for pairs of its own.
        {"quote in the trade number",
         true,
         true,
         privateKey_,
         {{"out_trade_no", "T1\"&total_fee=\"0"}, {"total_fee", "100"}, {"notify_url", "N"}},
         Manager::HandOff::refused,
         "double quote"},
        {"quote in the address",
         true,
         true,
         privateKey_,
         {{"out_trade_no", "T1"}, {"total_fee", "0.01"}, {"notify_url", "N\""}},
         Manager::HandOff::refused,
         "double quote"},
    };
    // The alert queue and the HUD are reset for each case so that one case's alert or error cannot
    // pass another case's checks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::AlertView::resetQueue();
        ProgressHUD::resetForTesting();
        useKey(c.key);
        auto link = std::make_shared<RecordingLink>();
        link->installed = c.installed;
        // With linked false the recording link is never installed, so its empty opened list holds
        // trivially.
        PaymentClientLink::setShared(c.linked ? link : nullptr);
        auto caller = std::make_shared<Caller>();
        LogCapture log;

        EXPECT_EQ(shop()->payFromAlipayByDict(c.params, caller), c.outcome);
        settle();

        EXPECT_TRUE(link->opened.empty());
        const auto shown = hud();
        // A refused hand-off shows the error HUD and no alert; a missing client shows no HUD but
        // an alert with fixed title, message and tag, sent to the caller.
        if (c.outcome == Manager::HandOff::refused) {
            EXPECT_EQ(shown.kind, ProgressHUD::Kind::error);
            EXPECT_EQ(shown.text, "无法发起支付，请稍后再试");
        } else {
            EXPECT_EQ(shown.kind, ProgressHUD::Kind::hidden);
        }
        const auto alert = kit::AlertView::visibleAlert();
        if (c.outcome == Manager::HandOff::noClient) {
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title().value_or(""), "提示");
            EXPECT_EQ(alert->message().value_or(""), "您还没有安装支付宝快捷支付，请先安装。");
            EXPECT_EQ(alert->tag(), 123);
            EXPECT_EQ(alert->delegate(), caller);
        } else {
            EXPECT_FALSE(alert);
        }
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
}

// Only deposit with success counts as paid from balance, and only mobile with ready sends the
// buyer to the client; mixed pairs, a capitalised type, unrelated keys and a non-object all give
// unknown.
TEST_F(OrderPaymentTest, PayAnswerTellsBalanceFromPaymentClient) {
    struct Case {
        nlohmann::json reply;
        Manager::PayAnswer answer;
    };
    const std::vector<Case> cases = {
        {{{"paymentType", "deposit"}, {"paymentStatus", "success"}}, Manager::PayAnswer::paidFromBalance},
        {{{"paymentType", "mobile"}, {"paymentStatus", "ready"}, {"paymentParams", kParams}},
         Manager::PayAnswer::payInClient},
        // The pairs do not mix, and nothing else counts as paid.
        {{{"paymentType", "deposit"}, {"paymentStatus", "ready"}}, Manager::PayAnswer::unknown},
        {{{"paymentType", "mobile"}, {"paymentStatus", "success"}}, Manager::PayAnswer::unknown},
        {{{"paymentType", "Deposit"}, {"paymentStatus", "success"}}, Manager::PayAnswer::unknown},
        {{{"ResultStatus", 200}}, Manager::PayAnswer::unknown},
        {nlohmann::json::array(), Manager::PayAnswer::unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        EXPECT_EQ(Manager::readPayAnswer(c.reply), c.answer);
    }
}

// The store page opens only for an alert carrying the missing-client message and tag; any other
// alert returns false and opens nothing.
TEST_F(OrderPaymentTest, MissingClientAlertOpensTheClientsStorePage) {
    auto link = std::make_shared<RecordingLink>();
    PaymentClientLink::setShared(link);
    base::Settings::shared().setFlags(
        {{base::setting::kShopHost, server().url()},
         {base::setting::kPaymentClientStorePage, "https://store.example/pay"}});

    // Same title as the missing-client alert but a different message and no tag set, so it must
    // not trigger the store page.
    kit::AlertView other(std::string("提示"), std::string("别的"), {}, std::string("确定"));
    EXPECT_FALSE(Manager::openPaymentClientStorePage(other));
    EXPECT_TRUE(link->opened.empty());

    kit::AlertView missing(std::string("提示"), std::string(Manager::kPaymentClientMissingMessage), {},
                           std::string("确定"));
    missing.setTag(Manager::kPaymentClientMissingAlertTag);
    EXPECT_TRUE(Manager::openPaymentClientStorePage(missing));
    // The store page URL is taken from settings and opened exactly once through the shared link.
    EXPECT_EQ(link->opened, std::vector<std::string>{"https://store.example/pay"});
}

}  // namespace order_payment_test
