/*
 * Runs the process's single application object. Launch, background, foreground and terminate move
 * the launched_ and active_ flags and tell the delegate in a fixed order. URLs are routed by
 * lowercased scheme to registered handlers. Recorded schemes without a handler are logged and
 * kept, and web ones go to the outside launcher when one is set. Remote notification registration
 * draws a random device token after the first frame and reports it, or a failure, to the delegate.
 */
#include "sys/Application.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "base/FirstFrame.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/Settings.h"
#include "kit/AlertView.h"
#include "kit/Window.h"

namespace sys {

namespace {

// Schemes that leave for programs this system does not model (the dialler,
// the browser and its store pages): opening them is recorded, not refused.
constexpr std::array<std::string_view, 5> kRecordedSchemes = {"tel", "telprompt", "sms", "http", "https"};

bool isRecordedScheme(std::string_view scheme) {
    return std::find(kRecordedSchemes.begin(), kRecordedSchemes.end(), scheme) != kRecordedSchemes.end();
}

std::string lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::vector<std::uint8_t> freshDeviceToken() {
    std::vector<std::uint8_t> token(32);
    // After a failed random draw the token is emptied, which the registration callback reports as
    // a failure.
    if (RAND_bytes(token.data(), static_cast<int>(token.size())) != 1) token.clear();
    return token;
}

}  // namespace

std::string urlScheme(std::string_view url) {
    const auto colon = url.find(':');
    // No colon, or a colon at the start, means no scheme; an empty result matches no handler and
    // no recorded scheme.
    if (colon == std::string_view::npos || colon == 0) return {};
    const auto scheme = url.substr(0, colon);
    const bool valid = std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
    return valid && std::isalpha(static_cast<unsigned char>(scheme.front())) ? lowered(scheme)
                                                                             : std::string();
}

std::string deviceTokenDescription(const std::vector<std::uint8_t>& token) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "<";
    for (std::size_t i = 0; i < token.size(); ++i) {
        // A space goes after every four bytes: the bytes 12 ab 00 01 ff give <12ab0001 ff>.
        if (i > 0 && i % 4 == 0) text += ' ';
        text += kHex[token[i] >> 4];
        text += kHex[token[i] & 0x0F];
    }
    return text + ">";
}

Application& Application::shared() {
    static Application application;
    return application;
}

kit::Idiom Application::idiom() const {
    const auto value = lowered(base::Settings::shared().string("idiom"));
    // Case is ignored, and any other value means Phone.
    return value == "tablet" || value == "pad" || value == "1" ? kit::Idiom::Tablet : kit::Idiom::Phone;
}

void Application::setDelegate(std::shared_ptr<ApplicationDelegate> delegate) {
    delegate_ = std::move(delegate);
}

bool Application::launch(const LaunchOptions& options) {
    // Only the first launch notifies the delegate; later calls return true and do nothing.
    if (launched_) return true;
    launched_ = true;
    const bool answer = delegate_ ? delegate_->didFinishLaunching(*this, options) : true;
    // The application becomes active whatever the delegate answered; the answer is only passed
    // back.
    becomeActive();
    return answer;
}

void Application::enterBackground() {
    if (!active_) return;
    // The flag drops even without a delegate, so a later enterForeground is not ignored.
    active_ = false;
    if (!delegate_) return;
    delegate_->willResignActive(*this);
    delegate_->didEnterBackground(*this);
}

void Application::enterForeground() {
    if (active_ || !launched_) return;
    if (delegate_) delegate_->willEnterForeground(*this);
    becomeActive();
}

bool Application::returnWithURL(const std::string& url, const std::string& sourceApplication,
                                const std::any& annotation) {
    // When the app is already active or was never launched, the URL is delivered without any
    // lifecycle callbacks.
    if (active_ || !launched_) return deliverURL(url, sourceApplication, annotation);
    if (delegate_) delegate_->willEnterForeground(*this);
    // The URL is delivered between willEnterForeground and didBecomeActive, so the delegate
    // handles it before it sees the app active.
    const bool taken = deliverURL(url, sourceApplication, annotation);
    becomeActive();
    return taken;
}

void Application::becomeActive() {
    active_ = true;
    if (delegate_) delegate_->didBecomeActive(*this);
    base::NotificationCenter::defaultCenter().post(kDidBecomeActiveNotification);
}

void Application::terminate() {
    if (!launched_) return;
    // willResignActive is sent only if the app was active, and both flags are cleared before
    // willTerminate, so a later launch() runs again.
    if (active_ && delegate_) delegate_->willResignActive(*this);
    active_ = false;
    launched_ = false;
    if (delegate_) delegate_->willTerminate(*this);
}

std::vector<std::shared_ptr<kit::Window>> Application::windows() const {
    return kit::Window::windows();
}

std::shared_ptr<kit::Window> Application::keyWindow() const {
    return kit::Window::keyWindow();
}

void Application::setURLHandler(std::string_view scheme, URLHandler handler) {
    // Keys are lowercased, as urlScheme() lowers a URL's scheme, so case never matters; a second
    // handler for a scheme replaces the first.
    handlers_[lowered(scheme)] = std::move(handler);
}

void Application::removeURLHandler(std::string_view scheme) {
    handlers_.erase(lowered(scheme));
}

const Application::URLHandler* Application::handlerFor(const std::string& url) const {
    const auto found = handlers_.find(urlScheme(url));
    return found == handlers_.end() ? nullptr : &found->second;
}

bool Application::hasURLHandler(std::string_view scheme) const {
    return handlers_.count(lowered(scheme)) > 0;
}

bool Application::canOpenURL(const std::string& url) const {
    return handlerFor(url) != nullptr || isRecordedScheme(urlScheme(url));
}

bool Application::openURL(const std::string& url) {
    // A registered handler wins even for a recorded scheme such as http.
    if (const auto* handler = handlerFor(url)) {
        // Copied: the handler may replace itself while it runs.
        const URLHandler run = *handler;
        run(url);
        return true;
    }
    const auto scheme = urlScheme(url);
    if (!isRecordedScheme(scheme)) {
        base::log("no program opens URLs of scheme \"{}\"", scheme);
        return false;
    }
    recorded_.push_back(url);
    base::log("open URL {}", url);
    // Only web schemes go to the outside launcher; tel, telprompt and sms URLs are just recorded.
    if ((scheme == "http" || scheme == "https") && outsideLauncher_) openOutside(url);
    return true;
}

void Application::openOutside(const std::string& url) {
    // The URL is captured by value for the callback, which may run after this call returns; on
    // failure it logs and shows an alert that includes the URL.
    outsideLauncher_(url, [url](bool opened) {
        if (opened) return;
        base::log("no browser opened {}", url);
        std::make_shared<kit::AlertView>(std::string(kOutsideFailureTitle),
                                         std::string(kOutsideFailureMessage) + "\n" + url,
                                         std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"))
            ->show();
    });
}

void Application::registerForRemoteNotifications(unsigned types) {
    notificationTypes_ = types;
    // The refusal setting is read now, not when the deferred callback runs.
    const bool refused = base::Settings::shared().boolValue("PushNotificationsRefused");
    // The token (the random source's first use) is made once the first frame is up.
    base::first_frame::after([this, refused] {
        // The token is drawn once and reused by later registrations; a refused registration never
        // draws one.
        if (!refused && deviceToken_.empty()) deviceToken_ = freshDeviceToken();
        if (!delegate_) return;
        if (refused || deviceToken_.empty()) {
            delegate_->didFailToRegisterForRemoteNotifications(*this, "remote notifications are not allowed");
        } else {
            delegate_->didRegisterForRemoteNotifications(*this, deviceToken_);
        }
    });
}

void Application::deliverRemoteNotification(const NotificationPayload& payload) {
    if (delegate_) delegate_->didReceiveRemoteNotification(*this, payload);
}

bool Application::deliverURL(const std::string& url, const std::string& sourceApplication,
                             const std::any& annotation) {
    if (!delegate_) return false;
    // An empty source application selects handleOpenURL; otherwise openURL also receives the
    // source and the annotation.
    if (sourceApplication.empty()) return delegate_->handleOpenURL(*this, url);
    return delegate_->openURL(*this, url, sourceApplication, annotation);
}

void Application::reset() {
    delegate_.reset();
    handlers_.clear();
    outsideLauncher_ = nullptr;
    recorded_.clear();
    deviceToken_.clear();
    badge_ = 0;
    notificationTypes_ = 0;
    active_ = false;
    launched_ = false;
}

}  // namespace sys
