/*
 * Logs the demo member in on the sample server and opens the idiom's password screen by class
 * name. A wrong current password gives an alert and leaves the screen shown. The right one closes
 * the screen, and the new password then works for a fresh login.
 */
#include <gtest/gtest.h>

#include "account/TamvoPasswordViewController_iPad.h"
#include "account/TamvoPasswordViewController_iPhone.h"
#include "kit/Button.h"
#include "kit/TextField.h"
#include "services/TamvoLoginManager.h"
#include "support/ScreenRoadTest.h"

namespace {

class PasswordRoadTest : public testing_support::ScreenRoadTest {
  protected:
    // Clears each field before typing, because the same screen is filled twice and typing would
    // otherwise add to the earlier text. It then taps the idiom's save control and lets the reply
    // settle.
    void save(TamvoPasswordViewController& screen, std::string_view oldPassword,
              std::string_view newPassword) {
        for (auto [field, text] : {std::pair{&screen.oldTextField(), oldPassword},
                                   {&screen.nowTextField(), newPassword},
                                   {&screen.comirmField(), newPassword}}) {
            field->setText("");
            ASSERT_TRUE(host().tap(*field));
            ASSERT_TRUE(host().typeText(text));
        }
        if (auto* phone = dynamic_cast<TamvoPasswordViewController_iPhone*>(&screen))
            ASSERT_TRUE(host().tap(phone->topBar()->rightButton()));
        else
            ASSERT_TRUE(host().tap(dynamic_cast<TamvoPasswordViewController_iPad&>(screen).saveButton()));
        ASSERT_TRUE(idle());
        host().advance(1);
    }
};

TEST_P(PasswordRoadTest, WrongCurrentPasswordAlertsTheRightOneChangesItAndCloses) {
    logIn(kDemoUser, kDemoPassword);
    const bool phone = idiom() == kit::Idiom::Phone;
    auto screen = std::dynamic_pointer_cast<TamvoPasswordViewController>(
        open(phone ? "TamvoPasswordViewController_iPhone" : "TamvoPasswordViewController_iPad"));
    ASSERT_TRUE(screen);

    // The new password passes every form check, so the alert can only come from the server
    // refusing wrong1.
    save(*screen, "wrong1", "fresh123");
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    ASSERT_TRUE(pressAlertButton(0));
    // A non-null window means the screen is still on view after the alert closes.
    EXPECT_TRUE(screen->view()->window());

    save(*screen, kDemoPassword, "fresh123");
    EXPECT_FALSE(visibleAlert());
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    EXPECT_FALSE(screen->view()->window());

    logOut();
    logIn(kDemoUser, "fresh123");
    EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
}

TAMVO_BOTH_IDIOMS(PasswordRoadTest);

}  // namespace
