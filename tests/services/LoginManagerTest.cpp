// The login manager's operations against the fake server: each road of the
// account requests, then the whole follow-up of an accepted login (cart
// merge, profile, points) with the login state and notifications it leaves.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ServiceRoads.h"
#include "base/NotificationCenter.h"
#include "net/CookieJar.h"
#include "net/HttpClient.h"
#include "services/ShopCartStore.h"
#include "services/TamvoCommon.h"
#include "services/TamvoCouponItem.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoNotiCenter.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "support/ServicesTest.h"

namespace login_manager_test {

using namespace testing_support;

namespace {

// Every test reaches the manager through shareManager. Later checks read the state an earlier call
// left on it, such as the login, the credits or an operation under way.
std::shared_ptr<TamvoLoginManager> login() {
    return TamvoLoginManager::shareManager();
}

// The ids arrive as text; the accepted-login test expects userID() "1001" and bbsId() the number
// 501. The reply carries no name, so the nickname stays empty until the profile is read.
const std::string kLoginReply =
    R"({"ResultStatus":200,"bbsuserid":"501","imageUrl":"http://pictures/a.png","isAdmin":true,"userid":"1001"})";
const std::string kEmptyCart = R"({"ResultStatus":200,"cartitem":[]})";
// The forum's profile reply. The accepted-login test expects sex 0 to read as 女, and img to be
// joined to the server's root to give the avatar path.
const std::string kProfile =
    R"({"ResultStatus":200,"address":"深圳","email":"a@b.cn","img":"avatars/1.png","name":"小明","sex":0,"sign":"你好"})";

ShopCartStore deviceCart() {
    return TamvoShopCartManager::shopCartManager()->deviceCart();
}

// Stores one device line whose total is price times quantity, for example 1999.5 × 2 = 3999.
// ASSERT_EQ in a void helper returns from the helper only, so the calling test goes on with the
// failure recorded.
void addDeviceRow(const std::string& goodsId, int quantity, double price) {
    TamvoShopCartItem line;
    line.setGoodsId(goodsId);
    line.setGoodsName("手机 " + goodsId);
    line.setGoodsImage("g/" + goodsId + ".png");
    line.setGoodsPrice(price);
    line.setGoodsNum(quantity);
    line.setTotalPrice(price * quantity);
    ASSERT_EQ(deviceCart().add(line), ShopCartStore::Result::saved);
}

// Returns the ids in the order lines() gives them, which is goods-id order as text: adding "9" and
// then "10" reads back as "10", "9".
std::vector<std::string> deviceGoods() {
    std::vector<std::string> ids;
    for (const auto& line : deviceCart().lines()) ids.push_back(line->goodsId());
    return ids;
}

class LoginManagerTest : public RoadTest {
  protected:
    // The text the notification center's table gives a status code, or "?" when it has none; a
    // refusal's alert is compared against it.
    static std::string tableText(int code) {
        return TamvoNotiCenter::shareCenter()->messageForStatusCode(code).value_or("?");
    }

    // The answers of a login's follow-up requests.
    void answerFollowUps(const std::string& merge, const std::string& points) {
        // Her server cart reads empty. Only the merge and points answers change from test to test,
        // and the profile always comes from the forum.
        answer("GET", "cart_item!list.action", kEmptyCart);
        answer("POST", "cart_item!merger.action", merge);
        answer("GET", "member!getPoint.action", points);
        replyForum("POST", "getMemberInfo.action", kProfile);
    }

    // The device holds session `id`, as after a login: the server sets it on a points read.
    void takeSession(const std::string& id) {
        // The points read is made only to carry the Set-Cookie header, so the cookie jar holds
        // JSESSIONID=id without any login state being set.
        server().reply(
            "GET", shopPath("member!getPoint.action"),
            testing_support::FakeReply{200,
                                       status(200),
                                       "application/json; charset=utf-8",
                                       {{"Set-Cookie", "JSESSIONID=" + id + "; Path=/; HttpOnly"}}});
        run([](BlockProbe& p) { login()->getGradeInfo(p.done(), p.failure()); });
    }

    // Sends the username and the MD5 text of the password; complete gets the raw reply and failure
    // the error. It is static so that capture-less lambdas can pass it on.
    static void logInWithPassword(BlockProbe& p) {
        login()->loginWithUserName(
            {{"member.username", "13800000000"}, {"member.password", TamvoCommon::MD5StringFrom("secret1")}},
            p.complete(), p.failure());
    }
};

// The account requests, each road: what the server got, which block ran
// (and which alert was already up), and the alert left on screen.
TEST_F(LoginManagerTest, EveryRoad) {
    // Must equal what logInWithPassword sends: the MD5 text of its password, never the plain one.
    const TextPairs kPassword{{"member.username", "13800000000"},
                              {"member.password", "e5e86212b9af265ceaa0d65f329d0f32"}};
    const TextPairs kOutside{{"member.thirdAccount", "qq-123"}, {"member.thirdToken", "5e1f"}};
    const TextPairs kMobile{{"member.username", "13800000000"}};
    auto password = [](BlockProbe& p) { logInWithPassword(p); };
    auto outside = [&](BlockProbe& p) { login()->thirdLogin(paramsOf(kOutside), p.complete(), p.failure()); };
    auto registration = [](BlockProbe& p) {
        login()->registerLogin({{"telPhone", "13800000000"}, {"code", "1234"}, {"passWord", "secret1"}},
                               p.done(), p.failure());
    };
    // What registration's screen keys become on the wire: telPhone goes out as member.username and
    // passWord as member.password, unhashed.
    const TextPairs kRegistration{
        {"member.username", "13800000000"}, {"code", "1234"}, {"member.password", "secret1"}};
    auto smsCode = [](BlockProbe& p) { login()->getPhoneMessage("13800000000", p.complete(), p.failure()); };
    auto retrieval = [](BlockProbe& p) { login()->findPassword("13800000000", p.done(), p.failure()); };
    auto points = [](BlockProbe& p) { login()->getGradeInfo(p.done(), p.failure()); };
    auto coupons = [](BlockProbe& p) {
        login()->getCouponList({{"status", "0"}}, p.complete<TamvoLoginManager::Coupons>(), p.failure());
    };
    // Two entries give "complete 2"; a reply with no couponList at all gives "complete 0".
    const std::string kCoupons =
        R"({"ResultStatus":200,"couponList":[{"couponnum":"A1"},{"couponnum":"B2"}]})";

    // Each road names the request the server must get and its parameters, the operation, the
    // server's answer, the blocks recorded and the alert left. A status refusal is recorded as
    // fail(-,-) and a dropped connection as fail(request,error); an alert "#n" means the table's
    // text for n. Status 802 from the outside login, and 200 or 210 for the SMS code, reach
    // complete with the whole reply and leave no alert. A dropped points read gives fail(-,-) with
    // no alert.
    const std::vector<ServiceRoad> roads{
        {"login refused",
         "GET",
         "login.action",
         kPassword,
         password,
         status(403),
         {"fail(-,-)"},
         {.alert = "#403"}},
        {"login no answer",
         "GET",
         "login.action",
         kPassword,
         password,
         kDrop,
         {"fail(request,error)"},
         {.alert = "网络连接失败", .title = ""}},
        {"outside account not bound",
         "GET",
         "login!thirdLogin.action",
         kOutside,
         outside,
         R"({"ResultStatus":802})",
         {R"(complete {"ResultStatus":802})"}},
        {"outside account refused",
         "GET",
         "login!thirdLogin.action",
         kOutside,
         outside,
         status(403),
         {"fail(-,-)"},
         {.alert = "#403"}},
        // The screen says it: the error goes along.
        {"outside account no answer",
         "GET",
         "login!thirdLogin.action",
         kOutside,
         outside,
         kDrop,
         {"fail(request,error)"}},
        {"registered",
         "POST",
         "register.action",
         kRegistration,
         registration,
         status(200),
         {"done after 注册成功"},
         {.alert = "注册成功", .title = ""}},
        {"registration refused",
         "POST",
         "register.action",
         kRegistration,
         registration,
         status(409),
         {"fail(-,-)"},
         {.alert = "#409"}},
        // The screen says it: the server may have registered her all the same.
        {"registration no answer",
         "POST",
         "register.action",
         kRegistration,
         registration,
         kDrop,
         {"fail(request,error)"}},
        {"SMS code sent",
         "GET",
         "register!smscode.action",
         kMobile,
         smsCode,
         status(200),
         {"complete " + status(200)}},
        {"SMS code sent before",
         "GET",
         "register!smscode.action",
         kMobile,
         smsCode,
         status(210),
         {"complete " + status(210)}},
        {"SMS code refused",
         "GET",
         "register!smscode.action",
         kMobile,
         smsCode,
         status(1002),
         {"fail(-,-)"},
         {.alert = "#1002"}},
        {"SMS code no answer",
         "GET",
         "register!smscode.action",
         kMobile,
         smsCode,
         kDrop,
         {"fail(request,error)"}},
        // The retrieval code reports every outcome.
        {"retrieval code sent", "GET", "findpassword.action", kMobile, retrieval, status(200), {"done"}},
        {"retrieval code refused",
         "GET",
         "findpassword.action",
         kMobile,
         retrieval,
         status(1001),
         {"fail(-,-)"},
         {.alert = "#1001"}},
        {"retrieval code 999",
         "GET",
         "findpassword.action",
         kMobile,
         retrieval,
         status(999),
         {"fail(-,-)"},
         {.alert = "#999"}},
        {"retrieval code no answer",
         "GET",
         "findpassword.action",
         kMobile,
         retrieval,
         kDrop,
         {"fail(request,error)"}},
        {"points",
         "GET",
         "member!getPoint.action",
         {},
         points,
         R"({"ResultStatus":200,"shopPoint":1})",
         {"done"}},
        {"points refused",
         "GET",
         "member!getPoint.action",
         {},
         points,
         status(999),
         {"fail(-,-)"},
         {.alert = "#999"}},
        {"points no answer", "GET", "member!getPoint.action", {}, points, kDrop, {"fail(-,-)"}},
        {"coupons",
         "GET",
         "coupon!getCouponList.action",
         {{"status", "0"}},
         coupons,
         kCoupons,
         {"complete 2"}},
        {"no coupon list",
         "GET",
         "coupon!getCouponList.action",
         {{"status", "0"}},
         coupons,
         status(200),
         {"complete 0"}},
        {"coupons refused",
         "GET",
         "coupon!getCouponList.action",
         {{"status", "0"}},
         coupons,
         status(500),
         {"fail(-,-)"},
         {.alert = "#500"}},
        {"coupons no answer",
         "GET",
         "coupon!getCouponList.action",
         {{"status", "0"}},
         coupons,
         kDrop,
         {"fail(request,error)"}},
    };
    runRoads(roads, Api::shop, false);
}

// The whole follow-up of an accepted login: state from the login reply, the
// login complete once the points have come, while the merge and the profile
// are still out; the device rows removed only once the merge succeeded.
TEST_F(LoginManagerTest, AcceptedLoginMergesTheCartLoadsProfileAndPoints) {
    // "9" is added first and "10" second, so the checks below see the device's own order rather
    // than the order of adding.
    addDeviceRow("9", 2, 1999.5);
    addDeviceRow("10", 1, 49);
    // The session cookie of the shop login is what the later requests, the
    // forum's profile read included, are known by.
    auto loginReply = FakeReply::json(kLoginReply);
    // The session cookie rides on the login reply; every later shop and forum request must carry
    // s1001.
    loginReply.headers.emplace_back("Set-Cookie", "JSESSIONID=s1001; Path=/");
    server().reply("GET", shopPath("login.action"), loginReply);
    answer("GET", "member!getPoint.action", R"({"ResultStatus":200,"forumPoint":30,"shopPoint":"120"})");
    answer("GET", "cart_item!list.action", kEmptyCart);
    // The merge and profile answers are held, so every check up to the release sees the login
    // complete while both requests are still out.
    server().hold("POST", shopPath("cart_item!merger.action"), FakeReply::json(status(200)));
    server().hold("POST", forumPath("getMemberInfo.action"), FakeReply::json(kProfile));
    std::vector<std::string> rowsWhenMerged;
    // Takes the device rows at the moment reloadShopChart is posted. Both rows are expected there,
    // so they are removed only after that notification.
    base::NotificationCenter::defaultCenter().addObserver(
        this, "reloadShopChart", [&](const base::Notification&) { rowsWhenMerged = deviceGoods(); });

    auto probe = run(logInWithPassword);

    // The login has completed with the raw reply, even though the merge and the profile are still
    // held.
    EXPECT_EQ(probe.events, std::vector<std::string>{"complete " + kLoginReply});
    auto state = login();
    EXPECT_TRUE(state->isLogin());
    EXPECT_EQ(state->userID(), "1001");
    EXPECT_EQ(state->bbsId(), 501);
    EXPECT_TRUE(state->isAdmin());
    EXPECT_EQ(state->imagePath(), "http://pictures/a.png");
    EXPECT_EQ(state->userNickName(), "");
    // credits comes from shopPoint, the text "120"; credits1 comes from forumPoint, the number 30
    // read as "30".
    EXPECT_EQ(state->credits(), "120");
    EXPECT_EQ(state->credits1(), "30");
    // The rows stay on the device while the merge is held.
    EXPECT_EQ(deviceGoods(), (std::vector<std::string>{"10", "9"}));
    EXPECT_EQ(accountNotifications(), std::vector<std::string>{});

    // The merge carries the device lines in goods-id order, as JSON text,
    // once her cart was read (what a merge whose answer never came is judged against).
    ASSERT_TRUE(server().waitForRequests(5));
    EXPECT_EQ(shopRequests("GET", "cart_item!list.action").size(), 1u);
    auto merge = shopRequests("POST", "cart_item!merger.action");
    ASSERT_EQ(merge.size(), 1u);
    // Each line goes as an id and a quantity, "10" before "9", all in one cartItems field.
    EXPECT_EQ(merge[0].form,
              (TextPairs{{"cartItems", R"([{"id":"10","quantity":1},{"id":"9","quantity":2}])"}}));
    EXPECT_EQ(shopRequests("GET", "login.action").at(0).query,
              (TextPairs{{"member.username", "13800000000"},
                         {"member.password", "e5e86212b9af265ceaa0d65f329d0f32"}}));
    EXPECT_EQ(shopRequests("GET", "member!getPoint.action").at(0).query, TextPairs{});

    // The session set by the login reply is the one that the points read, the merge and the
    // forum's profile read are all sent under.
    EXPECT_EQ(shopRequests("GET", "member!getPoint.action").at(0).cookie("JSESSIONID"), "s1001");
    EXPECT_EQ(merge[0].cookie("JSESSIONID"), "s1001");
    EXPECT_EQ(forumRequests("POST", "getMemberInfo.action").at(0).cookie("JSESSIONID"), "s1001");

    // Lets the held merge and profile be answered.
    server().release();
    // Waits both for the profile notification and for the device rows to be removed, which follows
    // an accepted merge.
    ASSERT_TRUE(runUntil([&] { return postCount("updataPersonInfo") == 1 && deviceGoods().empty(); }));
    EXPECT_EQ(rowsWhenMerged, (std::vector<std::string>{"10", "9"}));
    EXPECT_EQ(postCount("reloadShopChart"), 1);
    // Neither the login nor its follow-ups post userLogin.
    EXPECT_EQ(postCount("userLogin"), 0);
    // The profile's picture replaces the one from the login reply, joined to the server's root
    // with one slash.
    EXPECT_EQ(state->imagePath(), server().url() + "/avatars/1.png");
    EXPECT_EQ(state->userNickName(), "小明");
    EXPECT_EQ(state->sexString(), "女");
    EXPECT_EQ(state->signString(), "你好");
    EXPECT_EQ(state->addressString(), "深圳");
    EXPECT_EQ(state->emailString(), "a@b.cn");
    // With every follow-up answered, no login is under way.
    EXPECT_FALSE(state->isLoginUnderWay());
    // The observer's lambda holds references to this test's locals, so it must not outlive the
    // test.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

// However the points request ends, the login completes; a refusal's alert
// comes after. A refused merge keeps the device rows for the next login.
TEST_F(LoginManagerTest, LoginCompletesWhateverThePointsAndTheMergeAnswer) {
    struct Case {
        std::string name;
        std::string points;
        std::string merge;
        std::string alert;  // the table's text for this code, or empty
        std::vector<std::string> rowsAfter;
    };
    // A points refusal raises its table alert, while a dropped points read raises none. Only a
    // merge that does not succeed, whether refused or dropped, leaves row "5" on the device.
    const std::vector<Case> cases{
        {"points refused", status(999), status(200), "#999", {}},
        {"points no answer", kDrop, status(200), "", {}},
        {"merge refused", R"({"ResultStatus":200,"shopPoint":1})", status(999), "", {"5"}},
        {"merge no answer", R"({"ResultStatus":200,"shopPoint":1})", kDrop, "", {"5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh manager, no queued alerts, an empty request log and
        // exactly one device row, "5".
        TamvoLoginManager::resetForTesting();
        kit::AlertView::resetQueue();
        server().clearLog();
        deviceCart().removeAll(deviceGoods());
        addDeviceRow("5", 1, 10);
        answer("GET", "login.action", kLoginReply);
        answerFollowUps(c.merge, c.points);

        auto probe = run(logInWithPassword);
        // The login completes before the merge ends, so the rows are checked only once no merge is
        // under way and everything has settled.
        ASSERT_TRUE(runUntil([&] { return !login()->isCartMergeUnderWay(); }));
        settle();
        EXPECT_EQ(deviceGoods(), c.rowsAfter);

        EXPECT_EQ(probe.events, std::vector<std::string>{"complete " + kLoginReply});
        EXPECT_TRUE(login()->isLogin());
        auto alert = visibleAlert();
        // For "#999", substr(1) gives "999" and stoi gives 999, so the alert must show
        // tableText(999). An empty alert field means no alert may be up.
        EXPECT_EQ(alert ? alert->message : "",
                  c.alert.empty() ? "" : tableText(std::stoi(c.alert.substr(1))));
    }
}

// A merge whose answer never came stays hers past a logout: another
// member's login merges none of its lines, and at her next login it is
// looked up first; found in her cart, the device gives the lines up and
// nothing is merged again.
TEST_F(LoginManagerTest, AMergeWhoseAnswerNeverCameIsLookedUpAtHerNextLoginAndIsNobodyElses) {
    addDeviceRow("5", 1, 10);
    answer("GET", "login.action", kLoginReply);
    // The merge's answer is dropped, so her row stays on the device as a merge whose outcome is
    // unknown.
    answerFollowUps(kDrop, status(200));
    run(logInWithPassword);
    ASSERT_TRUE(runUntil([&] { return !login()->isCartMergeUnderWay(); }));
    settle();
    EXPECT_EQ(deviceGoods(), std::vector<std::string>{"5"});
    login()->logout({});

    // Another member, userid 1002, logs in while the row is still on the device.
    answer("GET", "login.action", R"({"ResultStatus":200,"bbsuserid":"502","userid":"1002"})");
    answerFollowUps(status(200), status(200));
    run(logInWithPassword);
    // Moves the clock past the first look at unsettled sends, so any check of that send has had
    // time to run.
    advance(TamvoUnsettledSends::kFirstLook + 0.5);
    settle();
    // The log is not cleared, so the one merge counted is the first login's.
    EXPECT_EQ(shopRequests("POST", "cart_item!merger.action").size(), 1u) << "merged into another's cart";
    EXPECT_EQ(deviceGoods(), std::vector<std::string>{"5"});
    login()->logout({});

    answer("GET", "login.action", kLoginReply);
    // Her cart now holds product 5, the line the dropped merge carried.
    answer("GET", "cart_item!list.action",
           R"({"ResultStatus":200,"cartitem":[{"productid":"5","cartid":"77","quantity":1}]})");
    run(logInWithPassword);
    advance(TamvoUnsettledSends::kFirstLook + 0.5);
    // settle runs inside the condition so that each poll lets the answers to the lookup be
    // handled.
    ASSERT_TRUE(runUntil([&] {
        settle();
        return deviceGoods().empty();
    }));
    // Found in her cart, the line is given up without a second merge being sent.
    EXPECT_EQ(shopRequests("POST", "cart_item!merger.action").size(), 1u);
    EXPECT_TRUE(tap_outcome::wordsShown().empty()) << "nobody asked for it: " << tap_outcome::wordsShown();
}

// A points request that is never answered ends with the client's time-out,
// and the login completes then.
TEST_F(LoginManagerTest, LoginCompletesWhenThePointsNeverAnswer) {
    // A 0.3-second time-out on the shop client ends the held points read quickly.
    TamvoNetManager::shareManager()->shopClient()->setTimeout(0.3);
    answer("GET", "login.action", kLoginReply);
    answerFollowUps(status(200), status(200));
    // Held with no reply at all, so only the time-out can end it.
    server().hold("GET", shopPath("member!getPoint.action"));

    auto probe = run(logInWithPassword, 10.0);

    EXPECT_EQ(probe.events, std::vector<std::string>{"complete " + kLoginReply});
    EXPECT_TRUE(login()->isLogin());
    EXPECT_FALSE(login()->isLoginUnderWay());
    // With no points answer, the credits stay empty.
    EXPECT_EQ(login()->credits(), "");
}

// A second tap while the login is under way starts nothing: one login, one
// merge. Once it has ended, a login can start again.
TEST_F(LoginManagerTest, RepeatedLoginWhileOneIsUnderWayIsIgnored) {
    addDeviceRow("5", 1, 10);
    server().hold("GET", shopPath("login.action"), FakeReply::json(kLoginReply));
    answerFollowUps(status(200), status(200));

    // The first login is started by hand rather than through run, so the test can go on while its
    // reply is held.
    BlockProbe first;
    logInWithPassword(first);
    first.issued();
    // Once the login request has reached the server, the login is under way.
    ASSERT_TRUE(server().waitForRequests(1));
    // A password login and an outside login started now must send nothing and call no block.
    auto second = run([](BlockProbe& p) {
        logInWithPassword(p);
        login()->thirdLogin({{"member.thirdAccount", "qq-1"}, {"member.thirdToken", "t"}}, p.complete(),
                            p.failure());
    });
    EXPECT_TRUE(login()->isLoginUnderWay());

    server().release();
    ASSERT_TRUE(runUntil([&] { return first.settled(); }));
    // The device rows go only once the single merge has succeeded.
    ASSERT_TRUE(runUntil([&] { return deviceGoods().empty(); }));
    EXPECT_EQ(first.events, std::vector<std::string>{"complete " + kLoginReply});
    EXPECT_TRUE(second.events.empty());
    EXPECT_EQ(shopRequests("GET", "login.action").size(), 1u);
    EXPECT_TRUE(shopRequests("GET", "login!thirdLogin.action").empty());
    EXPECT_EQ(shopRequests("POST", "cart_item!merger.action").size(), 1u);

    // After the first login has ended, a new one goes through, making two login requests in all.
    answer("GET", "login.action", kLoginReply);
    auto again = run(logInWithPassword);
    EXPECT_EQ(again.events, std::vector<std::string>{"complete " + kLoginReply});
    EXPECT_EQ(shopRequests("GET", "login.action").size(), 2u);
}

// An accepted outside login sends the account with its token and then runs
// the same follow-up as a password login.
TEST_F(LoginManagerTest, AcceptedOutsideLoginFollowsUpLikeALogin) {
    answer("GET", "login!thirdLogin.action", kLoginReply);
    // The points reply carries shopPoint as the text "7", which is read back as credits.
    answerFollowUps(status(200), R"({"ResultStatus":200,"shopPoint":"7"})");

    auto probe = run([](BlockProbe& p) {
        // The key constants must be the server's member.thirdAccount and member.thirdToken, as the
        // query checked below shows.
        login()->thirdLogin(
            {{TamvoLoginManager::kThirdAccountKey, "qq-123"}, {TamvoLoginManager::kThirdTokenKey, "5e1f"}},
            p.complete(), p.failure());
    });

    EXPECT_EQ(probe.events, std::vector<std::string>{"complete " + kLoginReply});
    EXPECT_TRUE(login()->isLogin());
    EXPECT_EQ(login()->userID(), "1001");
    EXPECT_EQ(login()->credits(), "7");
    EXPECT_EQ(shopRequests("GET", "login!thirdLogin.action").at(0).query,
              (TextPairs{{"member.thirdAccount", "qq-123"}, {"member.thirdToken", "5e1f"}}));
    // The outside login posts the same reloadShopChart and updataPersonInfo that a password login
    // does.
    ASSERT_TRUE(
        runUntil([&] { return postCount("reloadShopChart") == 1 && postCount("updataPersonInfo") == 1; }));
    // An empty device cart has nothing to merge: nothing is sent.
    EXPECT_TRUE(shopRequests("POST", "cart_item!merger.action").empty());
}

TEST_F(LoginManagerTest, ProfileFillsTheTextsAndAnnouncesThem) {
    struct Case {
        std::string profile;
        std::string sex;
        std::string imagePath;  // after the site root
        std::string nickName;
    };
    // sex 1 reads as 男, and "0" given as text reads as 女. A profile without sex or name leaves
    // those texts empty.
    const std::vector<Case> cases{
        {R"({"ResultStatus":200,"sex":1,"img":"a/1.png","name":"小明"})", "男", "a/1.png", "小明"},
        {R"({"ResultStatus":200,"sex":"0","img":"a/1.png"})", "女", "a/1.png", ""},
        // Without a picture the avatar path stays empty, not the bare site root.
        {R"({"ResultStatus":200,"name":"小红"})", "", "", "小红"},
        {R"({"ResultStatus":200,"img":""})", "", "", ""},
    };
    logIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        // Set to non-empty values first, so that a profile lacking them is seen to clear them
        // rather than keep the old ones.
        login()->setImagePath("http://pictures/old.png");
        login()->setSexString("男");
        replyForum("POST", "getMemberInfo.action", c.profile);
        // Taken before the read, because each case adds exactly one updataPersonInfo.
        int before = postCount("updataPersonInfo");

        login()->getPersonInfo();
        ASSERT_TRUE(runUntil([&] { return postCount("updataPersonInfo") == before + 1; }));

        EXPECT_EQ(login()->sexString(), c.sex);
        EXPECT_EQ(login()->imagePath(), c.imagePath.empty() ? "" : server().url() + "/" + c.imagePath);
        EXPECT_EQ(login()->userNickName(), c.nickName);
    }
}

// Logout: the login on the device ends within the call, every member field
// and the session cookie with it, whatever the server then does; the server
// is told under the session the device had, and nothing waits for it.
TEST_F(LoginManagerTest, ALogoutEndsTheLoginAtOnceAndTellsTheServerUnderTheSessionItHad) {
    using testing_support::FakeReply;
    // Each answer the server may give, down to none at all; the device's side of the logout must
    // be the same for every one.
    const std::vector<std::pair<const char*, std::optional<std::string>>> answers{
        {"accepted", status(200)},
        {"refused", status(500)},
        {"dropped", std::string(kDrop)},
        {"error page", std::string(kHtml500)},
        {"never answered", std::nullopt}};
    for (const auto& [name, answered] : answers) {
        SCOPED_TRACE(name);
        // Each pass opens session s1 and a member with a nickname and credits, so the logout has
        // fields to clear.
        takeSession("s1");
        logIn("1001", 501);
        login()->setUserNickName("小明");
        login()->setCredits("120");
        if (answered)
            answer("GET", "logout.action", *answered);
        else
            server().hold("GET", shopPath("logout.action"), FakeReply::json(status(200)));
        server().clearLog();
        const auto before = accountNotifications().size();
        // Stays empty unless the callback runs, so a missing call can be told apart from false.
        std::optional<bool> endedHere;
        std::size_t notificationsAtDone = 0;

        login()->logout([&](bool ended) {
            endedHere = ended;
            notificationsAtDone = accountNotifications().size();
        });

        // Ended within the call, before any answer could come.
        EXPECT_EQ(endedHere, std::optional<bool>(true));
        EXPECT_FALSE(login()->isLogin());
        EXPECT_EQ(login()->userID(), "");
        EXPECT_EQ(login()->userNickName(), "");
        EXPECT_EQ(login()->credits(), "");
        EXPECT_FALSE(net::CookieJar::shared().cookie("JSESSIONID").has_value());
        EXPECT_EQ(notificationsAtDone, before) << "\"userlogout\" follows the completion";
        ASSERT_EQ(accountNotifications().size(), before + 1);
        EXPECT_EQ(accountNotifications().back(), "userlogout");

        ASSERT_TRUE(server().waitForRequests(1));
        const auto sent = shopRequests("GET", "logout.action");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].query, TextPairs{});
        EXPECT_EQ(sent[0].cookie("JSESSIONID"), "s1") << "the server cannot tell whose session ends";
        // Releases the held reply so the next pass starts with no request out. Whatever came back,
        // no alert and no second notification may follow.
        if (!answered) server().release();
        settle();
        EXPECT_FALSE(login()->isLogin());
        EXPECT_FALSE(visibleAlert().has_value());
        EXPECT_EQ(accountNotifications().size(), before + 1);
    }
}

// Nobody logged in: nothing to end, nothing sent.
TEST_F(LoginManagerTest, ALogoutWithNobodyLoggedInSendsNothing) {
    std::optional<bool> endedHere;
    login()->logout([&](bool ended) { endedHere = ended; });
    settle();
    // false, because there was no login to end.
    EXPECT_EQ(endedHere, std::optional<bool>(false));
    EXPECT_EQ(server().requestCount(), 0u);
    EXPECT_EQ(accountNotifications(), std::vector<std::string>{});
}

// A login begun while the logout still waits gives the logout up: its
// answer, which drops the session cookie, cannot end the new session.
TEST_F(LoginManagerTest, ALoginWhileTheLogoutWaitsKeepsTheNewSession) {
    using testing_support::FakeReply;
    logIn("1001", 501);
    // When released, the held logout reply would drop the session cookie with Max-Age=0.
    server().hold("GET", shopPath("logout.action"),
                  FakeReply{200,
                            status(200),
                            "application/json; charset=utf-8",
                            {{"Set-Cookie", "JSESSIONID=; Path=/; Max-Age=0"}}});
    login()->logout({});
    ASSERT_TRUE(server().waitForRequests(1));
    server().reply("GET", shopPath("login.action"),
                   FakeReply{200,
                             R"({"ResultStatus":200,"userid":"1002","bbsuserid":502})",
                             "application/json; charset=utf-8",
                             {{"Set-Cookie", "JSESSIONID=s2; Path=/"}}});
    answerFollowUps(status(200), status(200));
    // The new login, with its cookie s2, is accepted while the logout reply is still held.
    run([](BlockProbe& p) { logInWithPassword(p); });
    const auto before = postCount("userlogout");
    server().release();
    // Waits until every request has ended, the released logout included.
    ASSERT_TRUE(runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }));
    settle();
    EXPECT_TRUE(login()->isLogin());
    EXPECT_EQ(login()->userID(), "1002");
    const auto cookie = net::CookieJar::shared().cookie("JSESSIONID");
    EXPECT_EQ(cookie ? cookie->value : std::string("none"), "s2") << "the old logout ended the new session";
    EXPECT_EQ(postCount("userlogout"), before) << "no logout announced for the next member";
}

// A server that does not end the session itself (its logout answer sets no
// cookie, its 401 neither) must not see the member's session cookie again.
TEST_F(LoginManagerTest, LogoutAndTheLoginTimeOutDropTheSessionCookie) {
    // Two ways a session ends: a logout, and a 401 on an address-list read, whose alert is then
    // dismissed with its first button.
    const std::vector<std::pair<std::string, std::function<void()>>> endings = {
        {"logout",
         [&] {
             answer("GET", "logout.action", status(200));
             run([](BlockProbe& p) { login()->logout([done = p.done()](bool) { done(); }); });
         }},
        {"login time-out",
         [&] {
             answer("GET", "receiver!list.action", status(401));
             run([](BlockProbe& p) {
                 TamvoShopCartManager::shopCartManager()->getAddressList(
                     p.success<TamvoShopCartManager::Addresses>(), p.failure());
             });
             pressAlertButton(0);
         }},
    };
    for (const auto& [name, endSession] : endings) {
        SCOPED_TRACE(name);
        takeSession("s1");
        logIn();
        endSession();
        EXPECT_FALSE(login()->isLogin());

        server().clearLog();
        // A favourites read made after the ending must carry no session value.
        answer("GET", "favourite!list.action", status(200));
        run([](BlockProbe& p) {
            TamvoShopCartManager::shopCartManager()->getAttentionLis(p.success<nlohmann::json>(),
                                                                     p.failure());
        });
        const auto requests = shopRequests("GET", "favourite!list.action");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].cookie("JSESSIONID"), "");
    }
}

// The registration form as each screen fills it, and the request it becomes.
TEST_F(LoginManagerTest, RegistrationSendsOnlyFilledFieldsUnderTheServerKeys) {
    struct Case {
        std::string name;
        net::Params form;
        TextPairs sent;
    };
    // Screen keys map to server keys: userNmae to member.name, address to addressid, postCode to
    // member.zipCode and email to member.email. Unknown keys such as unrelated, and empty fields,
    // are left out. Values like "p w&d=1" go out as they are.
    const std::vector<Case> cases{
        {"phone full form after an unbound outside login",
         {{"userNmae", "小明"},
          {"telPhone", "13800000000"},
          {"code", "1234"},
          {"passWord", "p w&d=1"},
          {"address", "440300"},
          {"postCode", "518000"},
          {"email", "a@b.cn"},
          {"detailAddress", "科技园 1 号"},
          {"existStatus", "false"},
          {"member.thirdAccount", "qq-123"},
          {"member.thirdToken", "5e1f"},
          {"unrelated", "x"}},
         {{"member.name", "小明"},
          {"member.username", "13800000000"},
          {"code", "1234"},
          {"member.password", "p w&d=1"},
          {"addressid", "440300"},
          {"member.zipCode", "518000"},
          {"member.email", "a@b.cn"},
          {"detailAddress", "科技园 1 号"},
          {"member.thirdAccount", "qq-123"},
          {"member.thirdToken", "5e1f"},
          {"existStatus", "false"}}},
        {"phone short form",
         {{"telPhone", "13800000000"}, {"code", "1234"}, {"passWord", "secret1"}, {"existStatus", "true"}},
         {{"member.username", "13800000000"},
          {"code", "1234"},
          {"member.password", "secret1"},
          {"existStatus", "true"}}},
        {"tablet form with empty fields",
         {{"userNmae", ""},
          {"telPhone", "13800000000"},
          {"code", "1234"},
          {"passWord", "secret1"},
          {"email", ""},
          {"member.thirdAccount", ""}},
         {{"member.username", "13800000000"}, {"code", "1234"}, {"member.password", "secret1"}}},
    };
    // One answer serves every case, because each case clears only the log.
    answer("POST", "register.action", status(200));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::AlertView::resetQueue();
        server().clearLog();
        auto probe = run([&](BlockProbe& p) { login()->registerLogin(c.form, p.done(), p.failure()); });
        // Each registration ends in done after the success alert, and logs nobody in.
        EXPECT_EQ(probe.events, std::vector<std::string>{"done after 注册成功"});
        EXPECT_EQ(server().requests().at(0).form, c.sent);
        EXPECT_FALSE(login()->isLogin());
    }
}

TEST_F(LoginManagerTest, CouponListBuildsOneRecordPerEntry) {
    // money comes both as the text "10.5" and as the number 5, and status both as 2 and as the
    // text "5"; both forms must be read.
    answer(
        "GET", "coupon!getCouponList.action",
        R"({"ResultStatus":200,"couponList":[{"couponnum":"A1","couponsid":"7","name":"满100减10","money":"10.5",)"
        R"("status":2,"enddate":"2026-12-31"},{"couponnum":"B2","money":5,"status":"5"}]})");
    TamvoLoginManager::Coupons coupons;
    run([&](BlockProbe& p) {
        login()->getCouponList(
            {{"status", "0"}}, [&](const auto& list) { coupons = list; }, p.failure());
    });
    ASSERT_EQ(coupons.size(), 2u);
    EXPECT_EQ(coupons[0]->couponNum(), "A1");
    EXPECT_EQ(coupons[0]->couponId(), "7");
    EXPECT_EQ(coupons[0]->couponName(), "满100减10");
    EXPECT_DOUBLE_EQ(coupons[0]->couponPrice(), 10.5);
    // status 2 reads as unused, and "5" as expired.
    EXPECT_EQ(coupons[0]->couponStatue(), TamvoCouponItem::unused);
    EXPECT_EQ(coupons[0]->couponTime(), "2026-12-31");
    EXPECT_EQ(coupons[1]->couponNum(), "B2");
    EXPECT_DOUBLE_EQ(coupons[1]->couponPrice(), 5);
    EXPECT_EQ(coupons[1]->couponStatue(), TamvoCouponItem::expired);
}

TEST_F(LoginManagerTest, EveryOperationEndsInOneBlockWhateverTheAnswer) {
    // Each operation is tried with every kind of answer and must end in exactly one of its blocks.
    // This includes the outside login with no parameters and a registration with only a phone
    // number.
    expectEveryAnswerEndsInOneBlock(
        {
            {"login", "GET", "login.action", [](BlockProbe& p) { logInWithPassword(p); }},
            {"outside login", "GET", "login!thirdLogin.action",
             [](BlockProbe& p) { login()->thirdLogin({}, p.complete(), p.failure()); }},
            {"points", "GET", "member!getPoint.action",
             [](BlockProbe& p) { login()->getGradeInfo(p.done(), p.failure()); }},
            {"registration", "POST", "register.action",
             [](BlockProbe& p) {
                 login()->registerLogin({{"telPhone", "13800000000"}}, p.done(), p.failure());
             }},
            {"SMS code", "GET", "register!smscode.action",
             [](BlockProbe& p) { login()->getPhoneMessage("13800000000", p.complete(), p.failure()); }},
            {"retrieval code", "GET", "findpassword.action",
             [](BlockProbe& p) { login()->findPassword("13800000000", p.done(), p.failure()); }},
            {"coupons", "GET", "coupon!getCouponList.action",
             [](BlockProbe& p) {
                 login()->getCouponList({}, p.complete<TamvoLoginManager::Coupons>(), p.failure());
             }},
        },
        Api::shop, false);
}

}  // namespace

}  // namespace login_manager_test
