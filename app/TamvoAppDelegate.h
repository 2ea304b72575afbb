#pragma once
// What the phone and tablet delegates share: the service registration, the
// push token and its upload, the badge, the sweep of a member's input at
// the end of their time, and the two entries by which URLs
// come back from other programs (the payment client's result first, then
// the sharing client). Never used by itself: the phone or tablet delegate
// builds the window and its root.

#include <memory>
#include <string>
#include <vector>

#include "app/TamvoPaymentResultCheck.h"
#include "sys/Application.h"

namespace base {
struct Notification;
}
namespace kit {
class ViewController;
class Window;
}  // namespace kit

class TamvoMemberInputSweep;
class TamvoPaymentClientLink;

class TamvoAppDelegate : public sys::ApplicationDelegate,
                         public std::enable_shared_from_this<TamvoAppDelegate> {
  public:
    static constexpr const char* kPhoneClassName = "TamvoAppDelegate_iPhone";
    static constexpr const char* kTabletClassName = "TamvoAppDelegate_iPad";
    // The type bits registered for: badge, sound and alert.
    static constexpr unsigned kNotificationTypes = sys::kBadge | sys::kSound | sys::kAlert;

    // The class the entry starts for an idiom: the tablet's on a tablet, the
    // phone's on everything else.
    static const char* classNameForIdiom(kit::Idiom idiom);
    // A new delegate of that class; nullptr for another name.
    static std::shared_ptr<TamvoAppDelegate> create(const std::string& className);

    ~TamvoAppDelegate() override;

    const std::shared_ptr<kit::Window>& window() const { return window_; }
    const std::string& deviceTk() const { return deviceTk_; }
    virtual std::shared_ptr<kit::ViewController> viewController() const = 0;

    // The base launch; the phone and tablet launches run it first.
    bool didFinishLaunching(sys::Application& application, const sys::LaunchOptions& options) override;
    void initUMTools();

    void didRegisterForRemoteNotifications(sys::Application& application,
                                           const std::vector<std::uint8_t>& token) override;
    void sendToken();
    void updataLogin(const base::Notification& notification);
    void didReceiveRemoteNotification(sys::Application& application,
                                      const sys::NotificationPayload&) override;
    void addPushNotification();

    bool handleOpenURL(sys::Application& application, const std::string& url) override;
    bool openURL(sys::Application& application, const std::string& url, const std::string& sourceApplication,
                 const std::any& annotation) override;
    // The payment-result check; whatever it finds, the URL then goes to the
    // sharing client.
    void parseURL(const std::string& url, sys::Application& application);

    // The token as the device hands it over ("<0a1b2c3d 4e5f...>") with the
    // brackets and blanks taken out.
    static std::string cleanedDeviceToken(const std::string& description);

  protected:
    TamvoAppDelegate() = default;
    // A full-screen window whose root is the registered class `rootClassName`,
    // made key and visible.
    std::shared_ptr<kit::ViewController> showRootInWindow(const char* rootClassName);

  private:
    bool handleCallbackURL(const std::string& url, sys::Application& application);

    std::shared_ptr<kit::Window> window_;
    std::string deviceTk_;
    std::shared_ptr<TamvoPaymentClientLink> paymentLink_;
    TamvoPaymentResultCheck paymentCheck_;
    // Takes a member's input off every screen once that member's time ends.
    std::unique_ptr<TamvoMemberInputSweep> memberInputSweep_;
};
