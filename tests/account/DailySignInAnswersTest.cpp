// What a logged-in member is told for each answer to the daily sign-in, as
// the top bars send it: never nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/View.h"
#include "services/TamvoDailySignIn.h"
#include "services/TamvoHomeManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoSessionEnd.h"
#include "services/TamvoShopCartManager.h"
#include "support/ServicesTest.h"

namespace daily_sign_in_answers_test {

namespace {

class DailySignInAnswersTest : public testing_support::ServicesTest {};

TEST_F(DailySignInAnswersTest, EveryAnswerReachesTheMember) {
    struct Case {
        const char* name;
        const char* body;  // nullptr: the connection drops
        ProgressHUD::Kind hud;
        std::string text;  // of the HUD, or of the alert when the HUD stays hidden
        bool stillLoggedIn;
    };
    const std::vector<Case> cases{
        {"already signed in", R"({"ResultStatus":400})", ProgressHUD::Kind::success,
         TamvoDailySignIn::kAlreadySignedText, true},
        {"already signed in, in the server's words", R"({"ResultStatus":400,"message":"今日已签到"})",
         ProgressHUD::Kind::success, "今日已签到", true},
        {"server failure", R"({"ResultStatus":999})", ProgressHUD::Kind::error, "系统错误,请联系管理员",
         true},
        {"a status without a message", R"({"ResultStatus":777})", ProgressHUD::Kind::error,
         TamvoHomeManager::kSignInFailedText, true},
        {"not a reply", "<html>busy</html>", ProgressHUD::Kind::error, TamvoHomeManager::kSignInFailedText,
         true},
        {"no answer", nullptr, ProgressHUD::Kind::error, "", true},
        {"login lost", R"({"ResultStatus":401})", ProgressHUD::Kind::hidden, TamvoSessionEnd::kMessage,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        if (c.body)
            server().reply("GET", shopPath("registr.action"), testing_support::FakeReply::text(c.body));
        else
            server().dropConnection("GET", shopPath("registr.action"));
        bool popUp = false;
        TamvoDailySignIn signIn;
        signIn.signIn(*std::make_shared<kit::View>(), {}, [&] { popUp = true; });
        // The spinner of the tap shows first; then what the member is told.
        ASSERT_TRUE(runUntil([&] {
            return (hud().kind != ProgressHUD::Kind::hidden && hud().kind != ProgressHUD::Kind::spinner) ||
                   visibleAlert();
        }));
        EXPECT_FALSE(popUp);
        EXPECT_EQ(hud().kind, c.hud);
        if (c.hud == ProgressHUD::Kind::hidden) {
            ASSERT_TRUE(visibleAlert());
            EXPECT_EQ(visibleAlert()->message, c.text);
            ASSERT_TRUE(pressAlertButton(0));
            EXPECT_EQ(postCount("pushToLogin"), 1);
        } else if (!c.text.empty()) {
            EXPECT_EQ(hud().text, c.text);
        }
        EXPECT_EQ(TamvoLoginManager::shareManager()->isLogin(), c.stillLoggedIn);
        ProgressHUD::resetForTesting();
    }
}

}  // namespace

}  // namespace daily_sign_in_answers_test
