#pragma once
// The application object: the idiom the program runs as, the delegate's life
// cycle, the icon badge, push registration, and the URLs that go out to other
// programs and come back from them. Main thread only.
//
// Opening a URL goes to the handler registered for its scheme (the payment
// client's stand-in, the dialler, ...). Pages that would leave for another
// program without a handler here (tel:, store pages) are recorded and logged,
// so the sample setup and the tests can see them. Outside addresses (http,
// https) also go to the outside launcher when the program has one (the
// window program: the desktop's browser); when it cannot open one, a
// message says so and shows the address.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/Screen.h"

namespace kit {
class Window;
}

namespace sys {

class Application;

using LaunchOptions = std::map<std::string, std::any>;
// Launch option key whose value (a UserInfo map) is the remote notification
// that started the program.
inline constexpr char kLaunchRemoteNotificationKey[] = "remoteNotification";

using NotificationPayload = std::map<std::string, std::string>;

class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application&, const LaunchOptions&) { return true; }
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willEnterForeground(Application&) {}
    virtual void didBecomeActive(Application&) {}
    virtual void willTerminate(Application&) {}

    virtual void didRegisterForRemoteNotifications(Application&, const std::vector<std::uint8_t>& /*token*/) {
    }
    virtual void didFailToRegisterForRemoteNotifications(Application&, const std::string& /*reason*/) {}
    virtual void didReceiveRemoteNotification(Application&, const NotificationPayload&) {}

    // The two entries by which URLs come back from other programs.
    virtual bool handleOpenURL(Application&, const std::string& /*url*/) { return false; }
    virtual bool openURL(Application&, const std::string& /*url*/, const std::string& /*sourceApplication*/,
                         const std::any& /*annotation*/) {
        return false;
    }
};

// Remote notification types, as a bit mask.
enum RemoteNotificationType : unsigned { kBadge = 1, kSound = 2, kAlert = 4 };

// "<0a1b2c3d 4e5f...>": the text form a device token is handed over in,
// groups of four bytes in lower-case hex.
std::string deviceTokenDescription(const std::vector<std::uint8_t>& token);

// Posted on the default centre each time the program becomes active (the
// launch, and every return from the background), after the delegate heard it.
inline constexpr char kDidBecomeActiveNotification[] = "UIApplicationDidBecomeActiveNotification";

class Application {
  public:
    using URLHandler = std::function<void(const std::string& url)>;
    // Hands an outside address to a browser and tells `done` (later, on the
    // main queue) whether one took it.
    using OutsideLauncher =
        std::function<void(const std::string& url, std::function<void(bool opened)> done)>;
    static constexpr const char* kOutsideFailureTitle = "提示";
    static constexpr const char* kOutsideFailureMessage = "未能打开浏览器，请在浏览器中访问：";

    static Application& shared();

    // Idiom from the "idiom" setting (or --idiom): "tablet", "pad" or "1" make
    // a tablet, anything else or nothing a phone.
    kit::Idiom idiom() const;

    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate);
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }

    // Life cycle, driven by the host (or a test).
    bool launch(const LaunchOptions& options = {});
    void enterBackground();
    void enterForeground();
    // The program comes back because another program answers by URL: the
    // delegate hears will-enter-foreground, then the URL (as deliverURL), then
    // did-become-active. An active or unlaunched program only takes the URL.
    bool returnWithURL(const std::string& url, const std::string& sourceApplication = {},
                       const std::any& annotation = {});
    void terminate();
    bool isActive() const { return active_; }

    std::vector<std::shared_ptr<kit::Window>> windows() const;
    std::shared_ptr<kit::Window> keyWindow() const;

    // Out-going URLs. A scheme is matched without case.
    void setURLHandler(std::string_view scheme, URLHandler handler);
    void removeURLHandler(std::string_view scheme);
    bool canOpenURL(const std::string& url) const;
    // Whether a program here takes URLs of `scheme` (a dialler for "tel"),
    // rather than their only being recorded.
    bool hasURLHandler(std::string_view scheme) const;
    // False when nothing on this system opens the URL.
    bool openURL(const std::string& url);
    // URLs handed to other programs that are not modelled here (dialler, store).
    const std::vector<std::string>& recordedURLs() const { return recorded_; }
    // None at first: outside addresses are then only recorded (a headless run).
    void setOutsideLauncher(OutsideLauncher launcher) { outsideLauncher_ = std::move(launcher); }

    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int number) { badge_ = number < 0 ? 0 : number; }

    // Push: the token (or a refusal) reaches the delegate later on the main
    // queue, after the first frame when the program holds that back
    // (base/FirstFrame.h). The "PushNotificationsRefused" setting makes
    // registration fail.
    void registerForRemoteNotifications(unsigned types);
    unsigned registeredNotificationTypes() const { return notificationTypes_; }
    // The host hands a remote notification in.
    void deliverRemoteNotification(const NotificationPayload& payload);

    // The host (or a stand-in) hands a call-back URL in: without a source
    // application it arrives through handleOpenURL, with one through
    // openURL:sourceApplication:annotation:. Returns the delegate's answer.
    bool deliverURL(const std::string& url, const std::string& sourceApplication = {},
                    const std::any& annotation = {});

    // Back to a fresh object (tests).
    void reset();

  private:
    Application() = default;
    const URLHandler* handlerFor(const std::string& url) const;
    void becomeActive();
    void openOutside(const std::string& url);

    std::shared_ptr<ApplicationDelegate> delegate_;
    std::map<std::string, URLHandler> handlers_;
    OutsideLauncher outsideLauncher_;
    std::vector<std::string> recorded_;
    std::vector<std::uint8_t> deviceToken_;
    int badge_ = 0;
    unsigned notificationTypes_ = 0;
    bool active_ = false;
    bool launched_ = false;
};

// The scheme of a URL in lower case ("tel" of "tel:4001"); empty when none.
std::string urlScheme(std::string_view url);

}  // namespace sys
