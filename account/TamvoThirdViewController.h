#pragma once
// The phone's choice after an outside login the shop did not know: bind the
// outside account to an existing shop account, or register a new one bound
// to it. Pushed onto the login screen's navigation.

#include <memory>

#include "kit/ViewController.h"
#include "sys/SocialClient.h"
#include "ui/TamvoNavgationView.h"

namespace kit {
class Button;
}

class TamvoThirdViewController : public kit::ViewController, public NavgationDelegate {
  public:
    static constexpr const char* kTitle = "第三方登录";

    void setUseId(sys::OutsideAccount account) { useId_ = std::move(account); }
    const sys::OutsideAccount& useId() const { return useId_; }
    kit::Button& bindButton() const { return *bindButton_; }
    kit::Button& registButton() const { return *registButton_; }
    const std::shared_ptr<TamvoNavgationView>& topBar() const { return topBar_; }

    void viewDidLoad() override;
    void loadFunctionView();

    // NavgationDelegate
    void navBackClick(kit::Button& sender) override;
    void firstClick();
    void secondClick();

  private:
    sys::OutsideAccount useId_;
    std::shared_ptr<TamvoNavgationView> topBar_;
    std::shared_ptr<kit::Button> bindButton_;
    std::shared_ptr<kit::Button> registButton_;
};
