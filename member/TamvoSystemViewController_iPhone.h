#pragma once
// The phone settings: pushed by the more page under its own top bar
// ("返回", 系统设置); 修改密码 is pushed; after a logout it pops back to the
// more page.

#include <memory>

#include "member/TamvoSystemViewController.h"
#include "ui/TamvoNavgationView.h"

class TamvoSystemViewController_iPhone : public TamvoSystemViewController, public NavgationDelegate {
  public:
    static constexpr double kTableTop = 74;
    static constexpr double kTableWidth = 304;

    TamvoSystemViewController_iPhone();

    const std::shared_ptr<TamvoNavgationView>& topBar() const { return topBar_; }

    void loadView() override;

    void navBackClick(kit::Button& sender) override;

  protected:
    std::string rowPictureStem() const override { return "VYRK_iPhone_morepage_editlist_"; }
    std::string logoutPictureStem() const override { return "VYRK_iPhone_Secpage_L_obtn"; }
    double switchX() const override { return 221; }
    void openPassword() override;
    void loggedOut() override;

  private:
    std::shared_ptr<TamvoNavgationView> topBar_;
};
