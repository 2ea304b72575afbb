/*
 * Builds the shared retrieval form and drives its two server steps. loadForm makes the three rows
 * from kFindWordRows, sets the countdown's button on the code row and builds the table; the
 * subclasses call it from viewDidLoad with their own frames. messageBtn asks the login manager for
 * a code under codeWait_. navOkClick checks the form and has the shop-cart manager verify the
 * code; codeAccepted takes the token and modifyPassword sends it with the new password, both under
 * the one resetting_ wait. A failure that may hide a done step goes through tellUnanswered.
 */
#include "account/TamvoFindWordViewController.h"

#include <nlohmann/json.hpp>

#include "account/TamvoRegistForm.h"
#include "account/TamvoRememberedLogin.h"
#include "account/TamvoSmsCountdown.h"
#include "base/Json.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "net/Error.h"
#include "net/Params.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoShopCartManager.h"
#include "ui/WeakCalls.h"

namespace {

// One row of the form: its field's tag, placeholder, icon picture and the hint shown for its
// section.
struct FindWordRow {
    int tag;
    const char* placeholder;
    const char* icon;
    const char* hint;
};

// Both password rows show this same hint.
constexpr const char* kFindWordPasswordHint =
    "6-16位字符，请使用字母加数字或字符组合密码，不能单独使用数字或字母";

// The order sets the sections: 0 the code, 1 the new password, 2 the confirmation; codeField,
// newPasswordField and confirmField rely on it.
constexpr FindWordRow kFindWordRows[] = {
    {find_word::kCodeTag, "输入验证码", "VYRK_iPhone_morepage_loginicons_yanzhengma.png",
     "系统将下发验证短信到该号，以确保你的帐号正确"},
    {regist_form::kNewPasswordTag, "设置新密码", "VYRK_iPhone_morepage_loginicons_password.png",
     kFindWordPasswordHint},
    {regist_form::kConfirmPasswordTag, "确认新密码", "VYRK_iPhone_morepage_loginicons_.png",
     kFindWordPasswordHint},
};

// An alert with a single dismiss button and no delegate, so closing it calls nothing back.
void findWordAlert(const std::string& message) {
    auto alert = std::make_shared<kit::AlertView>(std::string("提示"), message,
                                                  std::weak_ptr<kit::AlertViewDelegate>(),
                                                  std::string("确定"), std::vector<std::string>{});
    alert->show();
}

}  // namespace

namespace find_word {

std::optional<std::string> resetFormProblem(const std::string& code, const std::string& newPassword,
                                            const std::string& confirmation) {
    // Checks run in order and the first failure wins: with all three fields empty only the code
    // message is returned.
    if (code.empty()) return "请输入验证码";
    if (newPassword.empty()) return "请填写新密码";
    if (confirmation.empty()) return "请填写确认密码";
    // Checked before the code is verified, which spends it.
    if (newPassword != confirmation) return "新密码必须和确认密码保持一致";
    return std::nullopt;
}

}  // namespace find_word

TamvoFindWordViewController::~TamvoFindWordViewController() = default;

void TamvoFindWordViewController::loadForm(const gfx::Rect& tableFrame, double rowWidth, double buttonLeft) {
    // Rows, the countdown button and the requests all need the screen as a shared_ptr, so the
    // screen must already be held by one.
    auto self = std::static_pointer_cast<TamvoFindWordViewController>(shared_from_this());
    // Three sections, matching both kFindWordRows and rows_.
    for (int section = 0; section < 3; ++section) {
        const auto& spec = kFindWordRows[section];
        auto header = SectionHeaderView::make({0, 0, rowWidth, SectionHeaderView::kHeight}, spec.placeholder,
                                              section, self);
        // The tag picks the field's input rules inside SectionHeaderView.
        header->titleField().setTag(spec.tag);
        header->setIcon(spec.icon);
        rows_[section] = header;
    }
    rows_[0]->titleField().setKeyboardType(kit::KeyboardType::NumberPad);
    // Narrowed so the countdown button fits to its right: on the phone the field ends at 45 + 123
    // = 168, and the button starts at 190.
    rows_[0]->narrowField();
    rows_[1]->titleField().setSecureTextEntry(true);
    rows_[2]->titleField().setSecureTextEntry(true);
    // The button is centred in the 40-high row: (40 - kButtonHeight) / 2 from the row's top.
    countdown_ = std::make_shared<TamvoSmsCountdown>(TamvoSmsCountdown::makeButton(
        {buttonLeft, (SectionHeaderView::kHeight - TamvoSmsCountdown::kButtonHeight) / 2,
         TamvoSmsCountdown::kButtonWidth, TamvoSmsCountdown::kButtonHeight}));
    countdown_->button().addTarget(self, &TamvoFindWordViewController::messageBtn,
                                   kit::ControlEventTouchUpInside);
    rows_[0]->addSubview(countdown_->button().shared_from_this());
    makeTable(tableFrame);
    refreshRowPictures();
    view()->addSubview(tableView());
}

std::vector<std::shared_ptr<SectionHeaderView>> TamvoFindWordViewController::shownHeaders() const {
    return {rows_.begin(), rows_.end()};
}

std::string TamvoFindWordViewController::hintOf(int section) const {
    return kFindWordRows[section].hint;
}

// Adds nothing to the base class's viewWillAppear.
void TamvoFindWordViewController::viewWillAppear(bool animated) {
    TamvoSectionFormViewController::viewWillAppear(animated);
}

void TamvoFindWordViewController::messageBtn() {
    // A tap while a code request is out is ignored.
    if (codeWait_.isWaiting()) return;
    codeWait_.begin(*view());
    // Asked again, a code already sent is not sent twice (the server says so).
    // The minute to wait starts once a code is on its way to her: after a
    // failure she may ask again at once.
    TamvoLoginManager::shareManager()->findPassword(
        phoneNum_, codeWait_.whenDone([countdown = std::weak_ptr<TamvoSmsCountdown>(countdown_)] {
            // If the countdown has gone by the time the code is sent, nothing starts.
            if (auto counting = countdown.lock()) counting->start();
        }),
        codeWait_.whenFailed(TamvoTapWait::change("获取验证码"),
                             [](const net::Request*, const net::Error*) {}));
}

void TamvoFindWordViewController::navOkClick() {
    view()->endEditing(true);
    // Editing ends before the guard, so the keyboard closes even on a repeated tap.
    if (resetting_.isWaiting()) return;
    if (auto problem = find_word::resetFormProblem(codeField().text(), newPasswordField().text(),
                                                   confirmField().text())) {
        findWordAlert(*problem);
        return;
    }
    // The mobile number goes as the member name, beside the typed code.
    net::Params params;
    params.add("member.username", phoneNum_);
    params.add("code", codeField().text());
    resetting_.begin(*view());
    // codeAccepted is reached through a weak call, so an answer that comes after the screen has
    // gone calls nothing.
    auto self = std::static_pointer_cast<TamvoFindWordViewController>(shared_from_this());
    // The manager shows why a code was refused.
    TamvoShopCartManager::shopCartManager()->comfirmPassWord(
        params, weak_calls::call(self, &TamvoFindWordViewController::codeAccepted),
        resetting_.whenFailed(
            TamvoTapWait::toldByManager(),
            [](const net::Request*, const net::Error* error) { tellUnanswered(error, kCodeMayBeSpent); }));
}

// Not wrapped by resetting_.whenDone, so resetting_ is still waiting when modifyPassword runs and
// its spinner carries on.
void TamvoFindWordViewController::codeAccepted(const net::Request*, const nlohmann::json& params) {
    // Only a token sent as text is one.
    const auto& token = base::json::valueOf(params, "codetoken");
    // A token that is missing or not a string is sent as an empty text.
    modifyPassword(token.is_string() ? base::json::toString(token) : std::string());
}

void TamvoFindWordViewController::modifyPassword(const std::string& codeToken) {
    net::Params params;
    params.add("member.username", phoneNum_);
    params.add("codetoken", codeToken);
    // As typed: the server hashes it, as for registration and the change.
    params.add("member.password", newPasswordField().text());
    // The code's wait goes on until the password is set, or its own begins.
    if (!resetting_.isWaiting()) resetting_.begin(*view());
    // The password is captured by value below so the stored login does not depend on the screen
    // still existing.
    auto self = std::static_pointer_cast<TamvoFindWordViewController>(shared_from_this());
    // The login form below takes the new password, also when this screen has
    // gone before the answer came.
    TamvoShopCartManager::shopCartManager()->findPassword(
        params,
        resetting_.whenDone([weak = std::weak_ptr<TamvoFindWordViewController>(self), account = phoneNum_,
                             password = newPasswordField().text()](const net::Request* request) {
            // Stored before the screen is looked up, so the new password is kept even when the
            // screen has closed.
            TamvoRememberedLogin().replace(account, password);
            if (auto screen = weak.lock()) screen->changed(request);
        }),
        resetting_.whenFailed(
            TamvoTapWait::toldByManager(),
            [](const net::Request*, const net::Error* error) { tellUnanswered(error, kPasswordMaybeSet); }));
}

void TamvoFindWordViewController::tellUnanswered(const net::Error* error, const char* mayBeDone) {
    // With no error object nothing is shown.
    if (!error) return;
    // A step the server surely did not carry out gets the ordinary failure message; otherwise the
    // cause and `mayBeDone` are joined with a full-width comma.
    if (!net::mayHaveBeenCarriedOut(*error))
        return TamvoTapWait::tell(TamvoTapWait::change("找回密码"), error);
    // The server may have spent the code or set the password all the same.
    findWordAlert(TamvoTapWait::causeOf(*error) + "，" + mayBeDone);
}

// Hands over to the subclass's passwordChanged.
void TamvoFindWordViewController::changed(const net::Request*) {
    passwordChanged();
}
