#pragma once
// A phone daily sign-in page that nothing opens: a white page under the top
// bar "每日签到" with "返回", and a red "立即签到" button without an action
// (the sign-in itself runs from the home page through the pop-up).

#include <memory>

#include "kit/ViewController.h"
#include "ui/TamvoNavgationView.h"

namespace kit {
class Button;
}

class TamvoSignViewController_iPhone : public kit::ViewController, public NavgationDelegate {
  public:
    static constexpr const char* kTitle = "每日签到";
    static constexpr const char* kSignTitle = "立即签到";

    const std::shared_ptr<TamvoNavgationView>& topBar() const { return topBar_; }
    kit::Button& signButton() const { return *signButton_; }

    void viewDidLoad() override;

    // NavgationDelegate
    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override {}

  private:
    std::shared_ptr<TamvoNavgationView> topBar_;
    std::shared_ptr<kit::Button> signButton_;
};
