/*
 * Tests the shop's member endpoints: login with an MD5 password, registration and password
 * retrieval through SMS codes, password change, outside-account login and binding, points and
 * coupons, and JSON failures for malformed input. The fixture reads SMS codes straight from the
 * sms_codes table instead of receiving them. It builds outside-account tokens with
 * MemberModule::thirdLoginToken. Several tests change the seeded demo members' passwords or
 * bindings within their own server.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "server/core/Database.h"
#include "server/core/Settings.h"
#include "server/modules/MemberModule.h"

namespace server_test {
namespace member_test {

class MemberTest : public ServerFixture {
  protected:
    // Looks up the code stored for this mobile and purpose and returns an empty string when no row
    // exists.
    std::string smsCode(const std::string& mobile, const std::string& purpose) {
        auto row = server().database().queryOne("SELECT code FROM sms_codes WHERE mobile = ? AND purpose = ?",
                                                {mobile, purpose});
        return row ? row->text("code") : std::string();
    }
    // Builds the token from a default-constructed Settings.
    std::string tokenFor(const std::string& account) {
        server::Settings settings;
        return server::MemberModule::thirdLoginToken(settings, account);
    }
    // Requests a register code, reads it from the database, and posts the form with the extra
    // fields appended after the standard ones.
    Json registerMember(Visitor& visitor, const std::string& mobile, const std::string& password,
                        const Fields& extra = {}) {
        EXPECT_EQ(visitor.shopGet("register!smscode.action", {{"member.username", mobile}})["ResultStatus"],
                  200);
        Fields fields = {{"member.username", mobile},
                         {"member.password", password},
                         {"code", smsCode(mobile, "register")},
                         {"member.name", "新会员"}};
        fields.insert(fields.end(), extra.begin(), extra.end());
        return visitor.shopPost("register.action", fields);
    }
};

TEST_F(MemberTest, LoginAcceptsOnlyTheMd5OfTheRightPassword) {
    auto guest = visitor();
    // The password is sent as md5Hex of the plain text. userid comes back as a string and
    // bbsuserid as a number.
    auto reply = guest.shopGet("login.action",
                               {{"member.username", "13800138000"}, {"member.password", md5Hex("demo123")}});
    EXPECT_EQ(reply["ResultStatus"], 200);
    EXPECT_EQ(reply["userid"], "1");
    EXPECT_EQ(reply["bbsuserid"], 1);
    EXPECT_EQ(reply["isAdmin"], false);
    EXPECT_NE(reply.value("imageUrl", "").find("/pictures/avatars/"), std::string::npos);

    struct Case {
        const char* name;
        Fields fields;
        int status;
    };
    const Case cases[] = {
        {"wrong password", {{"member.username", "13800138000"}, {"member.password", md5Hex("demo124")}}, 403},
        {"plain password", {{"member.username", "13800138000"}, {"member.password", "demo123"}}, 403},
        {"upper-case md5",
         {{"member.username", "13800138000"}, {"member.password", "E0FB043AC1C315F102308B12CB3BB741"}},
         403},
        {"unknown member", {{"member.username", "13700137000"}, {"member.password", md5Hex("demo123")}}, 403},
        {"sql in name", {{"member.username", "' OR '1'='1"}, {"member.password", md5Hex("x")}}, 403},
        {"no password", {{"member.username", "13800138000"}}, 400},
        {"nothing", {}, 400},
    };
    // Each case uses a fresh visitor, so an empty session token proves that this refusal itself
    // logged nobody in.
    for (const auto& c : cases) {
        auto refused = visitor();
        auto answer = refused.shopGet("login.action", c.fields);
        EXPECT_EQ(answer["ResultStatus"], c.status) << c.name;
        EXPECT_TRUE(refused.sessionToken().empty()) << c.name;
    }
}

TEST_F(MemberTest, RegistrationNeedsTheSmsCodeAndLogsInWithTheNewPassword) {
    auto guest = visitor();
    const std::string mobile = "13612345678";
    EXPECT_EQ(guest.shopGet("register!smscode.action", {{"member.username", mobile}})["ResultStatus"], 200);
    auto code = smsCode(mobile, "register");
    ASSERT_EQ(code.size(), 6u);
    // A second request within the minute keeps the first code.
    EXPECT_EQ(guest.shopGet("register!smscode.action", {{"member.username", mobile}})["ResultStatus"], 210);
    EXPECT_EQ(smsCode(mobile, "register"), code);

    Fields form = {
        {"member.username", mobile}, {"member.password", "secret99"}, {"member.email", "a@example.com"}};
    auto wrong = form;
    // Picks a six-digit code guaranteed to differ from the real one.
    wrong.push_back({"code", code == "000000" ? "000001" : "000000"});
    EXPECT_EQ(guest.shopPost("register.action", wrong)["ResultStatus"], 406);
    auto right = form;
    right.push_back({"code", code});
    EXPECT_EQ(guest.shopPost("register.action", right)["ResultStatus"], 200);
    EXPECT_TRUE(guest.sessionToken().empty()) << "registration does not log in";
    // The code is used up, and the number is taken.
    EXPECT_EQ(guest.shopPost("register.action", right)["ResultStatus"], 409);
    EXPECT_EQ(guest.shopGet("register!smscode.action", {{"member.username", mobile}})["ResultStatus"], 409);

    auto member = visitor();
    // Logging in with the password chosen at registration proves the account works.
    member.logIn(mobile, "secret99");
}

TEST_F(MemberTest, FiveWrongGuessesEndACode) {
    auto guest = visitor();
    const std::string mobile = "13612345679";
    guest.shopGet("register!smscode.action", {{"member.username", mobile}});
    auto code = smsCode(mobile, "register");
    for (int i = 0; i < 5; ++i) {
        auto answer = guest.shopPost("register.action", {{"member.username", mobile},
                                                         {"member.password", "secret99"},
                                                         {"code", code == "000000" ? "999999" : "000000"}});
        ASSERT_EQ(answer["ResultStatus"], 406);
    }
    auto late = guest.shopPost(
        "register.action", {{"member.username", mobile}, {"member.password", "secret99"}, {"code", code}});
    EXPECT_EQ(late["ResultStatus"], 406);
}

TEST_F(MemberTest, RegistrationRefusesBadForms) {
    struct Case {
        const char* name;
        Fields fields;
        int status;
    };
    // Malformed fields get 400 before any code is checked. "code never sent" is well formed, but
    // no code was ever requested for that number, so it gets 406.
    const Case cases[] = {
        {"mobile with letters",
         {{"member.username", "1380013800a"}, {"member.password", "secret99"}, {"code", "1"}},
         400},
        {"short mobile",
         {{"member.username", "1380013"}, {"member.password", "secret99"}, {"code", "1"}},
         400},
        {"short password",
         {{"member.username", "13611112222"}, {"member.password", "12345"}, {"code", "1"}},
         400},
        {"long password",
         {{"member.username", "13611112222"}, {"member.password", std::string(17, 'a')}, {"code", "1"}},
         400},
        {"no code", {{"member.username", "13611112222"}, {"member.password", "secret99"}}, 400},
        {"malformed region",
         {{"member.username", "13611112222"},
          {"member.password", "secret99"},
          {"code", "1"},
          {"addressid", "../3"}},
         400},
        {"code never sent",
         {{"member.username", "13611112222"}, {"member.password", "secret99"}, {"code", "123456"}},
         406},
    };
    auto guest = visitor();
    for (const auto& c : cases)
        EXPECT_EQ(guest.shopPost("register.action", c.fields)["ResultStatus"], c.status) << c.name;
    // A two-digit mobile is refused when asking for a code.
    EXPECT_EQ(guest.shopGet("register!smscode.action", {{"member.username", "12"}})["ResultStatus"], 400);
}

TEST_F(MemberTest, PasswordRetrievalResetsOnceAndEndsOldSessions) {
    auto member = demoMember();
    auto guest = visitor();
    const std::string mobile = "13800138000";
    // A number with no member gets 404 from retrieval.
    EXPECT_EQ(guest.shopGet("findpassword.action", {{"member.username", "13700000000"}})["ResultStatus"],
              404);
    EXPECT_EQ(guest.shopGet("findpassword.action", {{"member.username", mobile}})["ResultStatus"], 200);
    auto code = smsCode(mobile, "retrieve");
    EXPECT_EQ(smsCode(mobile, "register"), "") << "codes of one purpose do not serve the other";

    auto checked =
        guest.shopPost("findpassword!findSmsCode.action", {{"member.username", mobile}, {"code", code}});
    ASSERT_EQ(checked["ResultStatus"], 200);
    // The retrieval token is nested in editpasswordParams.
    std::string token = checked["editpasswordParams"].value("codetoken", "");
    ASSERT_FALSE(token.empty());

    Fields reset = {{"member.username", mobile}, {"member.password", "fresh123"}};
    auto forged = reset;
    // Changes only the first character of the token between '0' and '1', so the forged token
    // differs in exactly one place.
    forged.push_back({"codetoken", (token[0] == '0' ? "1" : "0") + token.substr(1)});
    EXPECT_EQ(guest.shopPost("findpassword!editPassWord.action", forged)["ResultStatus"], 406);
    // A real token used for a different member's number is refused.
    auto other =
        Fields{{"member.username", "13900139000"}, {"member.password", "fresh123"}, {"codetoken", token}};
    EXPECT_EQ(guest.shopPost("findpassword!editPassWord.action", other)["ResultStatus"], 406);
    reset.push_back({"codetoken", token});
    EXPECT_EQ(guest.shopPost("findpassword!editPassWord.action", reset)["ResultStatus"], 200);
    EXPECT_EQ(guest.shopPost("findpassword!editPassWord.action", reset)["ResultStatus"], 406)
        << "the token is used up";

    // The reset ends the demo member's existing session.
    EXPECT_EQ(member.shopGet("member!getPoint.action")["ResultStatus"], 401);
    auto again = visitor();
    again.logIn(mobile, "fresh123");
    // The second member's password is untouched by the demo member's reset.
    auto second = visitor();
    second.logIn("13900139000", "demo456");
}

TEST_F(MemberTest, PasswordChangeChecksTheOldPassword) {
    // A guest gets 401, a wrong old password gets 403, and a three-character new password gets
    // 400. Only the last call changes the password.
    EXPECT_EQ(visitor().shopPost("member!modPassword.action",
                                 {{"oldPassword", "demo123"}, {"newPassword", "other123"}})["ResultStatus"],
              401);
    auto member = demoMember();
    EXPECT_EQ(member.shopPost("member!modPassword.action",
                              {{"oldPassword", "demo124"}, {"newPassword", "other123"}})["ResultStatus"],
              403);
    EXPECT_EQ(member.shopPost("member!modPassword.action",
                              {{"oldPassword", "demo123"}, {"newPassword", "abc"}})["ResultStatus"],
              400);
    EXPECT_EQ(member.shopPost("member!modPassword.action",
                              {{"oldPassword", "demo123"}, {"newPassword", "other123"}})["ResultStatus"],
              200);
    auto again = visitor();
    again.logIn("13800138000", "other123");
}

TEST_F(MemberTest, OutsideAccountsNeedTheServiceTokenAndABinding) {
    const std::string account = "outside-7731";
    auto guest = visitor();
    auto ask = [&](const std::string& token) {
        return guest.shopGet("login!thirdLogin.action",
                             {{"member.thirdAccount", account}, {"member.thirdToken", token}});
    };
    // Without a token, or with a token made for a different account, the request is refused with
    // 403. The right token for an account with no binding gets 802 and no session.
    EXPECT_EQ(guest.shopGet("login!thirdLogin.action", {{"member.thirdAccount", account}})["ResultStatus"],
              403);
    EXPECT_EQ(ask(tokenFor("outside-7732"))["ResultStatus"], 403);
    EXPECT_EQ(ask(tokenFor(account))["ResultStatus"], 802);
    EXPECT_TRUE(guest.sessionToken().empty());

    // A bind with a forged token neither logs in nor binds.
    auto binding = visitor();
    auto forged = binding.shopGet("login.action", {{"member.username", "13900139000"},
                                                   {"member.password", md5Hex("demo456")},
                                                   {"member.thirdAccount", account},
                                                   {"member.thirdToken", "feed"}});
    EXPECT_EQ(forged["ResultStatus"], 403);
    // After the forged bind the account still reports 802, so no binding was made.
    EXPECT_EQ(ask(tokenFor(account))["ResultStatus"], 802);

    auto bound = binding.shopGet("login.action", {{"member.username", "13900139000"},
                                                  {"member.password", md5Hex("demo456")},
                                                  {"member.thirdAccount", account},
                                                  {"member.thirdToken", tokenFor(account)}});
    EXPECT_EQ(bound["ResultStatus"], 200);
    auto login = ask(tokenFor(account));
    // Once bound, the outside login signs in as member 2 and gives the guest visitor a working
    // session.
    EXPECT_EQ(login["ResultStatus"], 200);
    EXPECT_EQ(login["userid"], "2");
    EXPECT_EQ(guest.shopGet("member!getPoint.action")["ResultStatus"], 200);

    // Registration after an unbound outside login binds the new member.
    const std::string other = "outside-9000";
    auto newcomer = visitor();
    // Registering with an outside account attached binds it, so the new member can then log in
    // through it.
    EXPECT_EQ(registerMember(
                  newcomer, "13655556666", "secret99",
                  {{"member.thirdAccount", other}, {"member.thirdToken", tokenFor(other)}})["ResultStatus"],
              200);
    auto third = newcomer.shopGet("login!thirdLogin.action",
                                  {{"member.thirdAccount", other}, {"member.thirdToken", tokenFor(other)}});
    EXPECT_EQ(third["ResultStatus"], 200);
}

TEST_F(MemberTest, PointsAndCouponsBelongToTheLoggedInMember) {
    auto member = demoMember();
    auto points = member.shopGet("member!getPoint.action");
    EXPECT_EQ(points["shopPoint"], 320);
    EXPECT_EQ(points["forumPoint"], 88);

    auto all = member.shopGet("coupon!getCouponList.action", {{"status", "0"}});
    ASSERT_EQ(all["ResultStatus"], 200);
    // The demo member has five coupons in all. Each must carry all six keys.
    ASSERT_EQ(all["couponList"].size(), 5u);
    for (const auto& coupon : all["couponList"]) {
        for (const char* key : {"couponnum", "couponsid", "name", "money", "status", "enddate"}) {
            EXPECT_TRUE(coupon.contains(key)) << key;
        }
        if (coupon["couponnum"] == "C20005") EXPECT_EQ(coupon["status"], 5) << "past its end date";
    }
    // Status 2 with product 12 lists two coupons and echoes the product id back as a string.
    auto usable = member.shopGet("coupon!getCouponList.action", {{"status", "2"}, {"productId", "12"}});
    EXPECT_EQ(usable["couponList"].size(), 2u);
    EXPECT_EQ(usable["productCode"], "12");
    // A status that is not a number is refused, and a guest cannot list coupons at all.
    EXPECT_EQ(member.shopGet("coupon!getCouponList.action", {{"status", "two"}})["ResultStatus"], 400);
    EXPECT_EQ(visitor().shopGet("coupon!getCouponList.action")["ResultStatus"], 401);
}

TEST_F(MemberTest, HostileRequestsGetJsonFailures) {
    auto member = demoMember();
    struct Case {
        const char* path;
        Fields fields;
    };
    // A 200000-character value is used for the login fields.
    const std::string huge(200000, '9');
    const Case cases[] = {
        {"login.action", {{"member.username", huge}, {"member.password", huge}}},
        {"login!thirdLogin.action",
         {{"member.thirdAccount", "../../etc/passwd"}, {"member.thirdToken", "%00"}}},
        {"register!smscode.action", {{"member.username", "13800138000'; DROP TABLE members; --"}}},
        {"findpassword.action", {{"member.username", ""}}},
        {"findpassword!findSmsCode.action", {{"member.username", "13800138000"}, {"code", "' OR 1=1 --"}}},
        {"findpassword!editPassWord.action", {{"member.username", "13800138000"}, {"codetoken", "x"}}},
        {"coupon!getCouponList.action", {{"status", "99999999999999999999999"}}},
        {"coupon!getCouponList.action", {{"status", "2"}, {"productId", "1 OR 1"}}},
    };
    for (const auto& c : cases) {
        auto reply = member.shopPost(c.path, c.fields);
        // A reply with no ResultStatus counts as 200 and fails, so every reply must carry a
        // failure status.
        EXPECT_NE(reply.value("ResultStatus", 200), 200) << c.path;
    }
    EXPECT_EQ(member.shopGet("member!getPoint.action")["ResultStatus"], 200)
        << "the member table is still there";
}

}  // namespace member_test
}  // namespace server_test
