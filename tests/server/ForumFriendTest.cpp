/*
 * Tests of the forum's friend features between the two seeded members, each logged in as their own
 * visitor. Friend requests go through applying, accepting into a chosen group or refusing, and
 * unfriending ends the friendship on both sides. Groups can be added, renamed, filled, emptied and
 * deleted, with name rules and with each member allowed to change only their own groups. Private
 * messages and system notices share the message list, apart by the issys flag, and the unread
 * counts in getCount.action follow sends and reads. Several tests first unfriend the seeded pair
 * so a fresh request can be made.
 */
#include <gtest/gtest.h>

#include "ForumFixture.h"

namespace server_test {
namespace forum_friend_test {

class ForumFriendTest : public ForumFixture {
  protected:
    // listFrind.action returns the viewer's groups, each with its friendList.
    static Json groupsOf(Visitor& who) { return who.forumGet("listFrind.action")["list"]; }

    // Returns a pointer into groups, valid only while that Json lives, or nullptr when no group
    // has the name.
    static const Json* groupNamed(const Json& groups, const std::string& name) {
        for (const auto& group : groups) {
            if (group["groupname"] == name) return &group;
        }
        return nullptr;
    }

    // The group that holds the friend, or "" when they are not friends.
    static std::string groupOfFriend(Visitor& who, int friendId) {
        // groupsOf returns a temporary Json; the name is copied out before the loop ends, so
        // nothing points into it afterwards.
        for (const auto& group : groupsOf(who)) {
            for (const auto& entry : group["friendList"]) {
                if (entry["frienduserid"] == friendId) return group["groupname"];
            }
        }
        return {};
    }

    // Falls back to "0" when the group is missing, so a request with it names no existing group.
    static std::string groupId(Visitor& who, const std::string& name) {
        auto groups = groupsOf(who);
        const auto* group = groupNamed(groups, name);
        return group ? std::to_string((*group)["groupid"].get<long long>()) : std::string("0");
    }

    // True when the viewer has a pending request from memberId in listApplyFrind.action.
    static bool requestFrom(Visitor& who, int memberId) {
        auto requests = who.forumGet("listApplyFrind.action")["list"];
        for (const auto& entry : requests) {
            if (entry["frienduserid"] == memberId) return true;
        }
        return false;
    }

    // A void member so its ASSERT can stop the calling test when unfriending fails.
    void unfriendDemoAndSecond(Visitor& demo) {
        ASSERT_EQ(status(demo.forumGet("delFrind.action", {{"frindid", std::to_string(kSecondId)}})), 200);
    }
};

TEST_F(ForumFriendTest, SeededFriendshipShowsOnBothSidesWithPendingRequest) {
    auto demo = demoMember();
    auto second = secondMember();
    auto groups = groupsOf(demo);
    // The seed gives the demo member at least three groups.
    ASSERT_GE(groups.size(), 3u);
    // The default group, named 我的好友, is listed first.
    EXPECT_EQ(groups[0]["groupname"], "我的好友") << "the default group comes first";
    const Json* friendEntry = nullptr;
    for (const auto& entry : groups[0]["friendList"]) {
        if (entry["frienduserid"] == kSecondId) friendEntry = &entry;
    }
    ASSERT_NE(friendEntry, nullptr);
    EXPECT_EQ((*friendEntry)["nickName"], kSecondName);
    EXPECT_TRUE(friendEntry->contains("headimg") && friendEntry->contains("signed"));
    // The second member sees the demo member in their own default group, so the seeded friendship
    // is two-sided.
    EXPECT_EQ(groupOfFriend(second, kDemoId), "我的好友");

    auto requests = demo.forumGet("listApplyFrind.action")["list"];
    ASSERT_FALSE(requests.empty());
    EXPECT_FALSE(requests[0]["nickName"].get<std::string>().empty());
    // count_frient matches the number of pending requests listed.
    EXPECT_EQ(demo.forumPost("getCount.action")["count_frient"], requests.size());
}

TEST_F(ForumFriendTest, AcceptedRequestMakesFriendsInTheChosenGroupAndTellsTheAsker) {
    auto demo = demoMember();
    auto second = secondMember();
    unfriendDemoAndSecond(demo);
    EXPECT_EQ(groupOfFriend(demo, kSecondId), "");
    EXPECT_EQ(groupOfFriend(second, kDemoId), "") << "unfriending ends both sides";
    // Once unfriended, deleting the same friend again finds nothing and answers 404.
    EXPECT_EQ(status(demo.forumGet("delFrind.action", {{"frindid", "2"}})), 404);

    Fields asking{{"userid", std::to_string(kDemoId)}};
    ASSERT_EQ(status(second.forumGet("applyFrind.action", asking)), 200);
    // A second request while one is still pending is refused with 1002.
    EXPECT_EQ(status(second.forumGet("applyFrind.action", asking)), 1002);
    EXPECT_TRUE(requestFrom(demo, kSecondId));
    // Counted before accepting so the notice sent to the asker can be measured.
    auto noticesBefore = second.forumPost("getCount.action")["count_system"].get<int>();

    auto colleagues = groupId(demo, "同事");
    // The accepter picks a group; the asker's side lands in their default group.
    ASSERT_EQ(status(demo.forumGet("acceptFrind.action", {{"frindid", "2"}, {"groupid", colleagues}})), 200);
    EXPECT_EQ(groupOfFriend(demo, kSecondId), "同事");
    EXPECT_EQ(groupOfFriend(second, kDemoId), "我的好友");
    EXPECT_FALSE(requestFrom(demo, kSecondId));
    // Accepting sends the asker exactly one system notice.
    EXPECT_EQ(second.forumPost("getCount.action")["count_system"], noticesBefore + 1);
    // Without a pending request, accepting answers 404 even with no group given.
    EXPECT_EQ(status(demo.forumGet("acceptFrind.action", {{"frindid", "2"}})), 404)
        << "nothing left to accept";
}

TEST_F(ForumFriendTest, RefusedRequestLeavesStrangers) {
    auto demo = demoMember();
    auto second = secondMember();
    unfriendDemoAndSecond(demo);
    ASSERT_EQ(status(second.forumGet("applyFrind.action", {{"userid", "1"}})), 200);
    ASSERT_EQ(status(demo.forumGet("refuseFrind.action", {{"frindid", "2"}})), 200);
    EXPECT_FALSE(requestFrom(demo, kSecondId));
    EXPECT_EQ(groupOfFriend(demo, kSecondId), "");
    // After a refusal, neither refusing again nor accepting finds the request.
    EXPECT_EQ(status(demo.forumGet("refuseFrind.action", {{"frindid", "2"}})), 404);
    EXPECT_EQ(status(demo.forumGet("acceptFrind.action", {{"frindid", "2"}})), 404);
}

TEST_F(ForumFriendTest, FriendRequestRefusals) {
    auto guest = visitor();
    auto demo = demoMember();
    auto second = secondMember();
    EXPECT_EQ(status(guest.forumGet("applyFrind.action", {{"userid", "2"}})), 401);
    // Asking oneself is refused with 1001, unlike 1002 for an existing friendship.
    EXPECT_EQ(status(demo.forumGet("applyFrind.action", {{"userid", "1"}})), 1001);
    EXPECT_EQ(status(demo.forumGet("applyFrind.action", {{"userid", "2"}})), 1002) << "already friends";
    EXPECT_EQ(status(demo.forumGet("applyFrind.action", {{"userid", "999999"}})), 404);
    // The group id belongs to the second member, and the demo member has no pending request from
    // them.
    EXPECT_EQ(status(demo.forumGet("acceptFrind.action",
                                   {{"frindid", "2"}, {"groupid", groupId(second, "我的好友")}})),
              404)
        << "no request, and not the member's group";
}

TEST_F(ForumFriendTest, GroupsAreAddedRenamedFilledAndDeleted) {
    auto demo = demoMember();
    auto second = secondMember();
    // The surrounding spaces are trimmed, so the stored name matches the duplicate refused below.
    auto added = demo.forumPost("addFrindGroup.action", {{"groupName", " 家人 "}});
    ASSERT_EQ(status(added), 200);
    std::string family = std::to_string(added["groupid"].get<long long>());
    // A repeated name, a blank name and a 21-character name are each refused with 400.
    for (const char* name : {"家人", "   ", "一二三四五六七八九十一二三四五六七八九十一"}) {
        EXPECT_EQ(status(demo.forumPost("addFrindGroup.action", {{"groupName", name}})), 400) << name;
    }
    ASSERT_EQ(status(demo.forumPost("modFrindGroup.action", {{"groupid", family}, {"groupname", "亲人"}})),
              200);
    EXPECT_NE(groupNamed(groupsOf(demo), "亲人"), nullptr);
    // Renaming to a name the member already uses (同事) is refused.
    EXPECT_EQ(status(demo.forumPost("modFrindGroup.action", {{"groupid", family}, {"groupname", "同事"}})),
              400);

    ASSERT_EQ(status(demo.forumPost("moveFrind.action", {{"friendId", "2"}, {"groupId", family}})), 200);
    EXPECT_EQ(groupOfFriend(demo, kSecondId), "亲人");
    ASSERT_EQ(status(demo.forumGet("delFrindGroup.action", {{"groupid", family}})), 200);
    // Deleting a group moves its friends back to the default group instead of unfriending them.
    EXPECT_EQ(groupOfFriend(demo, kSecondId), "我的好友") << "friends of a deleted group stay friends";
    EXPECT_EQ(groupNamed(groupsOf(demo), "亲人"), nullptr);

    auto defaultGroup = groupId(demo, "我的好友");
    auto secondsGroup = groupId(second, "我的好友");
    // The default group cannot be deleted.
    EXPECT_EQ(status(demo.forumGet("delFrindGroup.action", {{"groupid", defaultGroup}})), 400);
    // Using another member's group id is answered 404 for delete, rename and move alike.
    EXPECT_EQ(status(demo.forumGet("delFrindGroup.action", {{"groupid", secondsGroup}})), 404);
    EXPECT_EQ(status(demo.forumPost("modFrindGroup.action", {{"groupid", secondsGroup}, {"groupname", "x"}})),
              404);
    EXPECT_EQ(status(demo.forumPost("moveFrind.action", {{"friendId", "2"}, {"groupId", secondsGroup}})),
              404);
    // Moving someone who is not a friend answers 404.
    EXPECT_EQ(status(demo.forumPost("moveFrind.action", {{"friendId", "999999"}, {"groupId", defaultGroup}})),
              404);
    EXPECT_EQ(groupOfFriend(second, kDemoId), "我的好友") << "the other side keeps its own grouping";
}

TEST_F(ForumFriendTest, PrivateMessagesArriveUnreadAndAreMarkedRead) {
    auto demo = demoMember();
    auto second = secondMember();
    // count_message counts the demo member's unread private messages.
    auto unread = [&] { return demo.forumPost("getCount.action")["count_message"].get<int>(); };
    auto inbox = [&] {
        return demo.forumPost("message.action",
                              {{"pageSize", "10"}, {"pageNo", "1"}, {"issys", "0"}})["list"];
    };
    int before = unread();
    ASSERT_EQ(status(second.forumPost("sendSms.action", {{"frinduserid", "1"}, {"msg", "晚上一起吃饭？"}})),
              200);
    EXPECT_EQ(unread(), before + 1);
    // The newest message is first, so it is the one just sent.
    auto message = inbox()[0];
    EXPECT_EQ(message["content"], "晚上一起吃饭？");
    EXPECT_EQ(message["sendusername"], kSecondName);
    // status false means unread.
    EXPECT_FALSE(message["status"].get<bool>());
    std::string id = std::to_string(message["messid"].get<long long>());

    // The sender cannot mark the recipient's message read; it is treated as not found.
    EXPECT_EQ(status(second.forumPost("read.action", {{"messageId", id}})), 404)
        << "only the recipient marks it";
    ASSERT_EQ(status(demo.forumPost("read.action", {{"messageId", id}})), 200);
    EXPECT_TRUE(inbox()[0]["status"].get<bool>());
    // Reading it brings the unread count back to its value before the send.
    EXPECT_EQ(unread(), before);

    struct Case {
        Visitor* who;
        const char* to;
        std::string text;
        int expected;
    };
    auto guest = visitor();
    // Guest gets 401; writing to oneself, a blank text or 501 characters gets 400; an unknown
    // member gets 404.
    const Case refusals[] = {{&guest, "1", "hi", 401},
                             {&demo, "1", "给自己", 400},
                             {&demo, "999999", "hi", 404},
                             {&demo, "2", "  \n", 400},
                             {&demo, "2", std::string(501, 'x'), 400}};
    for (const auto& c : refusals) {
        EXPECT_EQ(status(c.who->forumPost("sendSms.action", {{"frinduserid", c.to}, {"msg", c.text}})),
                  c.expected)
            << c.to << " " << c.text.substr(0, 10);
    }
}

TEST_F(ForumFriendTest, SystemNoticesAreListedApartFromPrivateMessagesAndPaged) {
    auto demo = demoMember();
    // With a page size of one, each page holds exactly one message.
    auto page = [&](const char* issys, const char* pageNo) {
        return demo.forumPost("message.action",
                              {{"pageSize", "1"}, {"pageNo", pageNo}, {"issys", issys}})["list"];
    };
    auto firstNotice = page("1", "1"), secondNotice = page("1", "2");
    ASSERT_EQ(firstNotice.size(), 1u);
    ASSERT_EQ(secondNotice.size(), 1u);
    // Pages 1 and 2 hold different notices, so paging moves through the list.
    EXPECT_NE(firstNotice[0]["messid"], secondNotice[0]["messid"]);
    // System notices show 系统消息 as their sender.
    EXPECT_EQ(firstNotice[0]["sendusername"], "系统消息");
    // The first three pages of private messages hold no system notice.
    for (const char* pageNo : {"1", "2", "3"}) {
        for (const auto& message : page("0", pageNo)) EXPECT_NE(message["sendusername"], "系统消息");
    }
    // issys accepts "true" as well as "1" and returns the same page.
    EXPECT_EQ(page("true", "1"), firstNotice);
    // Both the message list and the counts need a login.
    EXPECT_EQ(status(visitor().forumPost("message.action", {{"issys", "0"}})), 401);
    EXPECT_EQ(status(visitor().forumPost("getCount.action")), 401);
}

}  // namespace forum_friend_test
}  // namespace server_test
