#pragma once
// The phone's registration screen: its own top bar ("返回", "免费注册",
// "完成") over a scroll view holding the form; the region picker rises along
// the bottom and the form then ends above it. Pushed by the login screen,
// it pops itself.

#include "account/TamvoRegistViewController.h"
#include "ui/TamvoNavgationView.h"

class TamvoRegistViewController_iPhone : public TamvoRegistViewController, public NavgationDelegate {
  public:
    static constexpr double kWidth = 320;
    static constexpr double kRowWidth = 258;
    static constexpr double kPickerHeight = 180;
    static constexpr double kSwitchLeft = 190;

    const std::shared_ptr<TamvoNavgationView>& topBar() const { return topBar_; }

    void viewDidLoad() override;

    // NavgationDelegate
    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override { regist(); }

  protected:
    void placePicker(bool show) override;
    void close() override;

  private:
    std::shared_ptr<TamvoNavgationView> topBar_;
    gfx::Size restContent_;
};
