#pragma once
// The screens that both roots present over everything on request of other
// screens: the login screen ("pushToLogin"), the order settlement
// ("saveOrderView") and the sign-in stand-in. Each goes over whatever is
// presented already, so a login asked for from the settlement screen shows.

#include <functional>
#include <memory>
#include <string>

#include "kit/Screen.h"

namespace base {
struct Notification;
}
namespace kit {
class ViewController;
class NavigationController;
}  // namespace kit

class TamvoRootModals {
  public:
    explicit TamvoRootModals(kit::Idiom idiom) : idiom_(idiom) {}

    // A new login screen in a navigation controller with a hidden bar; none
    // while the one presented before is still up (or on its way).
    void presentLogin(kit::ViewController& root);
    bool isLoginShown() const;
    // The settlement of the notification's lines; nothing without lines, and
    // nothing while the settlement presented before is still up (a double tap on 结算).
    void presentOrder(kit::ViewController& root, const base::Notification& notification);
    bool isOrderShown() const;
    // Presents `screen`, animated, above the topmost presented screen that
    // is not on its way out.
    static void presentOnTop(kit::ViewController& root, const std::shared_ptr<kit::ViewController>& screen,
                             std::function<void()> completion = {});

  private:
    kit::Idiom idiom_;
    std::weak_ptr<kit::NavigationController> login_;
    // Set while the login's presentation waits for another one to end.
    std::shared_ptr<bool> loginPending_;
    std::weak_ptr<kit::ViewController> order_;
    std::shared_ptr<bool> orderPending_;
};
