#pragma once
// What both password-retrieval screens share: three collapsible rows (the
// SMS code with its get-code countdown, the new password, its
// confirmation) for the mobile number the login screen passed on. The code
// is checked first, and the token the server answers with sets the new
// password, sent as typed. A confirmation that differs is refused before the
// code is spent. The code and the reset show their spinner over the form and
// go once however often tapped; a step whose answer did not come is never
// called failed (the server may have spent the code or set the password).

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "account/TamvoLoginViewController.h"
#include "account/TamvoRegistForm.h"
#include "account/TamvoSectionFormViewController.h"
#include "ui/TamvoTapWait.h"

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
    // Said after why no answer came ("服务器未及时答复，…").
    static constexpr const char* kCodeMayBeSpent = "这个验证码可能已经用过。请重新获取验证码后再试。";
    static constexpr const char* kPasswordMaybeSet =
        "暂不知道新密码是否已经生效。请先用新密码登录试试；如不能登录，请重新获取验证码。";

    ~TamvoFindWordViewController() override;

    void setPhoneNum(const std::string& phoneNumber) override { phoneNum_ = phoneNumber; }
    const std::string& phoneNum() const { return phoneNum_; }
    TamvoSmsCountdown& countdown() const { return *countdown_; }
    kit::TextField& codeField() const { return rows_[0]->titleField(); }
    kit::TextField& newPasswordField() const { return rows_[1]->titleField(); }
    kit::TextField& confirmField() const { return rows_[2]->titleField(); }

    void viewWillAppear(bool animated) override;
    // The spinners go with the screen; what was asked goes on.

    // The get-code button: the countdown runs once the server sent a code.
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
    // A step that got no answer: refused or an error page, not done; no
    // answer (none in time, the connection closed without one, a gateway's
    // page), why, then `mayBeDone` (the server may have done it).
    static void tellUnanswered(const net::Error* error, const char* mayBeDone);

    std::string phoneNum_;
    std::array<std::shared_ptr<SectionHeaderView>, 3> rows_;
    std::shared_ptr<TamvoSmsCountdown> countdown_;
    TamvoTapWait codeWait_;
    // The code's check and the new password, one wait for both.
    TamvoTapWait resetting_;
};
