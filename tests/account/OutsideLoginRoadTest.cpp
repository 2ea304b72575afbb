/*
 * Tests outside login through the Sina Weibo entry on the login form, for each idiom. In the first
 * test, an unbound account stays logged out and leads to a bind step. That step is a pushed
 * TamvoThirdViewController on the phone, or a 绑定已有账户 text on the tablet. The demo member's
 * credentials then log in and bind the account, and after logout the same outside login logs in
 * with no bind step. In the second test, a cancelled platform login leaves the login form on top
 * with no alert, spinner or login. The fixture adds the server's check key in SetUp, and every
 * step drives the shown screens through the headless host.
 */
#include <gtest/gtest.h>

#include "AccountSteps.h"
#include "account/TamvoBindAccountViewController.h"
#include "account/TamvoBindViewController_iPad.h"
#include "account/TamvoThirdViewController.h"
#include "base/NotificationCenter.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "services/TamvoLoginManager.h"
#include "support/ScreenRoadTest.h"
#include "sys/SocialClient.h"
#include "ui/UnderLineLabel.h"

namespace outside_login_road_test {

namespace {

class OutsideLoginRoadTest : public testing_support::ScreenRoadTest {
  protected:
    void SetUp() override {
        ScreenRoadTest::SetUp();
        // The key the sample server checks outside-login tokens with.
        addSetting("thirdLoginKey", "tamvo-test-third-login-key");
    }
    // The login form is shown as a navigation controller presented over root; a null pointer comes
    // back when nothing is presented or it is not a NavigationController.
    std::shared_ptr<kit::NavigationController> loginNavigation() const {
        return std::dynamic_pointer_cast<kit::NavigationController>(root()->presentedViewController());
    }
    std::shared_ptr<TamvoLoginViewController> pushToLogin() {
        return account_test::pushToLogin(host(), root());
    }
    // Taps the screen centre of the first view showing this text, so the tap lands on whatever is
    // drawn there. It gives false without advancing the clock when no view matches or the tap hits
    // nothing.
    bool tapText(std::string_view text) {
        auto* view = host().findByText(text);
        if (!view || !host().tapAt(host::HeadlessHost::screenCenter(*view))) return false;
        host().advance(1);
        return true;
    }
    // The platform sheet from the login form, then Sina Weibo.
    void logInOutside(TamvoLoginViewController& login) {
        ASSERT_TRUE(host().tap(login.thirdLable()));
        host().advance(1);
        ASSERT_TRUE(tapText("新浪微博"));
        // The platform answer and the login request it starts must settle before the next screen
        // is read.
        ASSERT_TRUE(idle());
        host().advance(1);
    }
};

TEST_P(OutsideLoginRoadTest, UnboundAccountIsBoundToTheDemoMemberAndThenLogsInAlone) {
    const bool phone = idiom() == kit::Idiom::Phone;
    auto login = pushToLogin();
    ASSERT_TRUE(login);
    logInOutside(*login);
    // After the first outside login of an unbound account there is no spinner left and no login
    // yet.
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    EXPECT_FALSE(TamvoLoginManager::shareManager()->isLogin());
    if (phone) {
        auto choice =
            std::dynamic_pointer_cast<TamvoThirdViewController>(loginNavigation()->topViewController());
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->useId().accountId, "sinaweibo-user");
        ASSERT_TRUE(host().tap(choice->bindButton()));
    } else {
        ASSERT_TRUE(tapText("绑定已有账户"));
    }
    host().advance(1);
    // The bind form is a second TamvoLoginViewController subclass pushed on the same navigation,
    // not the first form reused.
    auto bind = std::dynamic_pointer_cast<TamvoLoginViewController>(loginNavigation()->topViewController());
    ASSERT_TRUE(bind);
    EXPECT_NE(bind, login);
    EXPECT_TRUE(bind->registLable().isHidden());
    // Each field is emptied first so the typed text replaces anything the form filled in.
    for (auto [field, text] : {std::pair{&bind->accountField(), std::string_view(kDemoUser)},
                               {&bind->passwordField(), std::string_view(kDemoPassword)}}) {
        field->setText("");
        ASSERT_TRUE(host().tap(*field));
        ASSERT_TRUE(host().typeText(text));
    }
    // Each dynamic_cast to a reference throws std::bad_cast if the bind form is not the idiom's
    // expected class.
    if (phone)
        ASSERT_TRUE(host().tap(dynamic_cast<TamvoBindAccountViewController&>(*bind).topBar()->rightButton()));
    else
        ASSERT_TRUE(host().tap(dynamic_cast<TamvoBindViewController_iPad&>(*bind).loginButton()));
    ASSERT_TRUE(idle());
    host().advance(1);
    EXPECT_FALSE(visibleAlert());
    EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
    EXPECT_EQ(postCount("userLogin"), 1);
    // A null presented controller means the whole login presentation was dismissed after the bind.
    EXPECT_FALSE(root()->presentedViewController());

    logOut();
    auto again = pushToLogin();
    ASSERT_TRUE(again);
    // Only the tablet's bind remembers the account for the form.
    EXPECT_EQ(again->accountField().text(), phone ? "" : kDemoUser);
    logInOutside(*again);
    EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
    // The second count shows the outside login alone posted userLogin again, with no bind step in
    // between.
    EXPECT_EQ(postCount("userLogin"), 2);
    EXPECT_FALSE(root()->presentedViewController());
}

TEST_P(OutsideLoginRoadTest, ACancelledPlatformLoginDoesNothing) {
    auto login = pushToLogin();
    ASSERT_TRUE(login);
    // Makes the next platform login end as cancelled, before the sheet is even opened.
    sys::SocialClient::shared().setCancelNextLogin(true);
    logInOutside(*login);
    EXPECT_FALSE(visibleAlert());
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    EXPECT_FALSE(TamvoLoginManager::shareManager()->isLogin());
    EXPECT_EQ(loginNavigation()->topViewController(), login);
}

TAMVO_BOTH_IDIOMS(OutsideLoginRoadTest);

}  // namespace

}  // namespace outside_login_road_test
