// The friend client, each road against the fake server: what the server
// received, what Finished / Error / the group move's blocks got, and what the
// HUD or an alert then shows.

#include <functional>
#include <string>
#include <vector>

#include "BlockProbe.h"
#include "services/TamvoFriendManager.h"
#include "services/TamvoNotiCenter.h"
#include "support/ServicesTest.h"

using namespace testing_support;

namespace {

std::shared_ptr<TamvoFriendManager> friends() {
    return TamvoFriendManager::shareManager();
}

constexpr const char* kTransportText = "<error>";  // the HUD shows the transport error's description

struct Road {
    std::string name;
    std::string method;
    std::string action;
    TextPairs params;
    std::function<void(BlockProbe&)> call;
    std::string answer;  // a body, or kDrop
    std::vector<std::string> events;
    std::string hudError;    // error text in the HUD: "#code" for the table's, kTransportText, or empty
    std::string alert = {};  // "#code" for the table's text as an alert
};

std::vector<Road> roads() {
    const TextPairs kPage{{"pageSize", "10"}, {"pageNo", "2"}};
    const net::Params kPageParams{{"pageSize", "10"}, {"pageNo", "2"}};
    auto friendList = [](BlockProbe& p) { friends()->getFriendList({}, p.finished(), p.failure()); };
    auto collections = [=](BlockProbe& p) {
        friends()->getMineCollectList(kPageParams, p.finished(), p.failure());
    };
    auto myPosts = [=](BlockProbe& p) { friends()->getMyPostList(kPageParams, p.finished(), p.failure()); };
    auto myReplies = [=](BlockProbe& p) {
        friends()->getMyReplyList(kPageParams, p.finished(), p.failure());
    };
    auto addGroup = [](BlockProbe& p) {
        friends()->addGroupWithGroupName("同学 & 朋友", p.finished(), p.failure());
    };
    auto deleteGroup = [](BlockProbe& p) {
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
    auto move = [](BlockProbe& p) {
        friends()->moveFriendGroup({{"friendId", "88"}, {"groupId", "3"}}, p.complete<nlohmann::json>(),
                                   p.failure());
    };
    const TextPairs kMove{{"friendId", "88"}, {"groupId", "3"}};
    const std::string kGroups = R"({"ResultStatus":200,"list":[{"groupid":3,"groupname":"家人"}]})";

    // clang-format off
    return {
        // The lists: Finished only with a decoded body.
        {"friends 200", "GET", "listFrind.action", {}, friendList, kGroups, {"finished " + kGroups}, ""},
        {"friends not JSON", "GET", "listFrind.action", {}, friendList, "<html>", {}, ""},
        {"friends 999", "GET", "listFrind.action", {}, friendList, status(999), {"finished " + status(999)},
             "#999"},
        {"friends without status", "GET", "listFrind.action", {}, friendList, R"({"list":[]})",
             {R"(finished {"list":[]})"}, ""},
        {"friends no answer", "GET", "listFrind.action", {}, friendList, kDrop, {"fail(request,error)"},
             kTransportText},
        {"collections", "GET", "collList.action", kPage, collections, status(200),
             {"finished " + status(200)}, ""},
        {"collections no answer", "GET", "collList.action", kPage, collections, kDrop,
             {"fail(request,error)"}, kTransportText},
        {"my posts page", "GET", "myTopic.action", kPage, myPosts, status(200), {"finished " + status(200)},
             ""},
        {"my posts not JSON", "GET", "myTopic.action", kPage, myPosts, "", {}, ""},
        {"my replies", "GET", "myReplyTopic.action", kPage, myReplies, status(500),
             {"finished " + status(500)}, "#500"},
        // The single actions: Finished also with nothing.
        {"add group", "POST", "addFrindGroup.action", {{"groupName", "同学 & 朋友"}}, addGroup, status(200),
             {"finished " + status(200)}, ""},
        {"add group not JSON", "POST", "addFrindGroup.action", {{"groupName", "同学 & 朋友"}}, addGroup, "<html>",
             {"finished(null)"}, ""},
        {"delete group", "GET", "delFrindGroup.action", {{"groupid", "4294967297"}}, deleteGroup, status(200),
             {"finished " + status(200)}, ""},
        {"rename group", "POST", "modFrindGroup.action", {{"groupid", "3"}, {"groupname", "家人"}}, renameGroup,
             status(200), {"finished " + status(200)}, ""},
        {"delete friend 999", "GET", "delFrind.action", {{"frindid", "88"}}, deleteFriend, status(999),
             {"finished " + status(999)}, "#999"},
        {"delete friend no answer", "GET", "delFrind.action", {{"frindid", "88"}}, deleteFriend, kDrop,
             {"fail(request,error)"}, kTransportText},
        {"requests not JSON", "GET", "listApplyFrind.action", {}, requests, "<html>", {"finished(null)"}, ""},
        {"reject", "GET", "refuseFrind.action", {{"frindid", "88"}}, reject, status(200),
             {"finished " + status(200)}, ""},
        {"accept", "GET", "acceptFrind.action", {{"frindid", "88"}, {"groupid", "3"}}, accept, status(200),
             {"finished " + status(200)}, ""},
        {"send message not JSON", "POST", "sendSms.action", {{"frinduserid", "88"}, {"msg", "你好"}}, send,
             "<html>", {"finished(null)"}, ""},
        {"send message unknown status", "POST", "sendSms.action", {{"frinduserid", "88"}, {"msg", "你好"}},
             send, status(777), {"finished " + status(777)}, ""},
        {"apply again", "GET", "applyFrind.action", {{"userid", "88"}}, apply, status(1002),
             {"finished " + status(1002)}, "#1002"},
        // The group move: two blocks, an alert for a refusal.
        {"move 200", "POST", "moveFrind.action", kMove, move, status(200), {"complete " + status(200)}, ""},
        {"move refused", "POST", "moveFrind.action", kMove, move, status(999), {"fail(-,-) after #999"}, "",
             "#999"},
        {"move not JSON", "POST", "moveFrind.action", kMove, move, "<html>", {"fail(-,-)"}, ""},
        {"move no answer", "POST", "moveFrind.action", kMove, move, kDrop, {"fail(-,-)"}, ""},
    };
    // clang-format on
}

class FriendManagerTest : public ServicesTest {
  protected:
    std::string tableText(const std::string& code) {
        return TamvoNotiCenter::shareCenter()->messageForStatusCode(std::stoi(code.substr(1))).value_or("?");
    }
};

TEST_F(FriendManagerTest, EveryRoad) {
    for (const auto& road : roads()) {
        SCOPED_TRACE(road.name);
        kit::AlertView::resetQueue();
        ProgressHUD::resetForTesting();
        server().clearLog();
        if (road.answer == kDrop) {
            server().dropConnection(road.method, forumPath(road.action));
        } else {
            server().reply(road.method, forumPath(road.action), FakeReply::json(road.answer));
        }

        BlockProbe probe;
        road.call(probe);
        probe.issued();
        ASSERT_TRUE(runUntil([&] { return probe.settled(); }));

        auto requests = server().requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, road.method);
        EXPECT_EQ(requests[0].path, forumPath(road.action));
        EXPECT_EQ(road.method == "GET" ? requests[0].query : requests[0].form, road.params);

        std::vector<std::string> expectedEvents = road.events;
        for (auto& event : expectedEvents) {
            auto at = event.find(" after #");
            if (at != std::string::npos)
                event = event.substr(0, at) + " after " + tableText(event.substr(at + 7));
        }
        EXPECT_EQ(probe.events, expectedEvents);

        auto shown = hud();
        if (road.hudError.empty()) {
            EXPECT_EQ(shown.kind, ProgressHUD::Kind::hidden) << shown.text;
        } else {
            EXPECT_EQ(shown.kind, ProgressHUD::Kind::error);
            EXPECT_EQ(shown.text,
                      road.hudError == kTransportText ? probe.errorText : tableText(road.hudError));
            EXPECT_FALSE(shown.text.empty());
        }

        auto alert = visibleAlert();
        if (road.alert.empty()) {
            EXPECT_FALSE(alert.has_value());
        } else if (!alert) {
            ADD_FAILURE() << "no alert";
        } else {
            EXPECT_EQ(alert->title, "提示");
            EXPECT_EQ(alert->message, tableText(road.alert));
            EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
        }
    }
}

}  // namespace
