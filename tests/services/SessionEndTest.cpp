// A session's end: whichever manager operation of either API is answered
// "not logged in" (401) while a member is logged in, the login ends in one
// way (the member cleared, the logout heard once, one alert whose button
// leads to the login form) and the operation ends in one block with no
// message of its own. With nobody logged in, a 401 keeps the operation's own
// prompt; a late 401 of a login already over ends nothing, and any late
// answer to a login already over is nobody's.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MemberOperations.h"
#include "ServiceRoads.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoSessionEnd.h"

namespace session_end_test {

using namespace testing_support;
using member_operations::forum;
using member_operations::friends;
using member_operations::login;
using member_operations::MemberOperation;
using member_operations::memberOperations;
using member_operations::shop;

namespace {

class SessionEndTest : public RoadTest {
  protected:
    void SetUp() override {
        RoadTest::SetUp();
        TamvoNotiCenter::shareCenter();
    }

    // A fresh screen for each operation: nothing on screen, an empty log,
    // the member logged in or not.
    void beginRoad(bool loggedIn) {
        kit::AlertView::resetQueue();
        ProgressHUD::resetForTesting();
        server().clearLog();
        login()->clearMember();
        if (loggedIn) logIn();
    }

    static RoadTest::Api apiOf(const MemberOperation& operation) {
        return operation.api == member_operations::Api::shop ? RoadTest::Api::shop : RoadTest::Api::forum;
    }
    void scriptNotLoggedIn(const MemberOperation& operation) {
        scriptReadsFirst(apiOf(operation), operation.readsFirst);
        script(apiOf(operation), operation.method, operation.action,
               status(TamvoSessionEnd::kNotLoggedInStatus));
    }
    std::size_t requestsOf(const MemberOperation& operation) {
        return server().requests(operation.method, pathOf(apiOf(operation), operation.action)).size();
    }
};

TEST_F(SessionEndTest, EveryMemberOperationOfEitherApiEndsTheLoginOnceWithOneAlertThatOffersTheForm) {
    const std::string afterTheAlert = std::string(" after ") + TamvoSessionEnd::kMessage;
    for (const auto& operation : memberOperations()) {
        SCOPED_TRACE(operation.name);
        beginRoad(true);
        scriptNotLoggedIn(operation);
        const auto postedBefore = postedNames().size();

        BlockProbe probe;
        runSettled(operation.call, probe);

        EXPECT_EQ(requestsOf(operation), 1u);
        // One block ends the caller's wait, once the session's end is told; no
        // success (the finish-style blocks hand the refused reply on).
        ASSERT_EQ(probe.events.size(), 1u) << ::testing::PrintToString(probe.events);
        EXPECT_TRUE(probe.events[0].ends_with(afterTheAlert)) << probe.events[0];
        EXPECT_FALSE(probe.events[0].starts_with("success")) << probe.events[0];
        EXPECT_FALSE(probe.events[0].starts_with("done")) << probe.events[0];

        EXPECT_FALSE(login()->isLogin());
        EXPECT_EQ(login()->userID(), "");
        EXPECT_EQ(accountNotifications(postedBefore),
                  (std::vector<std::string>{"orderNumChange", "userLogout"}));
        const auto alert = visibleAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message, TamvoSessionEnd::kMessage);
        EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
        EXPECT_EQ(alert->tag, TamvoSessionEnd::kAlertTag);
        EXPECT_EQ(waitingAlertCount(), 0u);
        EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden) << hud().text;

        ASSERT_TRUE(pressAlertButton(0));
        EXPECT_EQ(accountNotifications(postedBefore).back(), "pushToLogin");
        EXPECT_FALSE(visibleAlert());
    }
}

TEST_F(SessionEndTest, WithNobodyLoggedInA401KeepsTheOperationsOwnPrompt) {
    struct Case {
        std::string operation;
        std::string alert;  // empty: none
        std::vector<std::string> buttons;
    };
    const std::vector<Case> cases{
        {"new thread", TamvoForumManager::kLoginMessage, {"确定", "取消"}},
        {"uncollect", TamvoForumManager::kLoginMessage, {"确定", "取消"}},
        {"ask a friend", TamvoForumManager::kLoginMessage, {"确定"}},
        {"vote", TamvoForumManager::kLoginMessage, {"确定"}},
        {"coupons", "#401", {"确定"}},
        {"addresses", "", {}},
    };
    const auto operations = memberOperations();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        const auto operation = std::find_if(operations.begin(), operations.end(),
                                            [&](const auto& o) { return o.name == c.operation; });
        ASSERT_NE(operation, operations.end());
        beginRoad(false);
        scriptNotLoggedIn(*operation);
        const auto postedBefore = postedNames().size();

        BlockProbe probe;
        runSettled(operation->call, probe);

        EXPECT_EQ(probe.events.size(), 1u);
        EXPECT_EQ(accountNotifications(postedBefore), std::vector<std::string>{});
        const auto alert = visibleAlert();
        if (c.alert.empty()) {
            EXPECT_FALSE(alert);
            continue;
        }
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message, expectedText(c.alert));
        EXPECT_EQ(alert->buttons, c.buttons);
    }
}

TEST_F(SessionEndTest, RequestsOfBothApisRefusedTogetherEndTheLoginOnce) {
    replyShopStatus("GET", "cart_item!list.action", 401);
    replyForumStatus("POST", "getCount.action", 401);
    replyForumStatus("GET", "listFrind.action", 401);
    replyForumStatus("POST", "getMemberInfo.action", 401);
    logIn();
    const auto postedBefore = postedNames().size();

    BlockProbe probe;
    shop()->getShoppingCartList(probe.success<ShopCartList>(), probe.failure());
    forum()->getUnreadNum(probe.complete(), probe.failure());
    friends()->getFriendList({}, probe.finished(), probe.error());
    forum()->getPersonInfo(probe.complete(), probe.failure());
    probe.issued();
    ASSERT_TRUE(runUntil([&] { return probe.settled(); }));
    settle();

    EXPECT_EQ(probe.events.size(), 4u) << ::testing::PrintToString(probe.events);
    EXPECT_EQ(accountNotifications(postedBefore), (std::vector<std::string>{"orderNumChange", "userLogout"}));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoSessionEnd::kMessage);
    EXPECT_EQ(waitingAlertCount(), 0u);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

TEST_F(SessionEndTest, ALate401OfALoginAlreadyOverLeavesTheNextLoginAlone) {
    logIn("1001");
    server().hold("GET", shopPath("receiver!list.action"), FakeReply::json(status(401)));
    BlockProbe late;
    shop()->getAddressList(late.success<TamvoShopCartManager::Addresses>(), late.failure());
    late.issued();
    ASSERT_TRUE(
        runUntil([&] { return server().requests("GET", shopPath("receiver!list.action")).size() == 1; }));

    // Another answer ends the login meanwhile; the member logs in again.
    replyShopStatus("GET", "cart_item!list.action", 401);
    run([](BlockProbe& p) { shop()->getShoppingCartList(p.success<ShopCartList>(), p.failure()); });
    settle();
    ASSERT_FALSE(login()->isLogin());
    ASSERT_TRUE(pressAlertButton(0));
    logIn("1001");
    const auto postedBefore = postedNames().size();

    server().release();
    ASSERT_TRUE(runUntil([&] { return late.settled(); }));
    settle();

    EXPECT_EQ(late.events, std::vector<std::string>{"fail(-,-)"});
    EXPECT_TRUE(login()->isLogin());
    EXPECT_EQ(accountNotifications(postedBefore), std::vector<std::string>{});
    EXPECT_FALSE(visibleAlert());
}

// A server that held a request through the member's logout answers it when
// another member is logged in: whatever it says belongs to nobody here now,
// so the operation ends in its one failure block without a word, and nothing
// of the first member reaches the second one's screens.
TEST_F(SessionEndTest, AnAnswerThatComesAfterItsMembersLoginEndedGoesToNobody) {
    const std::vector<std::pair<std::string, FakeReply>> answers{
        {"a reply", FakeReply::json(status(200))},
        {"an error page", FakeReply::text("<html>500</html>", 500)},
    };
    for (const auto& [answerName, answer] : answers)
        for (const auto& operation : memberOperations()) {
            SCOPED_TRACE(operation.name + " answered with " + answerName);
            beginRoad(true);
            const auto path = pathOf(apiOf(operation), operation.action);
            scriptReadsFirst(apiOf(operation), operation.readsFirst);
            server().hold(operation.method, path, answer);
            BlockProbe late;
            operation.call(late);
            late.issued();
            ASSERT_TRUE(runUntil([&] { return server().requests(operation.method, path).size() == 1; }));

            login()->clearMember();
            logIn("1002");
            const auto postedBefore = postedNames().size();
            server().release();
            ASSERT_TRUE(runUntil([&] { return late.settled(); }));
            settle();

            ASSERT_EQ(late.events.size(), 1u) << ::testing::PrintToString(late.events);
            EXPECT_FALSE(late.events[0].starts_with("success")) << late.events[0];
            EXPECT_FALSE(late.events[0].starts_with("done")) << late.events[0];
            EXPECT_FALSE(late.events[0].starts_with("complete")) << late.events[0];
            EXPECT_TRUE(login()->isLogin());
            EXPECT_EQ(login()->userID(), "1002");
            EXPECT_EQ(accountNotifications(postedBefore), std::vector<std::string>{});
            EXPECT_FALSE(visibleAlert());
            EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden) << hud().text;
        }
}

TEST_F(SessionEndTest, OnlyTheSessionEndAlertLeadsToTheLoginForm) {
    kit::AlertView other(std::string("提示"), std::string("x"), {}, std::string("确定"));
    other.setTag(402);
    TamvoSessionEnd::shared()->clickedButtonAtIndex(other, 0);
    EXPECT_EQ(postCount("pushToLogin"), 0);
    other.setTag(TamvoSessionEnd::kAlertTag);
    TamvoSessionEnd::shared()->clickedButtonAtIndex(other, 0);
    EXPECT_EQ(postCount("pushToLogin"), 1);
}

}  // namespace

}  // namespace session_end_test
