// Start-up of both idioms, the push token, the badge, and the URLs that come
// back from the payment client and the sharing services.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <typeinfo>

#include "app/TamvoAppDelegate.h"
#include "app/TamvoAppDelegate_iPad.h"
#include "app/TamvoAppDelegate_iPhone.h"
#include "app/TamvoMainViewController_iPad.h"
#include "app/TamvoMainViewController_iPhone.h"
#include "app/TamvoPaymentResultCheck.h"
#include "app/TamvoShopProgram.h"
#include "base/FirstFrame.h"
#include "base/Settings.h"
#include "base/Text.h"
#include "crypto/RsaSignature.h"
#include "gfx/Bitmap.h"
#include "host/HeadlessHost.h"
#include "kit/ClassRegistry.h"
#include "kit/Renderer.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "services/PaymentClientLink.h"
#include "services/TamvoHomeManager.h"
#include "services/TamvoShopCartManager.h"
#include "support/ServicesTest.h"
#include "sys/Analytics.h"
#include "sys/Application.h"
#include "sys/PaymentClientStandIn.h"
#include "sys/SocialClient.h"
#include "ui/TamvoLaunchGuideVC.h"
#include "ui/TamvoLaunchGuide_iPad.h"

namespace app_delegate_test {

using namespace testing_support;

namespace {

// The shop action that receives the device token; the tests count requests to it to count uploads.
constexpr const char* kTokenAction = "remote_notification!save.action";
// The source id the payment client's URLs come with; an empty source takes the delegate's other
// URL entry.
constexpr const char* kPaymentSource = "com.tamvo.paymentclient";

// What the payment client answers with, through the application's scheme.
std::string resultURL(std::int64_t status, const std::string& memo, const std::string& result) {
    // The whole JSON body is percent-encoded and placed after the tamvopay path of the app's
    // scheme; status, memo and signed result sit under the "memo" key.
    const nlohmann::json body = {{"memo", {{"ResultStatus", status}, {"memo", memo}, {"result", result}}},
                                 {"requestType", "SafePay"}};
    return "vyrkApp://tamvopay/?" + base::text::percentEncode(body.dump());
}

std::string paidText(const std::string& tradeNumber, const std::string& fee = "0.01",
                     const std::string& success = "&success=\"true\"") {
    // Builds key="value" pairs joined by '&'; success defaults to "true", and passing "" leaves
    // the success pair out.
    return "partner=\"P\"&seller=\"S\"&out_trade_no=\"" + tradeNumber + "\"&total_fee=\"" + fee + "\"" +
           success;
}

// A result signed with the payment service's test key.
std::string signedResult(const std::string& text) {
    // Signed with the service's private test key, which pairs with the public key that
    // usePaymentSettings installs.
    const auto signature = crypto::sign(text, testing_support::testKey("payment-service-private.pem"));
    EXPECT_TRUE(signature);
    return text + "&sign_type=\"RSA\"&sign=\"" + signature.value_or("") + "\"";
}

}  // namespace

// dropPlatform resets the first-frame gate, the shared singletons, the payment link, the program,
// the delegate, the launch guides, the host and the class registry. It runs in SetUp, in TearDown
// and between cases, so no global state leaks from one launch into the next.
class AppDelegateTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        dropPlatform();
    }
    void TearDown() override {
        dropPlatform();
        ServicesTest::TearDown();
        TamvoShopProgram::closeLaunchGuides();
    }
    void dropPlatform() {
        base::first_frame::reset();
        sys::Application::shared().reset();
        sys::SocialClient::shared().reset();
        sys::Analytics::shared().reset();
        PaymentClientLink::setShared(nullptr);
        program_.reset();
        delegate_.reset();
        TamvoShopProgram::closeLaunchGuides();
        host_.reset();
        kit::ClassRegistry::shared().clear();
    }
    // Settings over the shop host of the fake server.
    void useSettings(base::Settings::Flags extra = {}) {
        // The shop host is appended after the extra flags and points at this test's fake server.
        extra.emplace_back(base::setting::kShopHost, server().url());
        base::Settings::shared().setFlags(std::move(extra));
    }
    void usePaymentSettings(base::Settings::Flags extra = {}) {
        extra.emplace_back(base::setting::kPartner, "P");
        extra.emplace_back(base::setting::kSeller, "S");
        extra.emplace_back(base::setting::kRsaPrivateKey, testing_support::testKey("merchant-private.pem"));
        extra.emplace_back(base::setting::kRsaPublicKey,
                           testing_support::testKey("payment-service-public.pem"));
        useSettings(std::move(extra));
    }
    // Starts the program as the entry does: the idiom from the settings.
    TamvoAppDelegate& launch(const sys::LaunchOptions& options = {}) {
        // The program only supplies the idiom read from the settings; the host and the delegate
        // class follow from it, and settle lets queued launch work finish before the delegate is
        // returned.
        program_ =
            std::make_unique<TamvoShopProgram>(TamvoCommandLine{}, tempDir() / "run" / "instance.sock");
        const auto idiom = program_->idiom();
        host_ = std::make_unique<host::HeadlessHost>(idiom);
        auto& application = sys::Application::shared();
        delegate_ = TamvoAppDelegate::create(TamvoAppDelegate::classNameForIdiom(idiom));
        application.setDelegate(delegate_);
        application.launch(options);
        host_->settle();
        return *delegate_;
    }
    // The shop hands an order to the payment client, which here only records it.
    void handOver(const std::string& tradeNumber, const std::string& fee = "0.01") {
        // The handler only counts, so the check shows that paying produced exactly one hand-off,
        // with no client replying.
        sys::Application::shared().setURLHandler("tamvopay", [this](const std::string& url) { handOffs_++; });
        const int before = handOffs_;
        TamvoShopCartManager::shopCartManager()->payFromAlipayByDict(
            {{"out_trade_no", tradeNumber}, {"total_fee", fee}, {"notify_url", "N"}}, {});
        ASSERT_EQ(handOffs_, before + 1);
    }
    bool waitForTokenUploads(std::size_t count) {
        return runUntil([&] { return shopRequests("GET", kTokenAction).size() >= count; });
    }
    // Every payment alert has the same title and a single button; pressing it clears the alert, so
    // the next case starts with none showing.
    void expectAlert(const std::string& message) {
        const auto alert = visibleAlert();
        ASSERT_TRUE(alert) << message;
        EXPECT_EQ(alert->title, "提示");
        EXPECT_EQ(alert->message, message);
        EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
        pressAlertButton(0);
    }

    std::unique_ptr<TamvoShopProgram> program_;
    std::unique_ptr<host::HeadlessHost> host_;
    std::shared_ptr<TamvoAppDelegate> delegate_;
    int handOffs_ = 0;
};

TEST_F(AppDelegateTest, EachIdiomStartsWithItsDelegateAndRootInAKeyWindow) {
    const struct {
        const char* idiomSetting;  // nullptr: the device does not tell
        bool tablet;
    } cases[] = {{nullptr, false}, {"phone", false}, {"tablet", true}, {"watch", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idiomSetting ? c.idiomSetting : "(none)");
        dropPlatform();
        useSettings(c.idiomSetting ? base::Settings::Flags{{"idiom", c.idiomSetting}}
                                   : base::Settings::Flags{});
        auto& delegate = launch();
        if (c.tablet) {
            EXPECT_TRUE(dynamic_cast<TamvoAppDelegate_iPad*>(&delegate));
            EXPECT_TRUE(std::dynamic_pointer_cast<TamvoMainViewController_iPad>(delegate.viewController()));
        } else {
            EXPECT_TRUE(dynamic_cast<TamvoAppDelegate_iPhone*>(&delegate));
            EXPECT_TRUE(std::dynamic_pointer_cast<TamvoMainViewController_iPhone>(delegate.viewController()));
        }
        ASSERT_TRUE(delegate.window());
        EXPECT_EQ(kit::ViewController::rootViewController(*delegate.window()), delegate.viewController());
        EXPECT_EQ(delegate.window()->frame(), kit::Screen::main().bounds());
        EXPECT_FALSE(delegate.window()->isHidden());
        EXPECT_EQ(sys::Application::shared().registeredNotificationTypes(), 7u);
        EXPECT_EQ(PaymentClientLink::shared() != nullptr, true);
    }
}

TEST_F(AppDelegateTest, TokenTextLosesBracketsAndBlanksOnly) {
    const struct {
        const char* description;
        const char* token;
    } cases[] = {{"<0a1b2c3d 4e5f6071>", "0a1b2c3d4e5f6071"},
                 {"<0a1b2c3d>", "0a1b2c3d"},
                 {"0a1b 2c3d", "0a1b2c3d"},
                 {"<>", ""}};
    for (const auto& c : cases) EXPECT_EQ(TamvoAppDelegate::cleanedDeviceToken(c.description), c.token);
}

TEST_F(AppDelegateTest, TokenIsSentCleanOnArrivalAndAgainOnEveryLoginButNeverLogged) {
    replyShopStatus("GET", kTokenAction, 200);
    useSettings();
    LogCapture log;
    auto& delegate = launch();
    ASSERT_TRUE(waitForTokenUploads(1));
    const std::string token = delegate.deviceTk();
    // The headless platform's token comes out as 64 lowercase hex characters.
    EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{64}"))) << token;
    auto uploads = shopRequests("GET", kTokenAction);
    EXPECT_EQ(uploads[0].queryValue("driverToKen"), token);
    EXPECT_EQ(uploads[0].queryValue("terminalType"), "ios");

    // Each userLogin posting sends the same token again, giving three uploads in all.
    base::NotificationCenter::defaultCenter().post("userLogin");
    base::NotificationCenter::defaultCenter().post("userLogin");
    ASSERT_TRUE(waitForTokenUploads(3));
    for (const auto& upload : shopRequests("GET", kTokenAction))
        EXPECT_EQ(upload.queryValue("driverToKen"), token);
    // The answer is logged, never the token.
    ASSERT_TRUE(runUntil([&] { return log.contains("device token upload answered 200"); }));
    EXPECT_FALSE(log.contains(token));
    // Even the token's first eight characters must not appear in the log.
    EXPECT_FALSE(log.contains(token.substr(0, 8)));
}

TEST_F(AppDelegateTest, AProgramHoldingItsFirstFrameMakesThePushTokenOnlyOnceThatFrameIsDrawn) {
    replyShopStatus("GET", kTokenAction, 200);
    useSettings();
    auto& application = sys::Application::shared();
    application.setApplicationIconBadgeNumber(2);
    // Holding must come before launch, so making the token waits for the first frame.
    base::first_frame::hold();
    auto& delegate = launch();
    // The launch is whole before the frame: registered, badge cleared, "userLogin" observed.
    EXPECT_EQ(application.registeredNotificationTypes(), 7u);
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    base::NotificationCenter::defaultCenter().post("userLogin");
    host_->settle();
    EXPECT_TRUE(delegate.deviceTk().empty());
    EXPECT_TRUE(shopRequests("GET", kTokenAction).empty());

    gfx::Bitmap frame(kit::Screen::main().bounds().size, kit::Screen::main().scale());
    // Drawing the screen once into a bitmap counts as the first frame and lets the token be made
    // and uploaded.
    kit::Renderer::drawScreen(frame.context());
    ASSERT_TRUE(waitForTokenUploads(1));
    EXPECT_TRUE(std::regex_match(delegate.deviceTk(), std::regex("[0-9a-f]{64}")));
    base::NotificationCenter::defaultCenter().post("userLogin");
    ASSERT_TRUE(waitForTokenUploads(2));
}

// A token upload whose connection closed unanswered goes again once the
// server answers anything: without it the device gets no pushes until her
// next login. The server keeps one record a token, so twice does no harm.
TEST_F(AppDelegateTest, ATokenUploadLeftUnansweredGoesAgainOnceTheServerAnswers) {
    // The first upload's connection is dropped unanswered. The later answer to the home request
    // then sends the token a second time, and the final count shows no third upload.
    server().dropConnection("GET", shopPath(kTokenAction));
    useSettings();
    launch();
    ASSERT_TRUE(waitForTokenUploads(1));
    replyShopStatus("GET", kTokenAction, 200);
    replyShop("GET", "mobie_manager!list.action", R"({"ResultStatus":200})");
    bool answered = false;
    TamvoHomeManager::shareManager()->getHomeFocusInfoFinish([&](const nlohmann::json&) { answered = true; },
                                                             [&](const net::Request*, const net::Error*) {});
    ASSERT_TRUE(runUntil([&] { return answered; }));
    ASSERT_TRUE(waitForTokenUploads(2)) << "the token was not sent again";
    host_->settle();
    EXPECT_EQ(shopRequests("GET", kTokenAction).size(), 2u);
}

TEST_F(AppDelegateTest, LoginBeforeAnyTokenSendsNothing) {
    replyShopStatus("GET", kTokenAction, 200);
    // With push notifications refused, launch brings no token, so the login that follows has
    // nothing to send.
    useSettings({{"PushNotificationsRefused", "1"}});
    auto& delegate = launch();
    base::NotificationCenter::defaultCenter().post("userLogin");
    EXPECT_TRUE(delegate.deviceTk().empty());

    // A token that arrives later goes out once, and once more at the next login:
    // two uploads in all, so the early login sent none.
    delegate.didRegisterForRemoteNotifications(sys::Application::shared(), {0xab, 0xcd, 0xef, 0x01, 0x23});
    EXPECT_EQ(delegate.deviceTk(), "abcdef0123");
    base::NotificationCenter::defaultCenter().post("userLogin");
    ASSERT_TRUE(waitForTokenUploads(2));
    // Turns the loop for 0.2 seconds on a condition that never holds, which gives any extra upload
    // time to appear.
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(shopRequests("GET", kTokenAction).size(), 2u);
}

TEST_F(AppDelegateTest, NotificationsAtLaunchAndWhileRunningLeaveTheBadgeAtZero) {
    useSettings();
    auto& application = sys::Application::shared();
    application.setApplicationIconBadgeNumber(4);
    // Launching with a remote notification in the options clears the badge from 4 to 0; one
    // delivered while running clears 3 to 0 without opening a window or presenting a screen.
    auto& delegate =
        launch({{sys::kLaunchRemoteNotificationKey, base::UserInfo{{"aps", std::string("{}")}}}});
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);

    const auto windows = kit::Window::windows();
    application.setApplicationIconBadgeNumber(3);
    application.deliverRemoteNotification({{"alert", "您的订单已发货"}});
    host_->settle();
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(kit::Window::windows(), windows);
    EXPECT_FALSE(delegate.viewController()->presentedViewController());
}

TEST_F(AppDelegateTest, SignedResultAnnouncesThePaymentOnceFromEitherEntry) {
    usePaymentSettings();
    launch();
    std::vector<std::string> paid;
    int expected = 0;
    // The empty source goes through the handleOpenURL entry and the payment client's id through
    // the openURL entry; each pass pays a new order, T100 and then T101.
    for (const char* source : {"", kPaymentSource}) {
        SCOPED_TRACE(*source ? "openURL entry" : "handleOpenURL entry");
        const std::string order = "T10" + std::to_string(expected);
        // The amount as the client writes it back may differ in its zeros.
        handOver(order, "0.010");
        paid.push_back(resultURL(9000, "", signedResult(paidText(order))));
        sys::Application::shared().deliverURL(paid.back(), source);
        ++expected;
        EXPECT_EQ(postCount("ReceiverAlipayNotifi"), expected);
        EXPECT_EQ(postCount("alipaysuccess"), expected);
        expectAlert("订购成功");
        EXPECT_FALSE(visibleAlert());
    }
    // The last success posting carries the delegate itself as its object.
    const auto success = std::find_if(posted().rbegin(), posted().rend(), [](const auto& notification) {
        return notification.name == "alipaysuccess";
    });
    ASSERT_NE(success, posted().rend());
    const auto* object = success->objectAs<std::shared_ptr<TamvoAppDelegate>>();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->get(), delegate_.get());

    // The same results again, through either entry, are told no more.
    for (const auto& url : paid) {
        for (const char* source : {"", kPaymentSource}) sys::Application::shared().deliverURL(url, source);
    }
    host_->settle();
    EXPECT_EQ(postCount("ReceiverAlipayNotifi"), expected);
    EXPECT_EQ(postCount("alipaysuccess"), expected);
    EXPECT_FALSE(visibleAlert());
}

TEST_F(AppDelegateTest, PaymentClientStandInPaysThroughTheApplication) {
    server().reply("POST", "/notify", FakeReply::text("success"));
    usePaymentSettings();
    launch();
    auto client = sys::PaymentClientStandIn::create(testing_support::testKey("payment-service-private.pem"),
                                                    "tamvopay");
    ASSERT_TRUE(client);
    client->install(sys::Application::shared());
    TamvoShopCartManager::shopCartManager()->payFromAlipayByDict(
        {{"out_trade_no", "T7"}, {"total_fee", "0.01"}, {"notify_url", server().url("/notify")}}, {});
    ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
    expectAlert("订购成功");
    EXPECT_EQ(postCount("alipaysuccess"), 1);
}

TEST_F(AppDelegateTest, ResultsThatAreNotAGoodPaymentOfThisOrderAnnounceNothing) {
    usePaymentSettings();
    launch();
    handOver("T100");
    std::string tampered = signedResult(paidText("T100"));
    // Changing the amount after signing must break the signature.
    tampered.replace(tampered.find("0.01"), 4, "0.02");
    const std::string signedOther = signedResult(paidText("T999"));
    const struct {
        const char* name;
        std::string url;
        const char* message;
    } cases[] = {
        {"tampered", resultURL(9000, "", tampered), "签名错误"},
        {"no sign_type marker", resultURL(9000, "", paidText("T100")), "签名错误"},
        {"no sign marker", resultURL(9000, "", paidText("T100") + "&sign_type=\"RSA\""), "签名错误"},
        {"sign marker unclosed", resultURL(9000, "", paidText("T100") + "&sign_type=\"RSA\"&sign=\"abc"),
         "签名错误"},
        {"empty result", resultURL(9000, "", ""), "签名错误"},
        {"another order", resultURL(9000, "", signedOther), TamvoPaymentResultCheck::kOtherOrderMessage},
        {"9000 in the low 32 bits",
         resultURL(9000 + (std::int64_t(1) << 32), "", signedResult(paidText("T100"))), "订单支付失败"},
        {"9000 in the low 32 bits, negative",
         resultURL(9000 - (std::int64_t(1) << 32), "", signedResult(paidText("T100"))), "订单支付失败"},
        {"signed without success", resultURL(9000, "", signedResult(paidText("T100", "0.01", ""))),
         "订单支付失败"},
        {"signed success false",
         resultURL(9000, "", signedResult(paidText("T100", "0.01", "&success=\"false\""))), "订单支付失败"},
        {"signed for another amount", resultURL(9000, "", signedResult(paidText("T100", "0.02"))),
         "订单支付失败"},
        {"signed with an amount that is no number",
         resultURL(9000, "", signedResult(paidText("T100", "0.01x"))), "订单支付失败"},
        {"cancelled", resultURL(6001, "用户中途取消", ""), "用户中途取消"},
        {"unreadable", "vyrkApp://tamvopay/?%7Bnot-json", "订单支付失败"},
    };
    int notices = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sys::Application::shared().deliverURL(c.url, kPaymentSource);
        EXPECT_EQ(postCount("ReceiverAlipayNotifi"), ++notices);
        expectAlert(c.message);
    }
    EXPECT_EQ(postCount("alipaysuccess"), 0);
}

TEST(PaymentAmountTest, AmountsMatchAsDecimalsAndNothingElseMatches) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"0.01", "0.01", true},  {"0.01", "0.010", true}, {"1", "1.00", true},  {"007.5", "7.50", true},
        {"0.01", "0.02", false}, {"0.01", "0.1", false},  {"10", "1", false},   {"", "", false},
        {"1e2", "100", false},   {"-1", "-1", false},     {".5", "0.5", false}, {"1.2.3", "1.2.3", false},
        {" 1", "1", false},      {"0x1", "1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TamvoPaymentResultCheck::sameAmount(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST_F(AppDelegateTest, SignedResultWithNoOrderHandedOverIsNotAnnounced) {
    usePaymentSettings();
    launch();
    // With no order handed over, a well-signed result is treated as belonging to another order.
    sys::Application::shared().deliverURL(resultURL(9000, "", signedResult(paidText("T100"))));
    expectAlert(TamvoPaymentResultCheck::kOtherOrderMessage);
    EXPECT_EQ(postCount("alipaysuccess"), 0);
}

TEST_F(AppDelegateTest, OtherURLsReachTheSharingClientUnchangedWithItsAnswer) {
    useSettings({{base::setting::kWeChatAppId, "wx0123456789abcdef"}});
    launch();
    auto& application = sys::Application::shared();
    const std::string weChat = "wx0123456789abcdef://oauth?code=Zq%2F1&state=share";
    // A URL on the sharing id's scheme is passed on unchanged and accepted; an unknown scheme is
    // refused and reaches no one, and neither one touches the payment notice.
    EXPECT_TRUE(application.deliverURL(weChat, "com.example.wechat"));
    EXPECT_FALSE(application.deliverURL("unknownscheme://anything"));
    EXPECT_EQ(sys::SocialClient::shared().handledURLs(), std::vector<std::string>{weChat});
    EXPECT_EQ(postCount("ReceiverAlipayNotifi"), 0);
    EXPECT_FALSE(visibleAlert());
}

TEST_F(AppDelegateTest, ServiceRegistrationLogsNeitherKeysNorTokens) {
    // Registration connects four sharing platforms and starts analytics. The log names platforms
    // and events but never the keys, the ids, or the access token carried in a returned URL.
    const std::string analyticsKey = "0123456789abcdef01234567", shareKey = "89abcdef0123456789abcdef";
    const std::string weChatId = "wx2233445566778899", qqId = "100424468";
    useSettings({{base::setting::kAnalyticsAppKey, analyticsKey},
                 {base::setting::kShareAppKey, shareKey},
                 {base::setting::kWeChatAppId, weChatId},
                 {base::setting::kQQAppId, qqId},
                 {base::setting::kBundleVersion, "3.1"}});
    LogCapture log;
    launch();
    auto& social = sys::SocialClient::shared();
    EXPECT_TRUE(social.isRegistered());
    EXPECT_TRUE(social.isLogEnabled());
    for (const char* platform : {"wechat", "qq", "qzone", "sinaweibo"})
        EXPECT_TRUE(social.isConnected(platform));
    EXPECT_TRUE(sys::Analytics::shared().isStarted());
    EXPECT_TRUE(sys::Application::shared().deliverURL(weChatId + "://oauth?access_token=tok-SECRET-77"));

    EXPECT_TRUE(log.contains("sharing: wechat connected"));
    EXPECT_TRUE(log.contains("sharing: took a URL back from wechat"));
    for (const auto& secret : {analyticsKey, shareKey, weChatId, qqId, std::string("tok-SECRET-77")})
        EXPECT_FALSE(log.contains(secret)) << secret;
}

}  // namespace app_delegate_test
