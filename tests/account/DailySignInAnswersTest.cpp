// What a logged-in member is told for each answer to the daily sign-in, as
// the top bars send it: never nothing, and never "not signed in" when the
// server may have signed her in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/View.h"
#include "services/TamvoDailySignIn.h"
#include "services/TamvoHomeManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoSessionEnd.h"
#include "services/TamvoShopCartManager.h"
#include "services/TamvoUnsettledSends.h"
#include "support/ServicesTest.h"

namespace daily_sign_in_answers_test {

namespace {

class DailySignInAnswersTest : public testing_support::ServicesTest {};

TEST_F(DailySignInAnswersTest, EveryAnswerReachesTheMember) {
    struct Case {
        const char* name;
        // nullptr: the server closes the connection without a byte of
        // answer (it may have signed her in all the same).
        const char* body;
        ProgressHUD::Kind hud;
        std::string text;  // of the HUD, or of the alert when the HUD stays hidden
        bool stillLoggedIn;
        // Without an answer: what the look-up is answered, and what she is told it found.
        const char* lookedUp = nullptr;
        std::string found = {};
    };
    const std::string unknown = "与服务器的连接中断，暂不知道签到是否成功。服务器答复后将为您核对。";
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
        // Signed in today already, by the lost sign-in or before it: that,
        // not that this one earned anything.
        {"no answer, found signed in already", nullptr, ProgressHUD::Kind::hidden, unknown, true,
         R"({"ResultStatus":400})", TamvoUnsettledSends::checked(TamvoDailySignIn::kAlreadySignedText)},
        {"no answer, found signed in already, in the server's words", nullptr, ProgressHUD::Kind::hidden,
         unknown, true, R"({"ResultStatus":400,"message":"今日已签到"})",
         TamvoUnsettledSends::checked("今日已签到")},
        // The lost one was not carried out: the look-up's own ask signed her in.
        {"no answer, signed in by the look-up", nullptr, ProgressHUD::Kind::hidden, unknown, true,
         R"({"ResultStatus":200,"points":5,"shopPoint":331})",
         TamvoUnsettledSends::wordsFor(TamvoDailySignIn::kDeed, TamvoUnsettledSends::Outcome::carriedOut)},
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
        } else {
            EXPECT_EQ(hud().text, c.text);
        }
        if (!c.body) {
            // The server answers again: the day's sign-in is looked up, and
            // what was found replaces the promise in her alert, the one word
            // of it; the reward pops up only for a sign-in she waits on.
            EXPECT_EQ(TamvoUnsettledSends::shared().count(), 1u);
            server().reply("GET", shopPath("registr.action"), testing_support::FakeReply::json(c.lookedUp));
            advance(TamvoUnsettledSends::kFirstLook + 0.5);
            ASSERT_TRUE(runUntil([&] { return TamvoUnsettledSends::shared().count() == 0; }));
            settle();
            ASSERT_TRUE(visibleAlert());
            EXPECT_EQ(visibleAlert()->message, c.found);
            EXPECT_EQ(waitingAlertCount(), 0u);
            EXPECT_NE(hud().kind, ProgressHUD::Kind::success) << hud().text;
            EXPECT_EQ(shopRequests("GET", "registr.action").size(), 2u) << "the sign-in and its look-up";
            EXPECT_FALSE(popUp);
        }
        if (c.stillLoggedIn) {
            if (visibleAlert()) ASSERT_TRUE(pressAlertButton(0));
        } else {
            ASSERT_TRUE(pressAlertButton(0));
            EXPECT_EQ(postCount("pushToLogin"), 1);
        }
        EXPECT_EQ(TamvoLoginManager::shareManager()->isLogin(), c.stillLoggedIn);
        EXPECT_FALSE(visibleAlert());
        ProgressHUD::resetForTesting();
        server().clearLog();
    }
}

}  // namespace

}  // namespace daily_sign_in_answers_test
