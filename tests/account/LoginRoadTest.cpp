/*
 * Logs in through the real screens, once with a wrong password and once with the right one.
 * `logInOnScreen` clears each field, taps it and types into it. It then taps the login button for
 * the device (the phone's top bar or the tablet's own button), waits for idle and advances a
 * frame. The second login reuses the same screen, and the third push checks what is remembered
 * afterwards.
 */
#include <gtest/gtest.h>

#include "AccountSteps.h"
#include "account/TamvoLoginViewController_iPad.h"
#include "account/TamvoLoginViewController_iPhone.h"
#include "base/NotificationCenter.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "services/TamvoLoginManager.h"
#include "support/ScreenRoadTest.h"

namespace login_road_test {

namespace {

class LoginRoadTest : public testing_support::ScreenRoadTest {
  protected:
    std::shared_ptr<TamvoLoginViewController> pushToLogin() {
        return account_test::pushToLogin(host(), root());
    }
    // Each field is emptied first, so the second attempt does not type after the "wrong1" left by
    // the first.
    void logInOnScreen(TamvoLoginViewController& screen, std::string_view account,
                       std::string_view password) {
        for (auto [field, text] :
             {std::pair{&screen.accountField(), account}, {&screen.passwordField(), password}}) {
            field->setText("");
            ASSERT_TRUE(host().tap(*field));
            ASSERT_TRUE(host().typeText(text));
        }
        // A screen that is not the phone class is taken as the tablet class, and a reference
        // `dynamic_cast` throws if it is neither.
        if (auto* phone = dynamic_cast<TamvoLoginViewController_iPhone*>(&screen))
            ASSERT_TRUE(host().tap(phone->topBar()->rightButton()));
        else
            ASSERT_TRUE(host().tap(dynamic_cast<TamvoLoginViewController_iPad&>(screen).loginButton()));
        ASSERT_TRUE(idle());
        host().advance(1);
    }
};

TEST_P(LoginRoadTest, WrongPasswordKeepsTheFormTheRightOneLogsInOnce) {
    auto screen = pushToLogin();
    ASSERT_TRUE(screen);
    logInOnScreen(*screen, kDemoUser, "wrong1");
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "用户名或密码错误");
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_EQ(screen->accountField().text(), kDemoUser);
    EXPECT_EQ(screen->passwordField().text(), "wrong1");
    // A refused login posts no `userLogin` notification and leaves the screen presented.
    EXPECT_EQ(postCount("userLogin"), 0);
    EXPECT_TRUE(root()->presentedViewController());

    logInOnScreen(*screen, kDemoUser, kDemoPassword);
    EXPECT_FALSE(visibleAlert());
    EXPECT_EQ(postCount("userLogin"), 1);
    EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
    EXPECT_FALSE(root()->presentedViewController());

    // After a success, a new push builds a new controller, and it already shows the credentials
    // that worked.
    auto next = pushToLogin();
    ASSERT_TRUE(next);
    EXPECT_NE(next, screen);
    EXPECT_EQ(next->accountField().text(), kDemoUser);
    EXPECT_EQ(next->passwordField().text(), kDemoPassword);
}

TAMVO_BOTH_IDIOMS(LoginRoadTest);

}  // namespace

}  // namespace login_road_test
