#pragma once
// The tablet's login screen: the form in a panel at the top centre of the
// grey page, between a cancel and a login button. Only empty fields are
// refused before sending; registration and password retrieval are presented.

#include "account/TamvoLoginViewController.h"

namespace kit {
class Button;
class Control;
}  // namespace kit

class TamvoLoginViewController_iPad : public TamvoLoginViewController {
  public:
    static constexpr const char* kTitle = "登录";
    static constexpr const char* kEmptyMessage = "用户名或者密码为空";
    static constexpr double kPanelWidth = 420;
    static constexpr double kPanelTop = 40;
    static constexpr double kButtonWidth = 80;
    static constexpr double kButtonHeight = 36;

    kit::Button& loginButton() const { return *loginButton_; }
    kit::Button& backButton() const { return *backButton_; }

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation) const override { return true; }

    void login(kit::Control& sender);
    void backClick(kit::Control& sender);

  protected:
    // The cancel button: the login screen closes its navigation.
    virtual void leave() { cancel(); }
    bool checkBeforeLogin() override;
    std::string registrationScreen() const override { return "TamvoRegistViewController_iPad"; }
    std::string retrievalScreen() const override { return "TamvoFindWordViewController_iPad"; }
    void showRegistration(const std::shared_ptr<kit::ViewController>& screen) override;
    std::vector<std::string> platformTitles() const override { return {"QQ", "腾讯微博", "新浪微博"}; }
    // Keeps the account and offers binding or registering in a sheet.
    void outsideAccountNotBound(const sys::OutsideAccount& account) override;
    void choiceClicked(int buttonIndex) override;

  private:
    std::shared_ptr<kit::Button> loginButton_;
    std::shared_ptr<kit::Button> backButton_;
    std::optional<sys::OutsideAccount> useId_;
};
