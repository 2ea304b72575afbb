/*
 * Drives the account screens end to end through a headless host, as a person would. Each test
 * starts at the login screen, types into fields, taps buttons and waits for requests before it
 * checks alerts, the login form, the remembered login and the login manager. The fixture's helpers
 * all move the host's clock, which is in seconds, as the countdown test in the other file shows.
 * type empties a field, drags it into sight, taps it and types. tapLogIn and settleRequests wait
 * for idle and then let one more second pass. The three tests expect each flow to write its
 * password back to the login form, so the next login needs no retyping.
 */
#include <gtest/gtest.h>

#include "AccountSteps.h"
#include "account/TamvoFindWordViewController_iPad.h"
#include "account/TamvoFindWordViewController_iPhone.h"
#include "account/TamvoLoginViewController_iPad.h"
#include "account/TamvoLoginViewController_iPhone.h"
#include "account/TamvoPasswordViewController_iPad.h"
#include "account/TamvoPasswordViewController_iPhone.h"
#include "account/TamvoPersonViewController.h"
#include "account/TamvoRegistViewController_iPad.h"
#include "account/TamvoRegistViewController_iPhone.h"
#include "account/TamvoRememberedLogin.h"
#include "account/TamvoSmsCountdown.h"
#include "base/NotificationCenter.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/PickerView.h"
#include "services/TamvoLoginManager.h"
#include "support/ScreenRoadTest.h"
#include "ui/UnderLineLabel.h"

namespace regist_road_test {

namespace {

// Registration and password retrieval, reached from the login screen as a
// person reaches them, and the password change, against the sample server.
// Each password the program sets is the one the login form offers next.
class AccountFormsRoadTest : public testing_support::ScreenRoadTest {
  protected:
    // Eleven digits, used as the new account. The register test later expects to find it in the
    // login form and in the remembered login.
    static constexpr const char* kNewMember = "13600136000";
    // Typed as the detail address. After login, the address list screen is searched for this exact
    // text.
    static constexpr const char* kNewStreet = "建国路1号";

    std::shared_ptr<TamvoLoginViewController> pushToLogin() {
        return account_test::pushToLogin(host(), root());
    }
    // The screen the login screen opened: pushed onto its navigation or presented over it.
    template <class Screen>
    std::shared_ptr<Screen> openedFrom(TamvoLoginViewController& login) {
        // One second lets the push or present finish before the navigation is read.
        host().advance(1);
        auto* navigation = login.navigationController();
        // A pushed screen is checked first, then a presented one. The result is null if neither is
        // of the asked type, and every caller asserts on it.
        if (auto pushed = std::dynamic_pointer_cast<Screen>(navigation->topViewController())) return pushed;
        return std::dynamic_pointer_cast<Screen>(navigation->presentedViewController());
    }
    void type(kit::TextField& field, std::string_view text) {
        // The keyboard goes down first, as a person closes it to reach a lower row.
        if (auto* root = field.window()) root->endEditing(true);
        // Half a second lets the keyboard finish going down before the drag measures what is in
        // sight.
        host().advance(0.5);
        // Emptied first, so the typed text replaces what the field held, such as a remembered
        // account, instead of adding to it.
        field.setText("");
        // An ASSERT failing inside this void helper only returns from the helper. The failure is
        // recorded, but the calling test goes on.
        ASSERT_TRUE(account_test::dragIntoSight(host(), field));
        ASSERT_TRUE(host().tap(field));
        ASSERT_TRUE(host().typeText(text));
    }
    void settleRequests() {
        // Waits for the host to be idle, then gives answers and alerts one second to reach the
        // screen.
        ASSERT_TRUE(idle());
        host().advance(1);
    }
    void logInOnScreen(TamvoLoginViewController& screen, std::string_view account,
                       std::string_view password) {
        type(screen.accountField(), account);
        type(screen.passwordField(), password);
        tapLogIn(screen);
    }
    void tapLogIn(TamvoLoginViewController& screen) {
        // The phone logs in from its top bar's right button and the tablet from loginButton. The
        // reference dynamic_cast throws std::bad_cast if the screen is neither.
        if (auto* phone = dynamic_cast<TamvoLoginViewController_iPhone*>(&screen))
            ASSERT_TRUE(host().tap(phone->topBar()->rightButton()));
        else
            ASSERT_TRUE(host().tap(dynamic_cast<TamvoLoginViewController_iPad&>(screen).loginButton()));
        settleRequests();
    }
    // A person's tap on the row below the middle of a picker column.
    bool tapNextPickerRow(kit::PickerView& picker, int component) {
        auto centre = host::HeadlessHost::screenCenter(picker);
        // The column is offset by (component − 1) widths: column 0 sits one width left of the
        // centre, column 1 at the centre and column 2 one width right.
        centre.x += (component - 1) * picker.rowSizeForComponent(component).width;
        // One default row height below the middle is the row just after the selected one.
        centre.y += kit::PickerView::defaultRowHeight;
        // The clock moves one second after the tap so the new selection lands, and then the tap's
        // own result is returned.
        const bool tapped = host().tapAt(centre);
        host().advance(1);
        return tapped;
    }
};

TEST_P(AccountFormsRoadTest, RegisterANewNumberWithItsCodeThenLogInWithIt) {
    // Another member logged in on this device before: the form starts with their number.
    ASSERT_TRUE(TamvoRememberedLogin().save(kDemoUser, kDemoPassword));
    auto login = pushToLogin();
    ASSERT_TRUE(login);
    // The remembered login filled the form. The later checks show that registration overwrote this
    // number.
    ASSERT_EQ(login->accountField().text(), kDemoUser);
    ASSERT_TRUE(host().tap(login->registLable()));
    auto screen = openedFrom<TamvoRegistViewController>(*login);
    ASSERT_TRUE(screen);
    settleRequests();

    // Rows are fetched by tag at each use instead of being kept, because the form changes layout
    // after the code is sent.
    auto field = [&](int tag) -> kit::TextField& { return screen->row(tag).titleField(); };
    type(field(regist_form::kMobileTag), kNewMember);
    ASSERT_TRUE(host().tap(screen->countdown().button()));
    settleRequests();
    ASSERT_FALSE(visibleAlert()) << visibleAlert()->message;
    EXPECT_EQ(field(regist_form::kMobileTag).text(), kNewMember);
    // A code sent successfully turns the form to its full layout, which holds the address and zip
    // rows used below.
    ASSERT_TRUE(screen->layout().isFull());
    // Reads the code the sample server issued to this number for the "register" purpose. An empty
    // result means none was sent.
    const std::string code = smsCode(kNewMember, "register");
    ASSERT_FALSE(code.empty());

    type(field(regist_form::kUserNameTag), "新会员");
    type(field(regist_form::kCodeTag), code);
    type(field(regist_form::kPasswordTag), "fresh123");
    type(field(regist_form::kEmailTag), "new@shop.cn");
    ASSERT_TRUE(account_test::dragIntoSight(host(), screen->row(regist_form::kAddressTag).areaText()));
    ASSERT_TRUE(host().tap(screen->row(regist_form::kAddressTag).areaText()));
    host().advance(1);
    ASSERT_FALSE(screen->pickerView().isHidden());
    // Turns the province column (component 0) one row on, so a region other than the placeholder
    // is chosen.
    ASSERT_TRUE(tapNextPickerRow(screen->pickerView(), 0));
    const std::string region = screen->row(regist_form::kAddressTag).areaText().text();
    EXPECT_NE(region, regist_form::kAddressLabelText);
    // The street field is asserted present only after a region has been chosen.
    ASSERT_TRUE(screen->detailAddress());
    type(*screen->detailAddress(), kNewStreet);
    type(field(regist_form::kZipCodeTag), "100020");
    // The keyboard goes down before 注册, as a person closes it to reach the button.
    screen->view()->window()->endEditing(true);
    host().advance(0.5);

    if (auto* phone = dynamic_cast<TamvoRegistViewController_iPhone*>(screen.get()))
        ASSERT_TRUE(host().tap(phone->topBar()->rightButton()));
    else
        ASSERT_TRUE(host().tap(dynamic_cast<TamvoRegistViewController_iPad&>(*screen).registButton()));
    settleRequests();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "注册成功");
    // Pressing the success alert's button leaves the register screen, which must then be out of
    // its window. Registering does not log in.
    ASSERT_TRUE(pressAlertButton(0));
    host().advance(1);
    EXPECT_FALSE(screen->view()->window());
    EXPECT_FALSE(TamvoLoginManager::shareManager()->isLogin());

    // The new member logs in next: the form (and the remembered login) hold the new account.
    EXPECT_EQ(login->accountField().text(), kNewMember);
    EXPECT_EQ(login->passwordField().text(), "fresh123");
    EXPECT_EQ(TamvoRememberedLogin().load().account, kNewMember);
    tapLogIn(*login);
    EXPECT_FALSE(visibleAlert());
    EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
    // Exactly one userLogin post is expected, from tapLogIn; registering posted none.
    EXPECT_EQ(postCount("userLogin"), 1);

    // The region chosen is the new member's 地区; the street with it their first delivery address.
    const bool onPhone = idiom() == kit::Idiom::Phone;
    // The profile screen is opened by its class name for the idiom in use.
    auto profile = std::dynamic_pointer_cast<TamvoPersonViewController>(
        open(onPhone ? "TamvoPersonViewController_iPhone" : "TamvoPersonViewController_iPad"));
    ASSERT_TRUE(profile);
    // Waits for the profile's own requests before its region label is read.
    ASSERT_TRUE(idle());
    EXPECT_EQ(profile->addressLable().text(), region);
    ASSERT_TRUE(open(onPhone ? "TamvoAddressViewController_iPhone" : "TamvoAddressViewController_iPad"));
    ASSERT_TRUE(idle());
    // The address list must show both the street and the region typed at registration.
    EXPECT_TRUE(host().findByText(kNewStreet));
    EXPECT_TRUE(host().findByText(region));
}

TEST_P(AccountFormsRoadTest, RetrieveThePasswordByCodeThenLogInOnTheFormAsItStands) {
    // The second member logged in on this device before: the form holds her old password.
    ASSERT_TRUE(TamvoRememberedLogin().save(kSecondUser, kSecondPassword));
    auto login = pushToLogin();
    ASSERT_TRUE(login);
    ASSERT_EQ(login->accountField().text(), kSecondUser);
    ASSERT_EQ(login->passwordField().text(), kSecondPassword);
    // The password-retrieval screen opens from the login screen's passwdLable.
    ASSERT_TRUE(host().tap(login->passwdLable()));
    auto screen = openedFrom<TamvoFindWordViewController>(*login);
    ASSERT_TRUE(screen);
    // The retrieval screen takes its phone number from the login form's account.
    EXPECT_EQ(screen->phoneNum(), kSecondUser);

    ASSERT_TRUE(host().tap(screen->countdown().button()));
    settleRequests();
    // The code issued for the "retrieve" purpose, separate from a registration code.
    const std::string code = smsCode(kSecondUser, "retrieve");
    ASSERT_FALSE(code.empty());
    type(screen->codeField(), code);
    type(screen->newPasswordField(), "again456");
    type(screen->confirmField(), "again456");
    if (auto* phone = dynamic_cast<TamvoFindWordViewController_iPhone*>(screen.get()))
        ASSERT_TRUE(host().tap(phone->topBar()->rightButton()));
    else
        ASSERT_TRUE(host().tap(dynamic_cast<TamvoFindWordViewController_iPad&>(*screen).confirmButton()));
    settleRequests();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "密码修改成功");
    ASSERT_TRUE(pressAlertButton(0));
    // The HUD must be hidden once the success alert is dismissed.
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    // The tablet screen stays up after the alert and is closed with its back button. The phone
    // screen leaves on its own.
    if (auto* pad = dynamic_cast<TamvoFindWordViewController_iPad*>(screen.get())) {
        EXPECT_TRUE(screen->view()->window());
        ASSERT_TRUE(host().tap(pad->backButton()));
    }
    host().advance(1);
    EXPECT_FALSE(screen->view()->window());

    // The form took the new password, and so did the remembered login.
    EXPECT_EQ(login->accountField().text(), kSecondUser);
    EXPECT_EQ(login->passwordField().text(), "again456");
    EXPECT_EQ(TamvoRememberedLogin().load().password, "again456");
    tapLogIn(*login);
    EXPECT_FALSE(visibleAlert()) << visibleAlert()->message;
    EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
}

TEST_P(AccountFormsRoadTest, ChangeThePasswordThenLogInOnTheNextFormAsItStands) {
    auto login = pushToLogin();
    ASSERT_TRUE(login);
    // Logs in with the demo account first, since changing a password needs a logged-in member.
    logInOnScreen(*login, kDemoUser, kDemoPassword);
    ASSERT_TRUE(TamvoLoginManager::shareManager()->isLogin());
    host().advance(1);

    // The password screen is opened by class name. Its fields are the old password, the new one
    // and the confirmation.
    auto screen = std::dynamic_pointer_cast<TamvoPasswordViewController>(
        open(idiom() == kit::Idiom::Phone ? "TamvoPasswordViewController_iPhone"
                                          : "TamvoPasswordViewController_iPad"));
    ASSERT_TRUE(screen);
    type(screen->oldTextField(), kDemoPassword);
    type(screen->nowTextField(), "fresh123");
    type(screen->comirmField(), "fresh123");
    if (auto* phone = dynamic_cast<TamvoPasswordViewController_iPhone*>(screen.get()))
        ASSERT_TRUE(host().tap(phone->topBar()->rightButton()));
    else
        ASSERT_TRUE(host().tap(dynamic_cast<TamvoPasswordViewController_iPad&>(*screen).saveButton()));
    settleRequests();
    ASSERT_FALSE(visibleAlert()) << visibleAlert()->message;
    // A successful change shows no alert and closes the screen.
    EXPECT_FALSE(screen->view()->window());

    // After logging out, a fresh login screen must be filled from the remembered login, now
    // holding the changed password.
    logOut();
    login = pushToLogin();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->accountField().text(), kDemoUser);
    EXPECT_EQ(login->passwordField().text(), "fresh123");
    tapLogIn(*login);
    EXPECT_FALSE(visibleAlert()) << visibleAlert()->message;
    EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
}

TAMVO_BOTH_IDIOMS(AccountFormsRoadTest);

}  // namespace

}  // namespace regist_road_test
