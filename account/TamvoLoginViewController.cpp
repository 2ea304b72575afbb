/*
 * Builds and drives the login form both idioms share: makeFormControls creates the fields, the
 * switch and the links, the idiom's call to layOutForm places them, and wireForm then makes this
 * screen their delegate, attaches the links and prefills the remembered login. Edits pass through
 * login_form's rules by field tag, and the end-of-editing hint colours come from there too. login
 * and bindAccount send through TamvoLoginManager under the single loggingIn_ wait. Their callbacks
 * hold the screen only weakly, so a success still posts "userLogin" after the screen is gone. The
 * platform sheet leads through the social client to bindAccount, and each idiom handles the answer
 * that the outside account is not bound.
 */
#include "account/TamvoLoginViewController.h"

#include <nlohmann/json.hpp>

#include "account/TamvoLoginForm.h"
#include "account/TamvoRememberedLogin.h"
#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/AlertView.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "net/Params.h"
#include "services/TamvoCommon.h"
#include "services/TamvoLoginManager.h"
#include "ui/TamvoScreens.h"
#include "ui/UnderLineLabel.h"
#include "ui/WeakCalls.h"

TamvoLoginViewController::~TamvoLoginViewController() = default;

// Must run before layOutForm and wireForm, which reach every control through the shared pointers
// set here.
void TamvoLoginViewController::makeFormControls() {
    accountField_ = std::make_shared<kit::TextField>();
    accountField_->setTag(login_form::kAccountTag);
    accountField_->setPlaceholder(kAccountPlaceholder);
    accountField_->setKeyboardType(kit::KeyboardType::NumberPad);
    accountField_->setFont(gfx::Font::system(kFieldFontSize));

    passwordField_ = std::make_shared<kit::TextField>();
    passwordField_->setTag(login_form::kPasswordTag);
    passwordField_->setPlaceholder(kPasswordPlaceholder);
    passwordField_->setSecureTextEntry(true);
    passwordField_->setFont(gfx::Font::system(kFieldFontSize));

    registLable_ = std::make_shared<UnderLineLabel>();
    registLable_->setText(kRegisterLinkText);
    passwdLable_ = std::make_shared<UnderLineLabel>();
    passwdLable_->setText(kRetrieveLinkText);
    thirdLable_ = std::make_shared<UnderLineLabel>();
    thirdLable_->setText(kThirdLinkText);
    // The three links share font, colour and clear background; wireForm adds underline and targets
    // later, and only for a form that isn't binding.
    for (auto* link : {registLable_.get(), passwdLable_.get(), thirdLable_.get()}) {
        link->setFont(gfx::Font::system(kFieldFontSize));
        link->setTextColor(*gfx::Color::fromHex("5F5F5F"));
        link->setBackgroundColor(gfx::Color::clear());
    }

    switchOne_ = std::make_shared<CustomSwitch>(gfx::Rect{0, 0, CustomSwitch::kWidth, CustomSwitch::kHeight});
    switchOne_->setArrange(0);
    // Status 0 (the password hidden) shows the switch's first button: it wears
    // the off look, and the on look shows once the password does.
    switchOne_->setOnImage(gfx::Image::named("VYRK_iPhone_morepage_loginswitch_off.png"));
    switchOne_->setOffImage(gfx::Image::named("VYRK_iPhone_morepage_loginswitch_on.png"));
}

void TamvoLoginViewController::wireForm() {
    // The delegates get a shared pointer to this screen, so the screen must already be held by a
    // shared_ptr when this runs.
    auto self = std::static_pointer_cast<TamvoLoginViewController>(shared_from_this());
    accountField_->setDelegate(self);
    passwordField_->setDelegate(self);
    switchOne_->setDelegate(self);
    // A binding form returns here with its links hidden. It neither prefills the remembered login
    // nor listens for a replaced one.
    if (isBinding()) {
        for (auto* link : {registLable_.get(), passwdLable_.get(), thirdLable_.get()}) link->setHidden(true);
        return;
    }
    registLable_->setShouldUnderline(true);
    passwdLable_->setShouldUnderline(true);
    thirdLable_->setShouldUnderline(true);
    registLable_->addTarget(self, &TamvoLoginViewController::registClick);
    passwdLable_->addTarget(self, &TamvoLoginViewController::passwdClick);
    thirdLable_->addTarget(self, &TamvoLoginViewController::thirdClick);

    const auto remembered = TamvoRememberedLogin().load();
    // An empty remembered account leaves both fields as they were, even if a password was stored.
    if (!remembered.account.empty()) {
        accountField_->setText(remembered.account);
        passwordField_->setText(remembered.password);
    }
    // Registered after the prefill, so a later replacement notification overwrites the prefilled
    // values.
    weak_calls::observe(self, TamvoRememberedLogin::kReplacedNotification,
                        &TamvoLoginViewController::rememberedLoginReplaced);
}

void TamvoLoginViewController::rememberedLoginReplaced(const base::Notification& notification) {
    const auto* account = notification.info<std::string>("account");
    const auto* password = notification.info<std::string>("password");
    // If either value is missing, neither field changes.
    if (!account || !password) return;
    accountField_->setText(*account);
    // The account gets the colour that ending an edit would give it; for an empty account none is
    // answered and the colour stays. The password gets no colour.
    if (auto colour = login_form::endOfEditingColour(accountField_->tag(), *account))
        accountField_->setTextColor(*colour);
    passwordField_->setText(*password);
}

void TamvoLoginViewController::showInputAlert(const std::string& message) {
    // No title, no delegate and a single confirming button; the alert is shown and not kept.
    auto alert =
        std::make_shared<kit::AlertView>(std::nullopt, message, std::weak_ptr<kit::AlertViewDelegate>(),
                                         std::string("确定"), std::vector<std::string>{});
    alert->show();
}

void TamvoLoginViewController::login() {
    // A tap while a login or outside login is waiting, or a failed check, sends nothing;
    // checkBeforeLogin has already shown its alert.
    if (loggingIn_.isWaiting() || !checkBeforeLogin()) return;
    loggingIn_.begin(*view());
    // The typed values are copied before sending, so the callback remembers exactly what was sent
    // even if the fields change meanwhile.
    sentAccount_ = accountField_->text();
    sentPassword_ = passwordField_->text();
    net::Params params;
    params.add("member.username", sentAccount_);
    // Only the result of MD5StringFrom goes into the request; the plain password stays in
    // sentPassword_ and in the callback's copy.
    params.add("member.password", TamvoCommon::MD5StringFrom(sentPassword_));
    // A binding form adds the outside account's id and token to the same login request.
    if (bindingAccount_) {
        params.add(TamvoLoginManager::kThirdAccountKey, bindingAccount_->accountId);
        params.add(TamvoLoginManager::kThirdTokenKey, bindingAccount_->accessToken);
    }
    auto self = std::static_pointer_cast<TamvoLoginViewController>(shared_from_this());
    std::weak_ptr<TamvoLoginViewController> weak = self;
    // The manager holds the session once the server took the login: every
    // screen hears of it, also when this one was closed meanwhile.
    // The login manager says why a login failed, in its own words.
    TamvoLoginManager::shareManager()->loginWithUserName(
        params,
        loggingIn_.whenDone([weak, account = sentAccount_, password = sentPassword_,
                             remember = remembersLogin()](const nlohmann::json&) {
            // The screen may be gone by now. Saving and posting don't need it and run anyway,
            // while loginEnded and cancel run only on a live screen.
            auto screen = weak.lock();
            if (screen) screen->loginEnded();
            // remember was read when the login was sent, and account and password are the copies
            // taken then, untouched by loginEnded clearing sentPassword_.
            if (remember) TamvoRememberedLogin().save(account, password);
            base::NotificationCenter::defaultCenter().post("userLogin");
            if (screen) screen->cancel();
        }),
        loggingIn_.whenFailed(TamvoTapWait::toldByManager(),
                              weak_calls::call(self, &TamvoLoginViewController::loginFailed)));
}

// sentAccount_ is kept; only the password is cleared.
void TamvoLoginViewController::loginEnded() {
    sentPassword_.clear();
}

void TamvoLoginViewController::loginFailed(const net::Request*, const net::Error*) {
    // The login manager has shown the refusal or the transport failure.
    loginEnded();
}

// The navigation holding this screen is dismissed if there is one; otherwise the screen dismisses
// itself.
void TamvoLoginViewController::cancel() {
    if (auto* navigation = navigationController())
        navigation->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}

void TamvoLoginViewController::registClick() {
    showRegistration(createScreen(registrationScreen(), "注册"));
}

void TamvoLoginViewController::passwdClick() {
    // Retrieval needs the mobile number from the account field; without it an alert explains and
    // nothing opens.
    if (accountField_->text().empty()) {
        showInputAlert(kEmptyForRetrievalMessage);
        return;
    }
    auto screen = createScreen(retrievalScreen(), "找回密码");
    // Only a retrieval screen that is a TamvoPhoneNumberScreen gets the number; any other is
    // presented without it.
    if (auto* retrieval = dynamic_cast<TamvoPhoneNumberScreen*>(screen.get()))
        retrieval->setPhoneNum(accountField_->text());
    presentViewController(screen, true);
}

void TamvoLoginViewController::setBindingAccount(sys::OutsideAccount account) {
    bindingAccount_ = std::move(account);
}

void TamvoLoginViewController::thirdClick() {
    view()->endEditing(true);
    auto self = std::static_pointer_cast<TamvoLoginViewController>(shared_from_this());
    auto sheet = std::make_shared<kit::ActionSheet>(std::nullopt, self, std::string("取消"), std::nullopt,
                                                    platformTitles());
    // The tag is how clickedButtonAtIndex tells this sheet from the tablet's choice sheet, which
    // reports to the same delegate.
    sheet->setTag(kPlatformSheetTag);
    sheet->showInView(*view());
}

void TamvoLoginViewController::clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) {
    if (buttonIndex == actionSheet.cancelButtonIndex()) return;
    // Choices count from firstOtherButtonIndex: with that index at 1, button 3 gives choice 2,
    // "sinaweibo". The choice sheet gets the same offset and no range check here.
    const int choice = buttonIndex - actionSheet.firstOtherButtonIndex();
    if (actionSheet.tag() == kChoiceSheetTag) return choiceClicked(choice);
    // In the order of platformTitles, which both idioms give as three entries; the test below
    // keeps choice within these three.
    static constexpr const char* platforms[] = {"qzone", "tencentweibo", "sinaweibo"};
    if (actionSheet.tag() != kPlatformSheetTag || choice < 0 || choice > 2) return;
    auto self = std::static_pointer_cast<TamvoLoginViewController>(shared_from_this());
    // A cancelled or failed platform login leaves the form as it was, without a word.
    sys::SocialClient::shared().authorize(
        platforms[choice], [weak = std::weak_ptr<TamvoLoginViewController>(self)](
                               const std::optional<sys::OutsideAccount>& account, const std::string&) {
            // Only a live screen that received an account goes on; the error text is not used.
            if (auto screen = weak.lock(); screen && account) screen->bindAccount(*account);
        });
}

void TamvoLoginViewController::bindAccount(const sys::OutsideAccount& account) {
    // If begin refuses, as while another login waits, the outside account is dropped without a
    // word.
    if (!loggingIn_.begin(*view())) return;
    net::Params params;
    params.add(TamvoLoginManager::kThirdAccountKey, account.accountId);
    params.add(TamvoLoginManager::kThirdTokenKey, account.accessToken);
    auto self = std::static_pointer_cast<TamvoLoginViewController>(shared_from_this());
    std::weak_ptr<TamvoLoginViewController> weak = self;
    // A login the server took reaches every screen, as above.
    TamvoLoginManager::shareManager()->thirdLogin(
        params, loggingIn_.whenDone([weak, account](const nlohmann::json& reply) {
            auto screen = weak.lock();
            // Statuses other than 200 and 802 end the wait and leave the form alone. 200 posts
            // even without a live screen; 802 needs one.
            const int status = base::json::intValue(reply, "ResultStatus");
            if (status == 200) {
                base::NotificationCenter::defaultCenter().post("userLogin");
                if (screen) screen->cancel();
            } else if (status == 802 && screen) {
                screen->outsideAccountNotBound(account);
            }
        }),
        // A request that got no answer is said here; a refusal by the manager.
        loggingIn_.whenFailed(TamvoTapWait::fetch(),
                              weak_calls::call(self, &TamvoLoginViewController::outsideLoginFailed)));
}

void TamvoLoginViewController::outsideLoginFailed(const net::Request*, const net::Error*) {}

bool TamvoLoginViewController::shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                                             const std::string& replacement) {
    const auto edit = login_form::editField(field.tag(), field.text(), range, replacement);
    // A replacement is set straight on the field, for example the account cut to its first 11
    // characters or emptied by a leading space. accept then decides whether the typed text also
    // goes in.
    if (edit.replacement) field.setText(*edit.replacement);
    return edit.accept;
}

void TamvoLoginViewController::textFieldDidEndEditing(kit::TextField& field) {
    // An empty field, or one whose tag has no rule, gets no colour and keeps its last one.
    if (auto colour = login_form::endOfEditingColour(field.tag(), field.text())) field.setTextColor(*colour);
}

bool TamvoLoginViewController::textFieldShouldReturn(kit::TextField& field) {
    // Return only gives up focus; it never sends the login.
    field.resignFirstResponder();
    return true;
}

void TamvoLoginViewController::customSwitchSetStatus(unsigned status) {
    // Status 0 hides the password; any other value shows it.
    passwordField_->setSecureTextEntry(status == 0);
    passwordField_->setFont(gfx::Font::system(kFieldFontSize));
    // Focus moves to the password field whichever way the switch went.
    passwordField_->becomeFirstResponder();
}

double TamvoLoginViewController::layOutForm(kit::View& container, gfx::Point origin, double width) {
    struct Row {
        const char* picture;
        const char* icon;
        std::shared_ptr<kit::TextField> field;
    };
    const Row rows[] = {
        {"VYRK_iPhone_morepage_loginbox_top_bar.png", "VYRK_iPhone_morepage_loginicons_phonenum.png",
         accountField_},
        {"VYRK_iPhone_morepage_loginbox_bottom_bar.png", "VYRK_iPhone_morepage_loginicons_password.png",
         passwordField_},
    };
    double y = origin.y;
    for (const auto& row : rows) {
        // Each row is kRowHeight tall. The icon is centred vertically at x + 12 (y + (45 - 22) / 2
        // = y + 11.5), and the field runs from x + 44 to 10 short of the right edge.
        auto background = std::make_shared<kit::ImageView>(gfx::Rect{origin.x, y, width, kRowHeight});
        background->setImage(gfx::Image::named(row.picture)->stretchable({10, 10, 10, 10}));
        container.addSubview(background);
        auto icon = std::make_shared<kit::ImageView>(
            gfx::Rect{origin.x + 12, y + (kRowHeight - kIconSide) / 2, kIconSide, kIconSide});
        icon->setImage(gfx::Image::named(row.icon));
        container.addSubview(icon);
        row.field->setFrame({origin.x + 44, y, width - 54, kRowHeight});
        container.addSubview(row.field);
        y += kRowHeight;
    }

    // The show-password label and the switch share one line, 12 below the rows; the switch ends 10
    // inside the right edge.
    y += 12;
    auto showLabel = std::make_shared<kit::Label>(gfx::Rect{origin.x + 10, y, 120, CustomSwitch::kHeight});
    showLabel->setText(kShowPasswordText);
    showLabel->setFont(gfx::Font::system(kFieldFontSize));
    showLabel->setTextColor(*gfx::Color::fromHex("5F5F5F"));
    showLabel->setBackgroundColor(gfx::Color::clear());
    container.addSubview(showLabel);
    switchOne_->setFrame(
        {origin.x + width - CustomSwitch::kWidth - 10, y, CustomSwitch::kWidth, CustomSwitch::kHeight});
    container.addSubview(switchOne_);

    y += CustomSwitch::kHeight + 30;
    // Links are centred on quarter points: with the phone's x 10 and width 300, register sits at
    // 85 and retrieve at 235, and the third link 40 lower at 160.
    registLable_->setTextAndCenter(kRegisterLinkText, {origin.x + width / 4, y});
    passwdLable_->setTextAndCenter(kRetrieveLinkText, {origin.x + width * 3 / 4, y});
    container.addSubview(registLable_);
    container.addSubview(passwdLable_);
    y += 40;
    thirdLable_->setTextAndCenter(kThirdLinkText, {origin.x + width / 2, y});
    container.addSubview(thirdLable_);
    // The height taken is 2 × 45 + 12 + CustomSwitch::kHeight + 30 + 40 + 20, that is 192 plus the
    // switch height, counting 20 below the third link's centre.
    return y + 20 - origin.y;
}
