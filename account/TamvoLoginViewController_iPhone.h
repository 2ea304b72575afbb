#pragma once
// The phone's login screen: its own top bar ("取消", "账户", "登录") over a
// scroll view that holds the form, so the form can scroll above the
// keyboard. Before sending it refuses empty fields and a mobile number or
// password with characters outside their sets. Registration is pushed onto
// its navigation; password retrieval is presented.

#include "account/TamvoLoginViewController.h"
#include "ui/TamvoNavgationView.h"

namespace kit {
class ScrollView;
}

class TamvoLoginViewController_iPhone : public TamvoLoginViewController, public NavgationDelegate {
  public:
    static constexpr const char* kTitle = "账户";
    static constexpr const char* kEmptyMessage = "手机号码或者密码为空";
    static constexpr const char* kFormatMessage = "用户名或者密码错误";
    static constexpr double kWidth = 320;
    static constexpr double kScrollAllowance = 100;
    static constexpr double kFormTop = TamvoNavgationView::kHeight + 16;
    static constexpr double kRowInset = 10;

    const std::shared_ptr<kit::ScrollView>& mainScrollView() const { return mainScrollView_; }
    const std::shared_ptr<TamvoNavgationView>& topBar() const { return topBar_; }

    void viewDidLoad() override;
    void loadFunctionView();

    // NavgationDelegate
    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override;

  protected:
    bool checkBeforeLogin() override;
    std::string registrationScreen() const override { return "TamvoRegistViewController_iPhone"; }
    std::string retrievalScreen() const override { return "TamvoFindWordViewController_iPhone"; }
    void showRegistration(const std::shared_ptr<kit::ViewController>& screen) override;
    std::vector<std::string> platformTitles() const override { return {"QQ空间", "腾讯微博", "新浪微博"}; }
    // The choice between binding and registering gets a screen of its own.
    void outsideAccountNotBound(const sys::OutsideAccount& account) override;

  private:
    std::shared_ptr<kit::ScrollView> mainScrollView_;
    std::shared_ptr<TamvoNavgationView> topBar_;
};
