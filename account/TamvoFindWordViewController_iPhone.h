#pragma once
// The phone's password retrieval: its own top bar ("返回", "找回密码",
// "保存") over the three rows. Presented by the login screen; it closes
// once the new password is set.

#include "account/TamvoFindWordViewController.h"
#include "ui/TamvoNavgationView.h"

class TamvoFindWordViewController_iPhone : public TamvoFindWordViewController, public NavgationDelegate {
  public:
    static constexpr double kWidth = 320;
    static constexpr double kRowWidth = 258;
    static constexpr double kButtonLeft = 190;

    const std::shared_ptr<TamvoNavgationView>& topBar() const { return topBar_; }

    void viewDidLoad() override;

    // NavgationDelegate
    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override { TamvoFindWordViewController::navOkClick(); }

  protected:
    void passwordChanged() override;

  private:
    std::shared_ptr<TamvoNavgationView> topBar_;
};
