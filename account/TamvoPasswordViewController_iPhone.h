#pragma once
// The phone's change-password screen: its own top bar ("取消", "修改密码",
// "保存") over the three rows; pushed by the settings, it pops itself.

#include "account/TamvoPasswordViewController.h"
#include "ui/TamvoNavgationView.h"

class TamvoPasswordViewController_iPhone : public TamvoPasswordViewController, public NavgationDelegate {
  public:
    static constexpr double kWidth = 320;
    static constexpr double kRowInset = 10;

    const std::shared_ptr<TamvoNavgationView>& topBar() const { return topBar_; }

    void viewDidLoad() override;

    // NavgationDelegate
    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override { save(); }

  protected:
    void close() override;

  private:
    std::shared_ptr<TamvoNavgationView> topBar_;
};
