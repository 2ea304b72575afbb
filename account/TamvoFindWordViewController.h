#pragma once
// What both password-retrieval screens share: three collapsible rows (the
// SMS code with its get-code countdown, the new password, its
// confirmation) for the mobile number the login screen passed on. The code
// is checked first, and the token the server answers with sets the new
// password, sent as typed. A confirmation that differs is refused before the
// code is spent.

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "account/TamvoLoginViewController.h"
#include "account/TamvoRegistForm.h"
#include "account/TamvoSectionFormViewController.h"
#include "ui/ProgressHUD.h"

namespace net {
struct Request;
struct Error;
}  // namespace net

class TamvoSmsCountdown;

namespace find_word {

inline constexpr int kCodeTag = regist_form::kRetrievalCodeTag;

// The first failing check of the reset form, in order, or none.
std::optional<std::string> resetFormProblem(const std::string& code, const std::string& newPassword,
                                            const std::string& confirmation);

}  // namespace find_word

class TamvoFindWordViewController : public TamvoSectionFormViewController, public TamvoPhoneNumberScreen {
  public:
    static constexpr const char* kTitle = "找回密码";

    ~TamvoFindWordViewController() override;

    void setPhoneNum(const std::string& phoneNumber) override { phoneNum_ = phoneNumber; }
    const std::string& phoneNum() const { return phoneNum_; }
    TamvoSmsCountdown& countdown() const { return *countdown_; }
    kit::TextField& codeField() const { return rows_[0]->titleField(); }
    kit::TextField& newPasswordField() const { return rows_[1]->titleField(); }
    kit::TextField& confirmField() const { return rows_[2]->titleField(); }

    void viewWillAppear(bool animated) override;
    // Stops the HUD of a reset that has not been answered yet.
    void viewWillDisappear(bool animated) override;

    // The get-code button: the countdown runs whatever the server answers.
    void messageBtn();
    // Checks the form and verifies the code; the token then sets the password.
    void navOkClick();
    void modifyPassword(const std::string& codeToken);

  protected:
    // Builds the three rows and the table at `tableFrame`.
    void loadForm(const gfx::Rect& tableFrame, double rowWidth, double buttonLeft);
    // After the server set the password: the phone closes, the tablet stays.
    virtual void passwordChanged() = 0;

    std::vector<std::shared_ptr<SectionHeaderView>> shownHeaders() const override;
    std::string hintOf(int section) const override;

  private:
    void codeAccepted(const net::Request* request, const nlohmann::json& params);
    void changed(const net::Request* request);
    void refused(const net::Request* request, const net::Error* error);

    std::string phoneNum_;
    std::array<std::shared_ptr<SectionHeaderView>, 3> rows_;
    std::shared_ptr<TamvoSmsCountdown> countdown_;
    ProgressHUD::Hold hud_;
};
