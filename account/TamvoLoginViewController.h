#pragma once
// What both login screens share: the account and password fields with their
// text rules and hints, the show-password switch, the links to registration
// and password retrieval, the remembered login that prefills the form, and
// the login itself. A login that succeeds is remembered, posts "userLogin"
// and dismisses the navigation that holds the screen; one that fails leaves
// the form as it was (the login manager shows why). The idioms lay the form
// out and differ in the checks before sending.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kit/ActionSheet.h"
#include "kit/TextField.h"
#include "kit/ViewController.h"
#include "sys/SocialClient.h"
#include "ui/CustomSwitch.h"
#include "ui/TamvoMemberInput.h"
#include "ui/TamvoTapWait.h"

namespace base {
struct Notification;
}

namespace net {
struct Request;
struct Error;
}  // namespace net

class UnderLineLabel;

// A screen that is opened for one mobile number (password retrieval).
class TamvoPhoneNumberScreen {
  public:
    virtual ~TamvoPhoneNumberScreen() = default;
    virtual void setPhoneNum(const std::string& phoneNumber) = 0;
};

class TamvoLoginViewController : public kit::ViewController,
                                 public TamvoMemberInput,
                                 public kit::TextFieldDelegate,
                                 public kit::ActionSheetDelegate,
                                 public CustomSwitchDelegate {
  public:
    // What is typed here starts a login; it is no member's input.
    Leaving whenMemberLeaves() const override { return Leaving::keeps; }
    static constexpr const char* kEmptyForRetrievalMessage = "请输入手机号码才能找回密码";
    static constexpr const char* kRegisterLinkText = "免费注册";
    static constexpr const char* kRetrieveLinkText = "忘记密码？";
    static constexpr const char* kThirdLinkText = "合作账号登录";
    static constexpr int kPlatformSheetTag = 1002;
    static constexpr int kChoiceSheetTag = 1003;
    static constexpr const char* kAccountPlaceholder = "手机号码";
    static constexpr const char* kPasswordPlaceholder = "密码";
    static constexpr const char* kShowPasswordText = "显示密码";
    static constexpr double kFieldFontSize = 14;
    static constexpr double kRowHeight = 45;
    static constexpr double kIconSide = 22;

    ~TamvoLoginViewController() override;

    kit::TextField& accountField() const { return *accountField_; }
    kit::TextField& passwordField() const { return *passwordField_; }
    CustomSwitch& switchOne() const { return *switchOne_; }
    UnderLineLabel& registLable() const { return *registLable_; }
    UnderLineLabel& passwdLable() const { return *passwdLable_; }
    UnderLineLabel& thirdLable() const { return *thirdLable_; }

    // The form binds this outside account to the shop account it logs in
    // with (the bind screens); such a form offers no links.
    void setBindingAccount(sys::OutsideAccount account);

    // Sends the login after the idiom's checks.
    void login();
    // The spinner of a login under way goes with the screen; the login goes on.
    // Dismisses the presented navigation, nothing else.
    void cancel();
    void registClick();
    void passwdClick();
    // The outside-account platforms' sheet.
    void thirdClick();
    // Asks the shop whether the outside account is bound: 200 logs in, 802
    // offers to bind or register.
    void bindAccount(const sys::OutsideAccount& account);

    // kit::ActionSheetDelegate: the platform sheet (and the tablet's choice).
    void clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) override;

    // kit::TextFieldDelegate
    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                       const std::string& replacement) override;
    void textFieldDidEndEditing(kit::TextField& field) override;
    bool textFieldShouldReturn(kit::TextField& field) override;
    // CustomSwitchDelegate: 0 hides the password, 1 shows it.
    void customSwitchSetStatus(unsigned status) override;

  protected:
    // Makes the form's controls; the idiom places them in its view.
    void makeFormControls();
    // Places the form (two rows on the grouped row pictures, the
    // show-password switch, the two links) in `container` from `origin`,
    // `width` wide; answers the height it took.
    double layOutForm(kit::View& container, gfx::Point origin, double width);
    // Wires the controls to the screen and fills in the remembered login.
    void wireForm();

    // The idiom's checks before sending; false after it showed why.
    virtual bool checkBeforeLogin() = 0;
    virtual std::string registrationScreen() const = 0;
    virtual std::string retrievalScreen() const = 0;
    // The phone pushes registration onto its navigation, the tablet presents it.
    virtual void showRegistration(const std::shared_ptr<kit::ViewController>& screen) = 0;

    // The platform sheet's buttons.
    virtual std::vector<std::string> platformTitles() const = 0;
    // Answer 802: the outside account is not bound yet.
    virtual void outsideAccountNotBound(const sys::OutsideAccount& account) = 0;
    // The tablet's choice sheet.
    virtual void choiceClicked(int buttonIndex) {}
    // Whether a login that succeeded prefills the next form.
    virtual bool remembersLogin() const { return true; }
    bool isBinding() const { return bindingAccount_.has_value(); }
    const std::optional<sys::OutsideAccount>& bindingAccount() const { return bindingAccount_; }

    static void showInputAlert(const std::string& message);

    std::shared_ptr<kit::TextField> accountField_;
    std::shared_ptr<kit::TextField> passwordField_;
    std::shared_ptr<CustomSwitch> switchOne_;
    std::shared_ptr<UnderLineLabel> registLable_;
    std::shared_ptr<UnderLineLabel> passwdLable_;
    std::shared_ptr<UnderLineLabel> thirdLable_;

  private:
    void outsideLoginFailed(const net::Request* request, const net::Error* error);

    // The password sent is forgotten, whatever the answer.
    void loginEnded();
    // A password the server took on this device (registration, retrieval,
    // the change screen): its account and password fill the form in place of
    // what it held, so 登录 goes with the password that works.
    void rememberedLoginReplaced(const base::Notification& notification);
    void loginFailed(const net::Request* request, const net::Error* error);

    // The account and the plain password of the login under way, remembered
    // once it succeeds.
    std::string sentAccount_;
    std::string sentPassword_;
    std::optional<sys::OutsideAccount> bindingAccount_;
    // The login or outside login under way: its spinner over the form, no second one.
    TamvoTapWait loggingIn_;
};
