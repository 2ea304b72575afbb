/*
 * Drives the payment flow end to end. handOffURL builds the checkout's tamvopay URL, and
 * app().openURL passes it to the installed PaymentClientStandIn. The client posts a signed notice
 * to the order's notify_url on server_ and answers with a URL that the delegate records.
 * PaymentResult::fromURL then reads that answer. The fixture creates and installs a new client for
 * each test from the test private key and keeps the public key to check signatures. The
 * PaymentResult and order-string tests need no fixture.
 */
#include <cstdint>
#include <filesystem>

#include "SysTest.h"
#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "base/Text.h"
#include "crypto/RsaSignature.h"
#include "support/FakeHttpServer.h"
#include "sys/PaymentClientStandIn.h"
#include "sys/PaymentResult.h"

namespace payment_client_test {

namespace {

using sys::PaymentResult;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;

constexpr const char* kCallbackHost = "tamvopay";

// The URL the application hands the payment client, as the checkout makes it.
std::string handOffURL(const std::string& notifyUrl, const std::string& tradeNumber = "T20261214001") {
    // Fields are quoted key=value pairs joined by &. notify_url goes inside its quotes as given,
    // so any & it holds stays within that field.
    const std::string order = "partner=\"2088\"&seller=\"shop@example.com\"&out_trade_no=\"" + tradeNumber +
                              "\"&subject=\"付款\"&body=\"付款\"&total_fee=\"12.50\"&notify_url=\"" +
                              notifyUrl + "\"&sign=\"abc%2B%3D\"&sign_type=\"RSA\"";
    // fromAppUrlScheme names the scheme the answer comes back under.
    const base::json::Json handOff = {
        {"dataString", order}, {"fromAppUrlScheme", "vyrkApp"}, {"requestType", "SafePay"}};
    // The JSON text is percent-encoded into the query of the tamvopay URL.
    return std::string("tamvopay://pay/?") + base::text::percentEncode(handOff.dump());
}

class PaymentClientTest : public sys_test::SysTest {
  protected:
    void SetUp() override {
        SysTest::SetUp();
        // The assertion stops the test if no client was made. install attaches the client to
        // app(), so openURL on its scheme reaches it.
        client_ = sys::PaymentClientStandIn::create(testing_support::testKey("payment-service-private.pem"),
                                                    kCallbackHost);
        ASSERT_TRUE(client_);
        client_->install(app());
        publicKey_ = testing_support::testKey("payment-service-public.pem");
    }
    void TearDown() override {
        client_.reset();
        SysTest::TearDown();
    }

    // Opens the hand-off and waits for the answer at the application.
    std::optional<PaymentResult> pay(const std::string& url) {
        EXPECT_TRUE(app().openURL(url));
        // pay waits for the first URL the delegate records, so callers clear delegate().urls
        // between calls. A timeout gives nothing.
        if (!runUntil([&] { return !delegate().urls.empty(); })) return std::nullopt;
        EXPECT_EQ(delegate().urls.back().sourceApplication, sys::PaymentClientStandIn::kBundleId);
        return PaymentResult::fromURL(delegate().urls.back().url, kCallbackHost);
    }

    FakeHttpServer server_;
    std::shared_ptr<sys::PaymentClientStandIn> client_;
    std::string publicKey_;
};

TEST_F(PaymentClientTest, PaysNotifiesTheMerchantAndAnswersSigned) {
    server_.reply("POST", "/qelmart/api/payment!notify.action", FakeReply::text("success"));
    const auto result = pay(handOffURL(server_.url("/qelmart/api/payment!notify.action")));

    // Paying posts exactly one notice to the order's notify_url.
    ASSERT_EQ(server_.requestCount(), 1u);
    const auto notice = *server_.lastRequest();
    EXPECT_EQ(notice.formValue("out_trade_no"), "T20261214001");
    EXPECT_EQ(notice.formValue("total_fee"), "12.50");
    EXPECT_EQ(notice.formValue("trade_status"), "TRADE_SUCCESS");
    EXPECT_EQ(notice.formValue("sign_type"), "RSA");
    EXPECT_FALSE(notice.formValue("trade_no").empty());
    // The notice is signed over its fields sorted by key and joined as key=value with &, leaving
    // out sign and sign_type, as noticeSigningText does.
    const std::string signedText =
        "out_trade_no=T20261214001&total_fee=12.50&trade_no=" + notice.formValue("trade_no") +
        "&trade_status=TRADE_SUCCESS";
    EXPECT_TRUE(crypto::verify(signedText, notice.formValue("sign"), publicKey_));

    ASSERT_TRUE(result);
    // The answer uses the scheme from fromAppUrlScheme together with the callback host.
    EXPECT_EQ(delegate().urls.back().url.rfind("vyrkApp://tamvopay", 0), 0u);
    EXPECT_EQ(result->statusCode, PaymentResult::kSuccess);
    EXPECT_EQ(result->signatureType, "RSA");
    EXPECT_NE(result->resultText.find("out_trade_no=\"T20261214001\""), std::string::npos);
    EXPECT_EQ(result->resultText.find("sign="), std::string::npos);  // the merchant's signature stays out
    EXPECT_TRUE(crypto::verify(result->resultText, result->signature, publicKey_));
    // Appending any field makes verification fail, so the signature covers exactly resultText.
    EXPECT_FALSE(crypto::verify(result->resultText + "&x=\"1\"", result->signature, publicKey_));
}

TEST_F(PaymentClientTest, AnswersWithoutPayingWhenCancelledOrTheMerchantFails) {
    server_.reply("POST", "/notify", FakeReply::text("error", 500));
    struct Case {
        const char* name;
        bool cancel;
        int status;
        const char* memo;
        std::size_t notices;
    };
    // A cancel answers without notifying anyone. A merchant replying 500 is notified once, and the
    // payer gets a network error. Neither answer is signed.
    const Case cases[] = {
        {"cancelled", true, PaymentResult::kCancelled, "用户中途取消", 0},
        {"merchant error", false, PaymentResult::kNetworkError, "网络连接出错", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing both logs makes the notice count and pay's wait apply to this case alone.
        server_.clearLog();
        delegate().urls.clear();
        client_->setNextAnswer(c.cancel ? sys::PaymentClientStandIn::Answer::cancel
                                        : sys::PaymentClientStandIn::Answer::pay);
        const auto result = pay(handOffURL(server_.url("/notify")));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->statusCode, c.status);
        EXPECT_EQ(result->statusMessage, c.memo);
        EXPECT_TRUE(result->signature.empty());
        EXPECT_EQ(server_.requestCount(), c.notices);
    }
}

// The client takes the program's place while it holds the hand-off; its
// answer brings the program back with the URL between the two foreground steps.
TEST_F(PaymentClientTest, AHandOffBacksTheProgramAwayAndTheAnswerBringsItBack) {
    server_.reply("POST", "/notify", FakeReply::text("success"));
    // The observer captures this and is removed at the end. Its entry shows the notification posts
    // after didBecomeActive.
    base::NotificationCenter::defaultCenter().addObserver(
        this, sys::kDidBecomeActiveNotification,
        [this](const base::Notification&) { delegate().events.push_back("notification"); });
    ASSERT_TRUE(app().launch());
    struct Case {
        const char* name;
        sys::PaymentClientStandIn::Answer answer;
        std::string url;
        std::vector<std::string> events;
    };
    const std::vector<std::string> answered = {"willResignActive",    "didEnterBackground",
                                               "willEnterForeground", "URL",
                                               "didBecomeActive",     "notification"};
    // An unreadable hand-off still sends the program away and back, but with no URL between the
    // foreground steps.
    const Case cases[] = {
        {"paid", sys::PaymentClientStandIn::Answer::pay, handOffURL(server_.url("/notify")), answered},
        {"cancelled", sys::PaymentClientStandIn::Answer::cancel, handOffURL(server_.url("/notify")),
         answered},
        {"unreadable hand-off",
         sys::PaymentClientStandIn::Answer::pay,
         "tamvopay://pay/?%7Bbroken",
         {"willResignActive", "didEnterBackground", "willEnterForeground", "didBecomeActive",
          "notification"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate().events.clear();
        client_->setNextAnswer(c.answer);
        ASSERT_TRUE(app().openURL(c.url));
        // openURL returns before any event while the application is still active; the
        // backgrounding happens on a later turn.
        EXPECT_TRUE(delegate().events.empty());  // the hand-off's own turn ends first
        EXPECT_TRUE(app().isActive());
        ASSERT_TRUE(runUntil([&] { return delegate().events.size() == c.events.size(); }));
        // One more turn after the count is reached lets any extra queued event show up in the
        // comparison below.
        base::RunLoop::main().runOnce();
        EXPECT_EQ(delegate().events, c.events);
        EXPECT_TRUE(app().isActive());
    }
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(PaymentClientTest, OrderWithoutAFetchableNotifyAddressFails) {
    // A file address cannot be fetched, so no notice is sent and the answer is a failure.
    const auto result = pay(handOffURL("file:///etc/passwd"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->statusCode, PaymentResult::kFailure);
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(PaymentClientTest, MadeFromSettingsOnlyWithAKeyFile) {
    const std::string keyFlag = testing_support::testKeyPath("payment-service-private.pem").string();
    // A readable key file yields a client; a missing file yields null.
    const std::pair<std::string, bool> cases[] = {{keyFlag, true}, {"/nonexistent/key.pem", false}};
    for (const auto& [file, made] : cases) {
        const char* argv[] = {"tamvo", "--PaymentServicePrivateKeyFile", file.c_str()};
        base::Settings::shared().setFlags(base::Settings::parseFlags(3, argv));
        EXPECT_EQ(sys::PaymentClientStandIn::createFromSettings() != nullptr, made) << file;
    }
}

TEST(PaymentResultTest, ReadsOnlyItsOwnHostAndFallsBackToFailure) {
    const auto escaped = [](const std::string& json) { return base::text::percentEncode(json); };
    // fromURL gives nothing for another host or for an empty callback host.
    EXPECT_FALSE(PaymentResult::fromURL("vyrkApp://other/?%7B%7D", kCallbackHost));
    EXPECT_FALSE(PaymentResult::fromURL("vyrkApp://tamvopay/?x", ""));

    struct Case {
        std::string url;
        // The field is 64-bit so statuses are compared whole. 4294976296 is 2^32 + 9000 and
        // -4294958296 is -2^32 + 9000, and both stay as given. 2^64 - 1 does not fit, and 9000.0
        // is not an integer, so both give 4006.
        std::int64_t status;
        std::string message;
        std::string text;
        std::string signature;
    };
    // A bad escape, a JSON array or no query gives 4006 with the failure message. A signed result
    // has sign_type and sign cut out, and sign's value becomes the signature. An unsigned result
    // leaves both resultText and signature empty.
    const Case cases[] = {
        {"vyrkApp://tamvopay/?%ZZ", 4006, "订单支付失败", "", ""},
        {"vyrkApp://tamvopay/?" + escaped("[1]"), 4006, "订单支付失败", "", ""},
        {"vyrkApp://tamvopay", 4006, "订单支付失败", "", ""},
        {"vyrkApp://tamvopay/?" + escaped(R"({"memo":{"ResultStatus":4000,"memo":"系统繁忙"}})"), 4000,
         "系统繁忙", "", ""},
        {"vyrkApp://tamvopay/?" +
             escaped(
                 R"({"memo":{"ResultStatus":9000,"memo":"","result":"a=\"1\"&sign_type=\"RSA\"&sign=\"c2ln\""}})"),
         9000, "", "a=\"1\"", "c2ln"},
        {"vyrkApp://tamvopay/?" + escaped(R"({"memo":{"ResultStatus":9000,"memo":"","result":"a=\"1\""}})"),
         9000, "", "", ""},
        // Statuses that equal 9000 only in their low 32 bits, or lie beyond 64.
        {"vyrkApp://tamvopay/?" + escaped(R"({"memo":{"ResultStatus":4294976296,"memo":""}})"), 4294976296,
         "", "", ""},
        {"vyrkApp://tamvopay/?" + escaped(R"({"memo":{"ResultStatus":-4294958296,"memo":""}})"), -4294958296,
         "", "", ""},
        {"vyrkApp://tamvopay/?" + escaped(R"({"memo":{"ResultStatus":18446744073709551615,"memo":""}})"),
         4006, "", "", ""},
        {"vyrkApp://tamvopay/?" + escaped(R"({"memo":{"ResultStatus":9000.0,"memo":""}})"), 4006, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto result = PaymentResult::fromURL(c.url, kCallbackHost);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->statusCode, c.status);
        EXPECT_EQ(result->statusMessage, c.message);
        EXPECT_EQ(result->resultText, c.text);
        EXPECT_EQ(result->signature, c.signature);
    }
}

TEST(PaymentOrderStringTest, ParsesFieldsWithoutTheMerchantSignature) {
    // Splitting happens only on & outside quotes, so notify_url keeps its own & signs. The quotes
    // are stripped, the order is kept, and sign and sign_type are dropped.
    const auto fields =
        sys::parseOrderString(R"(a="1"&notify_url="http://h/n?x=1&y=2"&sign="s"&sign_type="RSA")");
    const std::vector<std::pair<std::string, std::string>> expected = {{"a", "1"},
                                                                       {"notify_url", "http://h/n?x=1&y=2"}};
    EXPECT_EQ(fields, expected);
    // noticeSigningText also drops sign and sign_type, but sorts the rest by key: z=1 and a=2
    // become a=2&z=1.
    EXPECT_EQ(sys::noticeSigningText({{"z", "1"}, {"sign", "q"}, {"a", "2"}, {"sign_type", "RSA"}}),
              "a=2&z=1");
}

}  // namespace

}  // namespace payment_client_test
