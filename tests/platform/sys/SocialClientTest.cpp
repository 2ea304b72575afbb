/*
 * Tests the shared social client: the token it derives with HMAC-SHA256, outside login through
 * authorize with its success and failure answers, and how shares and opened URLs are recorded. The
 * client is one per process, so each test resets it on the way in and out. setFlags feeds
 * command-line style flags into the shared settings, which decide the login key and the account
 * the login answers with. Answers arrive through callbacks, and the tests wait for them with
 * runUntil.
 */
#include "SysTest.h"
#include "base/Settings.h"
#include "sys/SocialClient.h"

namespace social_client_test {

namespace {

class SocialClientTest : public sys_test::SysTest {
  protected:
    void SetUp() override {
        SysTest::SetUp();
        // Resetting after the base SetUp keeps state left by an earlier test, such as recorded
        // shares or a pending cancel, out of this one.
        social().reset();
    }
    void TearDown() override {
        social().reset();
        SysTest::TearDown();
    }
    sys::SocialClient& social() { return sys::SocialClient::shared(); }
    void setFlags(std::vector<const char*> argv) {
        // Puts a program name in front, following the argc/argv convention, so {"--x", "y"} is
        // parsed as {"tamvo", "--x", "y"} and the flags start at index 1.
        argv.insert(argv.begin(), "tamvo");
        base::Settings::shared().setFlags(
            base::Settings::parseFlags(static_cast<int>(argv.size()), argv.data()));
    }
};

TEST_F(SocialClientTest, AccessTokenIsHexHmacSha256) {
    // Known answer from the HMAC-SHA256 test vectors.
    EXPECT_EQ(sys::SocialClient::accessToken("what do ya want for nothing?", "Jefe"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST_F(SocialClientTest, OutsideLoginAnswersAnAccountTheServerCanCheck) {
    // The login key and the account id the login should report both come from flags, so each test
    // can choose them.
    setFlags({"--thirdLoginKey", "tamvo-test-third-login-key", "--OutsideAccount", "wx-42"});
    std::optional<sys::OutsideAccount> account;
    bool done = false;
    social().authorize("wechat", [&](const auto& a, const std::string&) {
        account = a;
        done = true;
    });
    // The answer is asynchronous: nothing has arrived when authorize returns, only once runUntil
    // runs the loop.
    EXPECT_FALSE(done);
    ASSERT_TRUE(runUntil([&] { return done; }));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->accountId, "wx-42");
    // The token is the HMAC of the account id under the configured key, so anything holding the
    // same key can recompute it; the next check shows that the key really changes the result.
    EXPECT_EQ(account->accessToken, sys::SocialClient::accessToken("wx-42", "tamvo-test-third-login-key"));
    EXPECT_NE(account->accessToken, sys::SocialClient::accessToken("wx-42", "another-key"));
}

TEST_F(SocialClientTest, OutsideLoginFailsWhenCancelledOrWithoutKey) {
    struct Case {
        const char* name;
        bool withKey;
        bool cancel;
        const char* error;
    };
    // One case cancels with a key set, the other clears the key through an empty flag value and
    // does not cancel; each must answer with no account and its own error text.
    const Case cases[] = {{"cancelled", true, true, "授权已取消"}, {"no key", false, false, "授权失败"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setFlags({c.withKey ? "--thirdLoginKey=k" : "--thirdLoginKey="});
        social().setCancelNextLogin(c.cancel);
        std::optional<std::string> error;
        std::optional<sys::OutsideAccount> account;
        social().authorize("qq", [&](const auto& a, const std::string& e) {
            account = a;
            error = e;
        });
        // error is assigned whenever the callback runs, even on success, so this waits for any
        // answer at all.
        ASSERT_TRUE(runUntil([&] { return error.has_value(); }));
        EXPECT_FALSE(account);
        EXPECT_EQ(*error, c.error);
    }
}

TEST_F(SocialClientTest, SharesAreRecordedAndURLsOfConnectedPlatformsTaken) {
    std::vector<bool> answers;
    social().share({"sinaweibo", "好货", "", "http://shop/1"}, [&](bool ok) { answers.push_back(ok); });
    social().share({"wechat", "", "", ""}, [&](bool ok) { answers.push_back(ok); });  // nothing to share
    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }));
    // Answers come back in the order of the shares: the share with a title and URL succeeds, the
    // empty one fails and is not recorded, so one item is kept.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    ASSERT_EQ(social().sharedItems().size(), 1u);
    EXPECT_EQ(social().sharedItems()[0].target, "sinaweibo");

    social().connectPlatform("wechat", "wx0123456789abcdef");
    // The scheme is matched without regard to case: the app id was registered as "wx0123…" and the
    // URL starts with "WX0123…". An unregistered scheme is refused and not recorded.
    EXPECT_TRUE(social().handleOpenURL("WX0123456789abcdef://oauth?code=1"));
    EXPECT_FALSE(social().handleOpenURL("vyrkApp://tamvopay/?x"));
    EXPECT_EQ(social().handledURLs(), (std::vector<std::string>{"WX0123456789abcdef://oauth?code=1"}));
}

}  // namespace

}  // namespace social_client_test
