// The friend client, each road against the fake server: what the server
// received, what Finished / Error / the group move's blocks got, and what the
// HUD or an alert then shows.

#include <functional>
#include <string>
#include <vector>

#include "ServiceRoads.h"
#include "kit/AlertView.h"
#include "net/HttpClient.h"
#include "services/TamvoFriendManager.h"
#include "services/TamvoNotiCenter.h"
#include "services/TamvoUnsettledSends.h"
#include "support/ServicesTest.h"
#include "support/TapOutcome.h"

namespace friend_manager_test {

using namespace testing_support;

namespace {

std::shared_ptr<TamvoFriendManager> friends() {
    return TamvoFriendManager::shareManager();
}

// Builds the table of roads: name, method, action, the pairs the server must receive, the call,
// the answer, the expected block events, and an optional expected HUD or alert. The lists and
// single actions reach Finished even for a non-JSON body, as "finished(null)". Statuses such as
// 999, 500 and 1002 also show "#status" in the HUD, while 777 shows nothing.
std::vector<ServiceRoad> roads() {
    // kPage is what the server must receive; kPageParams is the same two values as handed to the
    // calls.
    const TextPairs kPage{{"pageSize", "10"}, {"pageNo", "2"}};
    const net::Params kPageParams{{"pageSize", "10"}, {"pageNo", "2"}};
    auto friendList = [](BlockProbe& p) { friends()->getFriendList({}, p.finished(), p.failure()); };
    // Captures by copy: the returned roads outlive this function's locals, so a reference capture
    // would dangle.
    auto collections = [=](BlockProbe& p) {
        friends()->getMineCollectList(kPageParams, p.finished(), p.failure());
    };
    auto myPosts = [=](BlockProbe& p) { friends()->getMyPostList(kPageParams, p.finished(), p.failure()); };
    auto myReplies = [=](BlockProbe& p) {
        friends()->getMyReplyList(kPageParams, p.finished(), p.failure());
    };
    auto addGroup = [](BlockProbe& p) {
        // The ampersand in the name must stay inside the groupName value; the expected pair shows
        // it is not split into a second field.
        friends()->addGroupWithGroupName("同学 & 朋友", p.finished(), p.failure());
    };
    auto deleteGroup = [](BlockProbe& p) {
        // 4294967297 is 2^32 + 1; cut to 32 bits it would become 1. The expected groupid
        // "4294967297" shows the full id is sent.
        friends()->deleteGroupWithGroupId(4294967297, p.finished(), p.failure());
    };
    auto renameGroup = [](BlockProbe& p) {
        friends()->modifyGroupNameWithGroupId(3, "家人", p.finished(), p.failure());
    };
    auto deleteFriend = [](BlockProbe& p) {
        friends()->deleFriendWithFriendId(88, p.finished(), p.failure());
    };
    auto requests = [](BlockProbe& p) { friends()->getUnVerifyFriendList({}, p.finished(), p.failure()); };
    auto reject = [](BlockProbe& p) {
        friends()->rejectAddFriend({{"frindid", "88"}}, p.finished(), p.failure());
    };
    auto accept = [](BlockProbe& p) {
        friends()->acceptAddFriend({{"frindid", "88"}, {"groupid", "3"}}, p.finished(), p.failure());
    };
    auto send = [](BlockProbe& p) {
        friends()->sendMsgToFriendWith({{"frinduserid", "88"}, {"msg", "你好"}}, p.finished(), p.failure());
    };
    auto apply = [](BlockProbe& p) { friends()->applyFriend({{"userid", "88"}}, p.finished(), p.failure()); };
    // Unlike the other operations, the group move reports through a completion and a failure
    // block. A refusal also raises an alert, but a non-JSON body fails with no alert.
    auto move = [](BlockProbe& p) {
        friends()->moveFriendGroup({{"friendId", "88"}, {"groupId", "3"}}, p.complete<nlohmann::json>(),
                                   p.failure());
    };
    const TextPairs kMove{{"friendId", "88"}, {"groupId", "3"}};
    const std::string kGroups = R"({"ResultStatus":200,"list":[{"groupid":3,"groupname":"家人"}]})";
    // A refusal with a message: the expected HUD shows the server's own words, not "#400".
    const std::string kGroupTaken = R"({"ResultStatus":400,"message":"分组已存在"})";
    const std::string kFriendGone = R"({"ResultStatus":404,"message":"好友不存在"})";

    // clang-format off
    return {
        // The lists: Finished with nothing when the body is not a reply.
        {"friends 200", "GET", "listFrind.action", {}, friendList, kGroups, {"finished " + kGroups}},
        {"friends not JSON", "GET", "listFrind.action", {}, friendList, "<html>", {"finished(null)"}},
        {"friends 999", "GET", "listFrind.action", {}, friendList, status(999), {"finished " + status(999)}, {.hud = "#999"}},
        {"friends without status", "GET", "listFrind.action", {}, friendList, R"({"list":[]})", {R"(finished {"list":[]})"}},
        {"friends no answer", "GET", "listFrind.action", {}, friendList, kDrop, {"fail(request,error)"}, {.hud = kTransportText}},
        {"collections", "GET", "collList.action", kPage, collections, status(200), {"finished " + status(200)}},
        {"collections no answer", "GET", "collList.action", kPage, collections, kDrop, {"fail(request,error)"}, {.hud = kTransportText}},
        {"my posts page", "GET", "myTopic.action", kPage, myPosts, status(200), {"finished " + status(200)}},
        {"my posts not JSON", "GET", "myTopic.action", kPage, myPosts, "", {"finished(null)"}},
        {"my replies", "GET", "myReplyTopic.action", kPage, myReplies, status(500), {"finished " + status(500)}, {.hud = "#500"}},
        // The single actions: Finished also with nothing.
        {"add group", "POST", "addFrindGroup.action", {{"groupName", "同学 & 朋友"}}, addGroup, status(200), {"finished " + status(200)}},
        {"add group not JSON", "POST", "addFrindGroup.action", {{"groupName", "同学 & 朋友"}}, addGroup, "<html>", {"finished(null)"}},
        {"delete group", "GET", "delFrindGroup.action", {{"groupid", "4294967297"}}, deleteGroup, status(200), {"finished " + status(200)}},
        {"rename group", "POST", "modFrindGroup.action", {{"groupid", "3"}, {"groupname", "家人"}}, renameGroup, status(200), {"finished " + status(200)}},
        {"delete friend 999", "GET", "delFrind.action", {{"frindid", "88"}}, deleteFriend, status(999), {"finished " + status(999)}, {.hud = "#999"}},
        // A change a person tapped: its wait tells a lost answer, the manager shows nothing.
        {"delete friend no answer", "GET", "delFrind.action", {{"frindid", "88"}}, deleteFriend, kDrop, {"fail(request,error)"}},
        // A refusal in the server's words when it gave some.
        {"add group refused", "POST", "addFrindGroup.action", {{"groupName", "同学 & 朋友"}}, addGroup, kGroupTaken, {"finished " + kGroupTaken}, {.hud = "分组已存在"}},
        {"requests not JSON", "GET", "listApplyFrind.action", {}, requests, "<html>", {"finished(null)"}},
        {"reject", "GET", "refuseFrind.action", {{"frindid", "88"}}, reject, status(200), {"finished " + status(200)}},
        {"accept", "GET", "acceptFrind.action", {{"frindid", "88"}, {"groupid", "3"}}, accept, status(200), {"finished " + status(200)}},
        {"send message not JSON", "POST", "sendSms.action", {{"frinduserid", "88"}, {"msg", "你好"}}, send, "<html>", {"finished(null)"}},
        {"send message unknown status", "POST", "sendSms.action", {{"frinduserid", "88"}, {"msg", "你好"}}, send, status(777), {"finished " + status(777)}},
        {"apply again", "GET", "applyFrind.action", {{"userid", "88"}}, apply, status(1002), {"finished " + status(1002)}, {.hud = "#1002"}},
        // The group move: two blocks, an alert for a refusal.
        {"move 200", "POST", "moveFrind.action", kMove, move, status(200), {"complete " + status(200)}},
        {"move refused", "POST", "moveFrind.action", kMove, move, status(999), {"fail(-,-) after #999"}, {.alert = "#999"}},
        {"move not JSON", "POST", "moveFrind.action", kMove, move, "<html>", {"fail(-,-)"}},
        {"move refused in words", "POST", "moveFrind.action", kMove, move, kFriendGone, {"fail(-,-) after 好友不存在"}, {.alert = "好友不存在"}},
        {"move no answer", "POST", "moveFrind.action", kMove, move, kDrop, {"fail(-,error)"}},
    };
    // clang-format on
}

using FriendManagerTest = RoadTest;

// Runs every road of the table against the forum API.
TEST_F(FriendManagerTest, EveryRoad) {
    runRoads(roads(), RoadTest::Api::forum, false);
}

TEST_F(FriendManagerTest, EveryOperationEndsInOneBlockWhateverTheAnswer) {
    // Turns a member-function pointer into a call with empty parameters. (*friends().*operation)
    // dereferences the shared pointer, then applies the pointer to member. This fits only
    // operations taking (params, Finished, Error); the group and friend operations with other
    // signatures get their own lambdas below.
    auto finished = [](auto operation) {
        return [operation](BlockProbe& p) { (*friends().*operation)({}, p.finished(), p.failure()); };
    };
    expectEveryAnswerEndsInOneBlock(
        {
            {"friends", "GET", "listFrind.action", finished(&TamvoFriendManager::getFriendList)},
            {"collections", "GET", "collList.action", finished(&TamvoFriendManager::getMineCollectList)},
            {"my posts", "GET", "myTopic.action", finished(&TamvoFriendManager::getMyPostList)},
            {"my replies", "GET", "myReplyTopic.action", finished(&TamvoFriendManager::getMyReplyList)},
            {"requests", "GET", "listApplyFrind.action",
             finished(&TamvoFriendManager::getUnVerifyFriendList)},
            {"reject", "GET", "refuseFrind.action", finished(&TamvoFriendManager::rejectAddFriend)},
            {"accept", "GET", "acceptFrind.action", finished(&TamvoFriendManager::acceptAddFriend)},
            {"send message", "POST", "sendSms.action", finished(&TamvoFriendManager::sendMsgToFriendWith)},
            {"apply", "GET", "applyFrind.action", finished(&TamvoFriendManager::applyFriend)},
            {"add group", "POST", "addFrindGroup.action",
             [](BlockProbe& p) { friends()->addGroupWithGroupName("同学", p.finished(), p.failure()); }},
            {"delete group", "GET", "delFrindGroup.action",
             [](BlockProbe& p) { friends()->deleteGroupWithGroupId(3, p.finished(), p.failure()); }},
            {"rename group", "POST", "modFrindGroup.action",
             [](BlockProbe& p) {
                 friends()->modifyGroupNameWithGroupId(3, "家人", p.finished(), p.failure());
             }},
            {"delete friend", "GET", "delFrind.action",
             [](BlockProbe& p) { friends()->deleFriendWithFriendId(88, p.finished(), p.failure()); }},
            {"move", "POST", "moveFrind.action",
             [](BlockProbe& p) { friends()->moveFriendGroup({}, p.complete(), p.failure()); }},
        },
        Api::forum, false);
}

// A change left without an answer in time is looked up in the list it
// changes once the server answers: found, it ends as an accepted answer
// (its Finished gets {"ResultStatus":200}) and the person is told it was
// done; not found, that it was not, and nothing more runs.
TEST_F(FriendManagerTest, AChangeLeftUnansweredIsLookedUpInTheListItChanges) {
    // Group 3 holds friend 88; group 5, named 同学, has no friends.
    const std::string kGroups =
        R"({"ResultStatus":200,"list":[{"groupid":3,"groupname":"家人","friendList":[{"frienduserid":88}]},)"
        R"({"groupid":5,"groupname":"同学","friendList":[]}]})";
    const std::string kNoRequests = R"({"ResultStatus":200,"list":[]})";
    const std::string kRequestOf88 = R"({"ResultStatus":200,"list":[{"frienduserid":88}]})";
    // deed names the change for the words shown to the person. found is the look-up answer that
    // shows the change carried out; notFound is the one that shows it was not.
    struct Case {
        const char* name;
        const char* method;
        const char* action;
        std::function<void(BlockProbe&)> call;
        const char* deed;
        const char* list;  // the look-up's list
        std::string found;
        std::string notFound;
    };
    // The list without group 5: the add or rename is not found, and the deletion of group 5 is.
    const std::string kWithoutTheirGroup =
        R"({"ResultStatus":200,"list":[{"groupid":3,"groupname":"家人"}]})";
    // Group 3 without friend 88: the deletion of friend 88 is found, and the acceptance is not.
    const std::string kWithoutFriends =
        R"({"ResultStatus":200,"list":[{"groupid":3,"groupname":"家人","friendList":[]}]})";
    // The add sends " 同学" with a leading space, yet kGroups, whose group reads 同学 without it, is
    // the answer where it counts as found. The refusal alone is looked up in the pending requests
    // instead of the friend list.
    const std::vector<Case> cases = {
        {"add group", "POST", "addFrindGroup.action",
         [](BlockProbe& p) { friends()->addGroupWithGroupName(" 同学", p.finished(), p.failure()); },
         TamvoFriendManager::kAddGroupDeed, "listFrind.action", kGroups, kWithoutTheirGroup},
        {"rename group", "POST", "modFrindGroup.action",
         [](BlockProbe& p) { friends()->modifyGroupNameWithGroupId(5, "同学", p.finished(), p.failure()); },
         TamvoFriendManager::kRenameGroupDeed, "listFrind.action", kGroups, kWithoutTheirGroup},
        {"delete group", "GET", "delFrindGroup.action",
         [](BlockProbe& p) { friends()->deleteGroupWithGroupId(5, p.finished(), p.failure()); },
         TamvoFriendManager::kDeleteGroupDeed, "listFrind.action", kWithoutTheirGroup, kGroups},
        {"delete friend", "GET", "delFrind.action",
         [](BlockProbe& p) { friends()->deleFriendWithFriendId(88, p.finished(), p.failure()); },
         TamvoFriendManager::kDeleteFriendDeed, "listFrind.action", kWithoutFriends, kGroups},
        {"accept", "GET", "acceptFrind.action",
         [](BlockProbe& p) {
             friends()->acceptAddFriend({{"frindid", "88"}, {"groupid", "3"}}, p.finished(), p.failure());
         },
         TamvoFriendManager::kAcceptDeed, "listFrind.action", kGroups, kWithoutFriends},
        {"refuse", "GET", "refuseFrind.action",
         [](BlockProbe& p) {
             friends()->rejectAddFriend({{"frindid", "88"}}, p.finished(), p.failure());
         },
         TamvoFriendManager::kRefuseDeed, "listApplyFrind.action", kNoRequests, kRequestOf88},
    };
    logIn();
    // Runs every case twice: once with the answer that shows the change carried out, once with the
    // answer that shows it was not.
    for (const bool done : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (done ? ", done" : ", not done"));
            // Clears pending changes, the HUD and alerts, so a previous case's look-up or words
            // cannot leak into this one.
            TamvoUnsettledSends::resetForTesting();
            ProgressHUD::resetForTesting();
            kit::AlertView::resetQueue();
            // Holds the request without an answer, so only the forced time-out below ends it.
            server().hold(c.method, forumPath(c.action));
            BlockProbe probe;
            c.call(probe);
            probe.issued();
            // Waits until the request is really under way; before that, timeOutEveryRequest would
            // have nothing to time out.
            ASSERT_TRUE(runUntil([&] { return net::HttpClient::requestsUnderWay() > 0; }));
            net::HttpClient::timeOutEveryRequest();
            settle();
            // The time-out itself reaches the failure block exactly once, with the timed-out code
            // and no HUD.
            ASSERT_EQ(probe.events.size(), 1u) << ::testing::PrintToString(probe.events);
            EXPECT_EQ(probe.errorCode, net::kErrorTimedOut);
            EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden)
                << "the tap's wait tells a lost answer: " << hud().text;
            server().release();
            // The held change gets no reply here; only the look-up list is answered.
            replyForum("GET", c.list, done ? c.found : c.notFound);
            // Not found once proves nothing yet: a second look-up, a few seconds on, must agree.
            ASSERT_TRUE(lookedUp(
                done, [&] { return server().requests("GET", forumPath(c.list)).size(); }, 1))
                << "not looked up";
            // A change found carried out needs one look-up; one not found needs two that agree.
            EXPECT_EQ(server().requests("GET", forumPath(c.list)).size(), done ? 1u : 2u);
            EXPECT_EQ(
                tap_outcome::wordsShown(),
                TamvoUnsettledSends::wordsFor(c.deed, done ? TamvoUnsettledSends::Outcome::carriedOut
                                                           : TamvoUnsettledSends::Outcome::notCarriedOut));
            // Found carried out, the Finished block runs a second time as if the server had
            // accepted the change.
            if (done) {
                ASSERT_EQ(probe.events.size(), 2u) << ::testing::PrintToString(probe.events);
                EXPECT_EQ(probe.events[1], R"(finished {"ResultStatus":200})");
            } else {
                EXPECT_EQ(probe.events.size(), 1u) << "a change not found done runs nothing more";
            }
            // Clears the log so the next case counts only its own look-ups.
            server().clearLog();
        }
    }
}

}  // namespace

}  // namespace friend_manager_test
