// The forum roads: a board's threads and a thread's floors read before
// login, a reply with a picture after it; a friend removed and asked again,
// the other member's acceptance and a private message between the two.

#include <algorithm>
#include <string>
#include <vector>

#include "base/Json.h"
#include "base/Settings.h"
#include "net/HttpClient.h"
#include "net/Response.h"
#include "services/TamvoForumItem.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoFriendManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoMessageItem.h"
#include "services/TamvoPostItem.h"
#include "support/SampleServerTest.h"

namespace forum_road_test {

using namespace testing_support;

namespace {

// A 2 × 2 PNG, as a photo picked for a reply would arrive.
std::string smallPicture() {
    static const unsigned char kPng[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd,
        0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x30,
        0x4e, 0x3b, 0x03, 0x44, 0x0c, 0x10, 0x0a, 0x00, 0x24, 0xb6, 0x05, 0x95, 0x26, 0xba, 0x45,
        0xe5, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The bytes are built with an explicit length because the image holds zero bytes, and a string
    // built from a C string would stop at the first of them.
    return std::string(reinterpret_cast<const char*>(kPng), sizeof kPng);
}

}  // namespace

// The fixture adds helpers for reading a thread's floors, taking the shown alert and fetching a
// served picture.
class ForumRoadTest : public SampleServerTest {
  protected:
    // Only page 1 at 20 per page is asked for, so a thread with more than 20 floors would come
    // back cut short.
    TamvoForumManager::Posts floorsOf(std::int64_t threadId) {
        auto floors = Pending<TamvoForumManager::Posts>::make();
        TamvoForumManager::shareManager()->getPostContent(
            {{"pageSize", "20"}, {"pageNo", "1"}, {"topicid", std::to_string(threadId)}}, floors->complete(),
            floors->failure());
        // These are EXPECT and not ASSERT because the helper returns a value; on failure it
        // returns an empty list, which makes the caller's size checks fail.
        EXPECT_TRUE(await(floors));
        EXPECT_TRUE(floors->value) << "the floors of " << threadId << " failed";
        return floors->value.value_or(TamvoForumManager::Posts{});
    }

    // Shows the alert on screen and closes it with its first button.
    std::string takeAlert() {
        auto alert = visibleAlert();
        // With no alert shown, an empty string is returned, so a comparison with an expected
        // message fails instead of crashing.
        if (!alert) return "";
        pressAlertButton(0);
        // The message is read from the alert kept in the local before the button closed it.
        return alert->message;
    }

    // The body of a picture as the picture views fetch it.
    net::Response fetch(const std::string& url) {
        // The client gets an empty base, so fetch must be given an absolute url.
        net::HttpClient client("");
        std::optional<net::Response> response;
        client.get(url, {}, [&](const net::Response& r) { response = r; });
        // runUntil drives the program until the callback has stored the response; on a timeout a
        // default Response is returned, whose status will not be 200.
        EXPECT_TRUE(runUntil([&] { return response.has_value(); }));
        return response.value_or(net::Response{});
    }
};

TEST_F(ForumRoadTest, ThreadReadLoggedOutThenRepliedWithAPicture) {
    auto forum = TamvoForumManager::shareManager();
    auto threads = Pending<TamvoForumManager::Forums>::make();
    forum->getPlateList({{"cid", "1"}, {"mid", "2"}, {"len", "100"}, {"pageSize", "10"}, {"pageNo", "1"}},
                        threads->complete(), threads->failure());
    ASSERT_TRUE(await(threads));
    ASSERT_TRUE(threads->value && !threads->value->empty());
    // The thread with the fewest floors, so the reply lands on the first page.
    const auto thread =
        *std::min_element(threads->value->begin(), threads->value->end(),
                          [](const auto& a, const auto& b) { return a->replyCount() < b->replyCount(); });
    EXPECT_FALSE(thread->postTitle().empty());
    // With at most 18 replies the thread has at most 19 floors, so the new reply is still the 20th
    // or earlier and lands on the single page floorsOf reads.
    ASSERT_LT(thread->replyCount(), 19);

    const auto before = floorsOf(thread->postId());
    // The floors are the replies plus the opening post, which must come first.
    ASSERT_EQ(before.size(), static_cast<std::size_t>(thread->replyCount() + 1));
    EXPECT_TRUE(before.front()->isFirst());
    EXPECT_EQ(before.front()->userName(), thread->useName());

    // The board and the thread were read logged out; replying needs the login.
    logIn(kDemoUser, kDemoPassword);
    const std::string text = "同款入手一周，续航比想象的好";
    const std::string picture = smallPicture();
    auto replied = Pending<Nothing>::make();
    forum->replayPost({{"topicId", std::to_string(thread->postId())}, {"typeId", "0"}, {"content", text}},
                      {picture}, replied->done(), replied->failure());
    ASSERT_TRUE(await(replied));
    // The message after << is evaluated only when the assertion fails, so on success the alert is
    // left open for the next line to take.
    ASSERT_TRUE(replied->value) << takeAlert();
    EXPECT_EQ(takeAlert(), "回复成功");

    const auto after = floorsOf(thread->postId());
    // Exactly one new floor, and it comes last.
    ASSERT_EQ(after.size(), before.size() + 1);
    const auto& reply = *after.back();
    EXPECT_FALSE(reply.isFirst());
    // The reply is tied to the forum-side id, bbsId, not to the shop's userID.
    EXPECT_EQ(reply.userId(), TamvoLoginManager::shareManager()->bbsId());
    EXPECT_NE(reply.postContent().find(text), std::string::npos) << reply.postContent();
    ASSERT_FALSE(reply.contentUrl().empty());

    // The picture is served where the forum's picture root says.
    const auto root = base::Settings::shared().string(base::setting::kForumRootURL);
    // A relative picture url is joined to the forum picture root; an absolute one is fetched as it
    // is.
    const auto url = reply.contentUrl().starts_with("http") ? reply.contentUrl() : root + reply.contentUrl();
    const auto served = fetch(url);
    EXPECT_EQ(served.statusCode, 200) << url;
    // The served body must equal the uploaded bytes exactly.
    EXPECT_EQ(served.body, picture);
}

TEST_F(ForumRoadTest, FriendRequestAcceptedThenAPrivateMessage) {
    // The member ids are looked up before any login, for the request and acceptance checks below.
    const auto demoId = memberIdOf(kDemoUser);
    const auto secondId = memberIdOf(kSecondUser);
    logIn(kDemoUser, kDemoPassword);
    // The sample members start as friends: the first one ends that, then asks again.
    auto removed = Pending<nlohmann::json>::make();
    TamvoFriendManager::shareManager()->deleFriendWithFriendId(secondId, removed->finished(),
                                                               removed->failure());
    ASSERT_TRUE(await(removed));
    ASSERT_TRUE(removed->value);
    // A ResultStatus of 200 in the reply body is what the test takes as success.
    ASSERT_EQ(base::json::intValue(*removed->value, "ResultStatus"), 200) << removed->value->dump();

    auto applied = Pending<Nothing>::make();
    TamvoForumManager::shareManager()->applyFriend({{"userid", std::to_string(secondId)}}, applied->done(),
                                                   applied->failure());
    ASSERT_TRUE(await(applied));
    ASSERT_TRUE(applied->value) << takeAlert();
    EXPECT_EQ(takeAlert(), "好友申请成功");
    // Logging out lets the second member log in within the same program.
    logOut();

    logIn(kSecondUser, kSecondPassword);
    auto friends = TamvoFriendManager::shareManager();
    auto requests = Pending<nlohmann::json>::make();
    friends->getUnVerifyFriendList({}, requests->finished(), requests->failure());
    ASSERT_TRUE(await(requests));
    ASSERT_TRUE(requests->value);
    const auto& waiting = base::json::arrayValue(*requests->value, "list");
    EXPECT_TRUE(std::any_of(waiting.begin(), waiting.end(), [&](const auto& request) {
        // The pending request shows the requester's id under frienduserid.
        return base::json::int64Value(request, "frienduserid") == demoId;
    }));

    auto groups = Pending<nlohmann::json>::make();
    friends->getFriendList({}, groups->finished(), groups->failure());
    ASSERT_TRUE(await(groups));
    ASSERT_TRUE(groups->value);
    const auto& groupList = base::json::arrayValue(*groups->value, "list");
    ASSERT_FALSE(groupList.empty());
    // The acceptance files the new friend into the first group the list returns.
    const auto groupId = base::json::stringValue(groupList[0], "groupid");

    auto accepted = Pending<nlohmann::json>::make();
    friends->acceptAddFriend({{"frindid", std::to_string(demoId)}, {"groupid", groupId}},
                             accepted->finished(), accepted->failure());
    ASSERT_TRUE(await(accepted));
    ASSERT_TRUE(accepted->value);
    EXPECT_EQ(base::json::intValue(*accepted->value, "ResultStatus"), 200) << accepted->value->dump();

    auto regrouped = Pending<nlohmann::json>::make();
    friends->getFriendList({}, regrouped->finished(), regrouped->failure());
    ASSERT_TRUE(await(regrouped));
    ASSERT_TRUE(regrouped->value);
    bool demoIsFriend = false;
    for (const auto& group : base::json::arrayValue(*regrouped->value, "list")) {
        for (const auto& person : base::json::arrayValue(group, "friendList")) {
            // Every group is scanned, and |= keeps a match found in any of them.
            demoIsFriend |= base::json::int64Value(person, "frienduserid") == demoId;
        }
    }
    EXPECT_TRUE(demoIsFriend);

    const std::string message = "周末一起去看新机吗？";
    auto sent = Pending<nlohmann::json>::make();
    friends->sendMsgToFriendWith({{"frinduserid", std::to_string(demoId)}, {"msg", message}},
                                 sent->finished(), sent->failure());
    ASSERT_TRUE(await(sent));
    ASSERT_TRUE(sent->value);
    EXPECT_EQ(base::json::intValue(*sent->value, "ResultStatus"), 200) << sent->value->dump();
    // The nickname is read while the second member is still logged in; it is the sender name the
    // inbox must show later.
    const auto secondName = TamvoLoginManager::shareManager()->userNickName();
    logOut();

    logIn(kDemoUser, kDemoPassword);
    auto forum = TamvoForumManager::shareManager();
    auto unread = Pending<nlohmann::json>::make();
    forum->getUnreadNum(unread->complete(), unread->failure());
    ASSERT_TRUE(await(unread));
    ASSERT_TRUE(unread->value);
    // At least one unread message is required; more may already be waiting.
    EXPECT_GE(base::json::intValue(*unread->value, "count_message"), 1);

    auto inbox = Pending<TamvoForumManager::Messages>::make();
    // Private messages are read with issys 0, system notices below with issys 1.
    forum->getMessage({{"pageSize", "10"}, {"pageNo", "1"}, {"issys", "0"}}, inbox->complete(),
                      inbox->failure());
    ASSERT_TRUE(await(inbox));
    ASSERT_TRUE(inbox->value);
    const auto received = std::find_if(inbox->value->begin(), inbox->value->end(),
                                       [&](const auto& m) { return m->megContent() == message; });
    ASSERT_NE(received, inbox->value->end());
    EXPECT_EQ((*received)->sender(), secondName);
    // The new private message must report megStatue as false.
    EXPECT_FALSE((*received)->megStatue());

    // The acceptance reached the requester as a system message.
    auto notices = Pending<TamvoForumManager::Messages>::make();
    forum->getMessage({{"pageSize", "10"}, {"pageNo", "1"}, {"issys", "1"}}, notices->complete(),
                      notices->failure());
    ASSERT_TRUE(await(notices));
    ASSERT_TRUE(notices->value);
    EXPECT_TRUE(std::any_of(notices->value->begin(), notices->value->end(), [&](const auto& m) {
        return m->megContent().find("已同意你的好友申请") != std::string::npos;
    }));
}

}  // namespace forum_road_test
