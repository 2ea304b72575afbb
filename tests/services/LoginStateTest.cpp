/*
 * Checks that the shared login manager holds no member at the start of a run, and that clearing a
 * member leaves no trace of it. fillMember sets every field to a non-default value and
 * expectNoMember checks each one is back to false, empty or zero. The two tests reach that empty
 * state in different ways: one replaces the instance through a reset, the other clears the
 * instance already in use.
 */
#include <gtest/gtest.h>

#include "services/TamvoLoginManager.h"
#include "support/ServicesTest.h"

namespace login_state_test {

using testing_support::ServicesTest;

namespace {

using LoginStateTest = ServicesTest;

// Sets every field so that a field the reset or clear misses shows up as a non-empty value in
// expectNoMember.
void fillMember(TamvoLoginManager& login) {
    login.setIsLogin(true);
    login.setIsAdmin(true);
    login.setUserID("1001");
    login.setBbsId(501);
    login.setUserNickName("小明");
    login.setImagePath("http://host/avatar/1.png");
    login.setSexString("男");
    login.setSignString("签名");
    login.setAddressString("北京");
    login.setEmailString("a@example.com");
    login.setCredits("120");
    login.setCredits1("30");
}

// Checks the same fields fillMember sets, one expectation each, so a failure names the field that
// was left over.
void expectNoMember(const TamvoLoginManager& login) {
    EXPECT_FALSE(login.isLogin());
    EXPECT_FALSE(login.isAdmin());
    EXPECT_EQ(login.userID(), "");
    EXPECT_EQ(login.bbsId(), 0);
    EXPECT_EQ(login.userNickName(), "");
    EXPECT_EQ(login.imagePath(), "");
    EXPECT_EQ(login.sexString(), "");
    EXPECT_EQ(login.signString(), "");
    EXPECT_EQ(login.addressString(), "");
    EXPECT_EQ(login.emailString(), "");
    EXPECT_EQ(login.credits(), "");
    EXPECT_EQ(login.credits1(), "");
}

TEST_F(LoginStateTest, EveryStartBeginsLoggedOutWithNoMember) {
    auto login = TamvoLoginManager::shareManager();
    // Repeated calls return the same instance until a reset.
    EXPECT_EQ(TamvoLoginManager::shareManager(), login);
    fillMember(*login);

    // A new run of the program: nothing of the previous member is kept.
    TamvoLoginManager::resetForTesting();
    auto fresh = TamvoLoginManager::shareManager();
    // The reset must yield a new instance rather than empty the old one, so the fields are checked
    // on `fresh`.
    EXPECT_NE(fresh, login);
    expectNoMember(*fresh);
}

TEST_F(LoginStateTest, ClearMemberLeavesNothingOfThePreviousMember) {
    auto login = TamvoLoginManager::shareManager();
    fillMember(*login);
    login->clearMember();
    expectNoMember(*login);
}

}  // namespace

}  // namespace login_state_test
