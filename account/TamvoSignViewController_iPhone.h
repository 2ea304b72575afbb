#pragma once
// A phone daily sign-in page that nothing in the program opens: a white page
// under the top bar "每日签到" with "返回", and a red "立即签到" button that
// signs in as the home page's 签到 does (the login asked for first, the
// spinner over this page, the reward pop-up).

#include <memory>

#include "kit/AlertView.h"
#include "kit/ViewController.h"
#include "services/TamvoDailySignIn.h"
#include "ui/TamvoNavgationView.h"

namespace kit {
class Button;
class Control;
}  // namespace kit

class TamvoSignViewController_iPhone : public kit::ViewController,
                                       public NavgationDelegate,
                                       public kit::AlertViewDelegate {
  public:
    static constexpr const char* kTitle = "每日签到";
    static constexpr const char* kSignTitle = "立即签到";

    const std::shared_ptr<TamvoNavgationView>& topBar() const { return topBar_; }
    kit::Button& signButton() const { return *signButton_; }

    void viewDidLoad() override;

    void signTapped(kit::Control& sender);
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;

    // NavgationDelegate
    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override {}

  private:
    std::shared_ptr<TamvoNavgationView> topBar_;
    std::shared_ptr<kit::Button> signButton_;
    TamvoDailySignIn dailySignIn_;
};
