/*
 * Holds the launch steps both delegates share: the payment link, analytics and sharing keys, the
 * member input sweep, the login observer and push registration. The push token comes back through
 * didRegisterForRemoteNotifications. It is stripped and uploaded, then uploaded again on each
 * login notification and after a failed upload once the server next answers. URLs from other
 * programs go first through parseURL's payment check, which may post notes and a prompt, then to
 * the sharing client. Subclasses call the base didFinishLaunching first, then build their window
 * with showRootInWindow.
 */
#include "app/TamvoAppDelegate.h"

#include <algorithm>

#include "app/TamvoAppDelegate_iPad.h"
#include "app/TamvoAppDelegate_iPhone.h"
#include "app/TamvoAppScreens.h"
#include "app/TamvoPaymentClientLink.h"
#include "app/TamvoPaymentResultCheck.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "kit/AlertView.h"
#include "kit/ClassRegistry.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "net/Error.h"
#include "net/Params.h"
#include "services/TamvoHomeManager.h"
#include "services/TamvoMemberInputSweep.h"
#include "services/TamvoServerBack.h"
#include "sys/Analytics.h"
#include "sys/SocialClient.h"

namespace {

constexpr const char* kUserLogin = "userLogin";
constexpr const char* kReceiverAlipayNotifi = "ReceiverAlipayNotifi";
constexpr const char* kAlipaySuccess = "alipaysuccess";
constexpr const char* kPromptTitle = "提示";
constexpr const char* kOkButton = "确定";

// URL schemes the sharing services come back through.
constexpr const char* kQQSchemePrefix = "qq";
constexpr const char* kWeiboScheme = "tamvoweibo";

void showPrompt(const std::string& message) {
    // No delegate and a single OK button, so dismissing it triggers nothing here.
    auto alert = std::make_shared<kit::AlertView>(
        std::string(kPromptTitle), message, std::weak_ptr<kit::AlertViewDelegate>(), std::string(kOkButton));
    alert->show();
}

}  // namespace

const char* TamvoAppDelegate::classNameForIdiom(kit::Idiom idiom) {
    // Every idiom other than Tablet gets the phone class.
    return idiom == kit::Idiom::Tablet ? kTabletClassName : kPhoneClassName;
}

std::shared_ptr<TamvoAppDelegate> TamvoAppDelegate::create(const std::string& className) {
    if (className == kPhoneClassName) return std::make_shared<TamvoAppDelegate_iPhone>();
    if (className == kTabletClassName) return std::make_shared<TamvoAppDelegate_iPad>();
    return nullptr;
}

TamvoAppDelegate::~TamvoAppDelegate() {
    // Drops the login observer and any token retry queued under this pointer, so neither can reach
    // a destroyed delegate.
    base::NotificationCenter::defaultCenter().removeObserver(this);
    TamvoServerBack::forget(this);
}

bool TamvoAppDelegate::didFinishLaunching(sys::Application& application, const sys::LaunchOptions& options) {
    // Orders reach the payment client through the application object.
    paymentLink_ = std::make_shared<TamvoPaymentClientLink>(application);
    // Published as the shared link so payment code elsewhere reaches the application through it.
    PaymentClientLink::setShared(paymentLink_);

    initUMTools();
    memberInputSweep_ = std::make_unique<TamvoMemberInputSweep>();

    // Captured weakly so the notification center never keeps the delegate alive; notes that arrive
    // after it is gone are ignored.
    std::weak_ptr<TamvoAppDelegate> weak = weak_from_this();
    base::NotificationCenter::defaultCenter().addObserver(this, kUserLogin,
                                                          [weak](const base::Notification& note) {
                                                              if (auto self = weak.lock())
                                                                  self->updataLogin(note);
                                                          });

    application.registerForRemoteNotifications(kNotificationTypes);
    application.setApplicationIconBadgeNumber(0);
    // A launch from a push clears the badge like a push received while running.
    if (options.count(sys::kLaunchRemoteNotificationKey) > 0) addPushNotification();
    return true;
}

void TamvoAppDelegate::initUMTools() {
    auto& settings = base::Settings::shared();
    auto& analytics = sys::Analytics::shared();
    analytics.setAppVersion(settings.string(base::setting::kBundleVersion));
    analytics.start(settings.string(base::setting::kAnalyticsAppKey));

    auto& social = sys::SocialClient::shared();
    social.setLogEnabled(true);
    const std::string shareKey = settings.string(base::setting::kShareAppKey);
    social.setAppKey(shareKey);
    const std::string weChatId = settings.string(base::setting::kWeChatAppId);
    // An empty id leaves that platform unconnected.
    if (!weChatId.empty()) social.connectPlatform("wechat", weChatId);
    const std::string qqId = settings.string(base::setting::kQQAppId);
    if (!qqId.empty()) {
        // QQ and its Qzone both get the id with the "qq" prefix: an id of 123 gives "qq123".
        social.connectPlatform("qzone", kQQSchemePrefix + qqId);
        social.connectPlatform("qq", kQQSchemePrefix + qqId);
    }
    social.connectPlatform("sinaweibo", kWeiboScheme);
    social.setAppKey(shareKey);
}

void TamvoAppDelegate::didRegisterForRemoteNotifications(sys::Application&,
                                                         const std::vector<std::uint8_t>& token) {
    deviceTk_ = cleanedDeviceToken(sys::deviceTokenDescription(token));
    sendToken();
}

std::string TamvoAppDelegate::cleanedDeviceToken(const std::string& description) {
    std::string token = description;
    // Removes every bracket and blank, wherever it sits: "<ab cd>" gives "abcd".
    std::erase_if(token, [](char c) { return c == '<' || c == '>' || c == ' '; });
    return token;
}

void TamvoAppDelegate::sendToken() {
    // Before the device hands over a token, a login note uploads nothing; the upload then waits
    // for didRegisterForRemoteNotifications.
    if (deviceTk_.empty()) return;
    net::Params params;
    params.add("driverToKen", deviceTk_).add("terminalType", "ios");
    // Neither block logs the token: only the answer's status or the failure.
    TamvoHomeManager::shareManager()->submitDeviceToken(
        params,
        [](const nlohmann::json& reply) {
            base::log("device token upload answered {}", base::json::intValue(reply, "ResultStatus"));
        },
        [owner = this, weak = weak_from_this()](const net::Request*, const net::Error* error) {
            base::log("Got Error {}", error ? error->localizedDescription : std::string("(none)"));
            // Without it the device gets no pushes until her next login: a
            // token the server did not answer for goes again once it answers
            // anything (it keeps one record a token, so twice does no harm).
            if (!error) return;
            TamvoServerBack::atNextAnswer(owner, [weak] {
                if (auto self = weak.lock()) self->sendToken();
            });
        });
}

void TamvoAppDelegate::updataLogin(const base::Notification& notification) {
    // Any other notification name is ignored.
    if (notification.name == kUserLogin) sendToken();
}

void TamvoAppDelegate::didReceiveRemoteNotification(sys::Application& application,
                                                    const sys::NotificationPayload&) {
    application.setApplicationIconBadgeNumber(0);
}

void TamvoAppDelegate::addPushNotification() {
    sys::Application::shared().setApplicationIconBadgeNumber(0);
}

bool TamvoAppDelegate::handleOpenURL(sys::Application& application, const std::string& url) {
    return handleCallbackURL(url, application);
}

bool TamvoAppDelegate::openURL(sys::Application& application, const std::string& url, const std::string&,
                               const std::any&) {
    return handleCallbackURL(url, application);
}

bool TamvoAppDelegate::handleCallbackURL(const std::string& url, sys::Application& application) {
    parseURL(url, application);
    return sys::SocialClient::shared().handleOpenURL(url);
}

void TamvoAppDelegate::parseURL(const std::string& url, sys::Application&) {
    auto& settings = base::Settings::shared();
    TamvoPaymentResultCheck::HandedOver order;
    // Without a payment link the check compares against an empty order.
    if (paymentLink_) order = {paymentLink_->lastTradeNumber(), paymentLink_->lastTotalFee()};
    const auto outcome = paymentCheck_.check(url, settings.string(base::setting::kPaymentClientScheme),
                                             settings.string(base::setting::kRsaPublicKey), order);
    // These two verdicts post nothing and show no prompt, but the URL still goes on to the sharing
    // client.
    if (outcome.verdict == TamvoPaymentResultCheck::Verdict::notAPaymentResult ||
        outcome.verdict == TamvoPaymentResultCheck::Verdict::repeated)
        return;

    // For every other verdict result is dereferenced, so the check must fill it for them.
    base::NotificationCenter::defaultCenter().post(kReceiverAlipayNotifi, {}, {{"result", *outcome.result}});
    showPrompt(outcome.message);
    // Only a paid verdict posts the success note, with this delegate as sender; other verdicts get
    // only the result note and the prompt.
    if (outcome.verdict == TamvoPaymentResultCheck::Verdict::paid) {
        base::NotificationCenter::defaultCenter().post(kAlipaySuccess, shared_from_this());
    }
}

std::shared_ptr<kit::ViewController> TamvoAppDelegate::showRootInWindow(const char* rootClassName) {
    // Registration comes first so rootClassName can be resolved.
    registerAppScreens();
    window_ = std::make_shared<kit::Window>(kit::Screen::main().bounds());
    auto root = kit::ClassRegistry::shared().create(rootClassName);
    if (root) {
        kit::ViewController::setRootViewController(*window_, root);
    } else {
        // With no registered root the window is still shown, empty, and null is returned.
        base::log("no root screen is registered as {}", rootClassName);
    }
    window_->makeKeyAndVisible();
    return root;
}
