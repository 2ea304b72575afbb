// The forum client's plain requests, each road against the fake server: what
// the server received, which block ran in which order with the alerts, and
// that no forum reply touches the login state.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ServiceRoads.h"
#include "net/HttpClient.h"
#include "services/TamvoForumItem.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoFriendManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoMessageItem.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoNotiCenter.h"
#include "support/ServicesTest.h"
#include "support/TapOutcome.h"
#include "ui/ProgressHUD.h"

namespace forum_manager_test {

using namespace testing_support;
using Manager = TamvoForumManager;

namespace {

// Every call in this file goes through the manager's shared instance.
std::shared_ptr<Manager> forum() {
    return Manager::shareManager();
}

// An expected alert message "#999" is the status-code table's text for 999.
constexpr const char* kLoginText = "您还没有登录，请登录";

// Each request appears twice: as the net::Params handed to the manager, and as the TextPairs the
// server is expected to receive, in the same order.
const net::Params kFloorParams{{"pageSize", "20"}, {"pageNo", "1"}, {"topicid", "7"}};
const TextPairs kFloorPairs{{"pageSize", "20"}, {"pageNo", "1"}, {"topicid", "7"}};
const net::Params kBoardParams{{"cid", "1"},       {"mid", "0"},    {"len", "80"},
                               {"pageSize", "10"}, {"pageNo", "2"}, {"typeId", "0"}};
const TextPairs kBoardPairs{{"cid", "1"},       {"mid", "0"},    {"len", "80"},
                            {"pageSize", "10"}, {"pageNo", "2"}, {"typeId", "0"}};
// The vote's pairs hold only the topic and the option.
const TextPairs kVotePairs{{"topicid", "7"}, {"itemid", "3"}};
const net::Params kTopic{{"topicid", "7"}};
const TextPairs kTopicPairs{{"topicid", "7"}};
const net::Params kApply{{"userid", "42"}};
const TextPairs kApplyPairs{{"userid", "42"}};
const net::Params kMessages{{"pageSize", "15"}, {"pageNo", "1"}, {"issys", "0"}};
const TextPairs kMessagePairs{{"pageSize", "15"}, {"pageNo", "1"}, {"issys", "0"}};
// 2^32 + 1. The collect road expects the server to receive "4294967297", so the id reaches the
// server whole rather than cut to 32 bits.
const std::int64_t kBigTopic = 4294967297;  // beyond 32 bits

// Two floors in reply order, the first with HTML content; the road only counts them ("complete
// 2").
const std::string kTwoFloors =
    R"({"ResultStatus":200,"list":[{"content":"<p>a</p>","userid":5},{"content":"b","userid":6}]})";
const std::string kTwoOptions =
    R"({"ResultStatus":200,"list":[{"item":"A","itemid":1},{"item":"B","itemid":2}]})";

// Each road gives a name, the verb and action the server must see, the pairs it must receive, the
// call, the scripted answer (a body, a bare status, text that is not JSON, or kDrop), and the
// events the probe must write down. It can also give the alert, its buttons and tag, and the
// loggedOut flag. An event without "after" means the block ran before the alert came up; with
// "after", the alert was already on screen.
std::vector<ServiceRoad> plainRoads() {
    auto floors = [](BlockProbe& p) {
        // complete<Manager::Posts> writes down only the number of floors, through BlockProbe's
        // vector overload.
        forum()->getPostContent(kFloorParams, p.complete<Manager::Posts>(), p.failure());
    };
    auto boards = [](BlockProbe& p) {
        forum()->getPlateList(kBoardParams, p.complete<Manager::Forums>(), p.failure());
    };
    auto banners = [](BlockProbe& p) {
        forum()->getScrollPic({{"count", "5"}}, p.complete<nlohmann::json>(), p.failure());
    };
    auto menu = [](BlockProbe& p) { forum()->getMenuArray(p.complete<nlohmann::json>(), p.failure()); };
    // Done blocks take no argument. Every failure block writes what it got as "-", "request" or
    // "error", so "fail(-,error)" is a transport error with no request passed.
    auto collect = [](BlockProbe& p) { forum()->postCollect(kBigTopic, p.done(), p.failure()); };
    auto isCollected = [](BlockProbe& p) {
        forum()->getPostCollect(kTopic, p.complete<nlohmann::json>(), p.failure());
    };
    auto uncollect = [](BlockProbe& p) { forum()->cancelPostCollect(9, p.done(), p.failure()); };
    auto options = [](BlockProbe& p) {
        forum()->getPostList(kTopic, p.complete<Manager::Votes>(), p.failure());
    };
    // Topic 7 and option 3; the third argument is the vote count used when the send is left
    // unsettled.
    auto vote = [](BlockProbe& p) { forum()->postVote(7, 3, 0, p.done(), p.failure()); };
    auto apply = [](BlockProbe& p) { forum()->applyFriend(kApply, p.done(), p.failure()); };
    auto messages = [](BlockProbe& p) {
        forum()->getMessage(kMessages, p.complete<Manager::Messages>(), p.failure());
    };
    auto unread = [](BlockProbe& p) { forum()->getUnreadNum(p.complete<nlohmann::json>(), p.failure()); };
    auto markRead = [](BlockProbe& p) {
        forum()->updataReadStatue({{"messageId", "12"}}, p.complete<nlohmann::json>(), p.failure());
    };
    auto profile = [](BlockProbe& p) { forum()->getPersonInfo(p.complete<nlohmann::json>(), p.failure()); };
    auto saveProfile = [](BlockProbe& p) {
        forum()->postPersonInfo({{"name", "小明"}, {"sex", "1"}}, p.done(), p.failure());
    };
    // The button titles a road expects on its alert: kPrompt for the two-choice login prompt, kOk
    // for a single button.
    const TextPairs kProfilePairs{{"name", "小明"}, {"sex", "1"}};
    const std::vector<std::string> kPrompt = {"确定", "取消"};
    const std::vector<std::string> kOk = {"确定"};

    // clang-format off
    return {
        // Thread floors: no answer ends the wait with the failure.
        {"floors 200", "GET", "topicInfo.action", kFloorPairs, floors, kTwoFloors, {"complete 2"}},
        {"floors 999", "GET", "topicInfo.action", kFloorPairs, floors, status(999), {"fail(-,-)"}, {.alert = "#999"}},
        {"floors other", "GET", "topicInfo.action", kFloorPairs, floors, status(500), {"fail(-,-) after #500"}, {.alert = "#500"}},
        {"floors not JSON", "GET", "topicInfo.action", kFloorPairs, floors, "<html>", {"fail(-,-)"}},
        {"floors no answer", "GET", "topicInfo.action", kFloorPairs, floors, kDrop, {"fail(-,error)"}},
        // Board lists: other statuses alert, then fail.
        {"boards 200 without list", "GET", "categoryTopic.action", kBoardPairs, boards, status(200), {"complete 0"}},
        {"boards 999", "GET", "categoryTopic.action", kBoardPairs, boards, status(999), {"fail(-,-)"}, {.alert = "#999"}},
        {"boards other", "GET", "categoryTopic.action", kBoardPairs, boards, status(500), {"fail(-,-) after #500"}, {.alert = "#500"}},
        {"boards no answer", "GET", "categoryTopic.action", kBoardPairs, boards, kDrop, {"fail(-,error)"}},
        // Banners.
        {"banners 200", "GET", "foucsImg.action", {{"count", "5"}}, banners, R"({"ResultStatus":200,"list":[{"imgurl":"a.jpg","sectionid":3,"title":"T"}]})", {R"(complete [{"imgurl":"a.jpg","sectionid":3,"title":"T"}])"}},
        {"banners other", "GET", "foucsImg.action", {{"count", "5"}}, banners, status(500), {"fail(-,-)"}},
        {"banners no answer", "GET", "foucsImg.action", {{"count", "5"}}, banners, kDrop, {"fail(-,error)"}},
        // Board menu.
        {"menu 200", "POST", "menu.action", {{"cid", "3"}}, menu, R"({"ResultStatus":200,"forums":[{"forumName":"焦点","forumId":1}]})", {R"(complete [{"forumId":1,"forumName":"焦点"}])"}},
        {"menu other", "POST", "menu.action", {{"cid", "3"}}, menu, status(500), {"fail(-,-) after #500"}, {.alert = "#500"}},
        {"menu no answer", "POST", "menu.action", {{"cid", "3"}}, menu, kDrop, {"fail(-,error)"}},
        // Collections.
        {"collect 200", "GET", "addColl.action", {{"topicid", "4294967297"}}, collect, status(200), {"done after 收藏成功"}, {.alert = "收藏成功"}},
        // The 401 roads run with nobody logged in; a member's 401 ends the login (SessionEndTest).
        {"collect 401", "GET", "addColl.action", {{"topicid", "4294967297"}}, collect, status(401), {"fail(-,-) after #401"}, {.alert = "#401", .loggedOut = true}},
        {"collect no answer", "GET", "addColl.action", {{"topicid", "4294967297"}}, collect, kDrop, {"fail(-,error)"}},
        {"is collected 200", "GET", "isExistsColl.action", kTopicPairs, isCollected, R"({"ResultStatus":200,"iscollect":true})", {R"(complete {"ResultStatus":200,"iscollect":true})"}},
        {"is collected other", "GET", "isExistsColl.action", kTopicPairs, isCollected, status(999), {"fail(-,-)"}},
        {"is collected no answer", "GET", "isExistsColl.action", kTopicPairs, isCollected, kDrop, {"fail(-,error)"}},
        {"uncollect 200", "GET", "delColl.action", {{"topicid", "9"}}, uncollect, status(200), {"done after 取消收藏"}, {.alert = "取消收藏"}},
        {"uncollect 401", "GET", "delColl.action", {{"topicid", "9"}}, uncollect, status(401), {std::string("fail(-,-) after ") + kLoginText}, {.alert = kLoginText, .buttons = kPrompt, .tag = 401, .loggedOut = true}},
        {"uncollect other", "GET", "delColl.action", {{"topicid", "9"}}, uncollect, status(999), {"fail(-,-)"}},
        {"uncollect no answer", "GET", "delColl.action", {{"topicid", "9"}}, uncollect, kDrop, {"fail(-,error)"}},
        // Votes.
        {"options 200", "GET", "voteItemList.action", kTopicPairs, options, kTwoOptions, {"complete 2"}},
        {"options 999", "GET", "voteItemList.action", kTopicPairs, options, status(999), {"fail(-,-)"}, {.alert = "服务器异常！"}},
        {"options other", "GET", "voteItemList.action", kTopicPairs, options, status(500), {"fail(-,-) after 未知错误！"}, {.alert = "未知错误！"}},
        {"options no answer", "GET", "voteItemList.action", kTopicPairs, options, kDrop, {"fail(-,error)"}},
        {"vote 200", "GET", "vote.action", kVotePairs, vote, status(200), {"done"}},
        {"vote 401 plain alert", "GET", "vote.action", kVotePairs, vote, status(401), {std::string("fail(-,-) after ") + kLoginText}, {.alert = kLoginText, .loggedOut = true}},
        {"vote 999", "GET", "vote.action", kVotePairs, vote, status(999), {"fail(-,-)"}, {.alert = "服务器异常！"}},
        {"vote twice", "GET", "vote.action", kVotePairs, vote, status(1021), {"fail(-,-)"}, {.alert = "你已经投过票了"}},
        {"vote other", "GET", "vote.action", kVotePairs, vote, status(500), {"fail(-,-) after 未知错误！"}, {.alert = "未知错误！"}},
        {"vote refused in words", "GET", "vote.action", kVotePairs, vote, R"({"ResultStatus":404,"message":"投票选项不存在"})", {"fail(-,-) after 投票选项不存在"}, {.alert = "投票选项不存在"}},
        {"vote no answer", "GET", "vote.action", kVotePairs, vote, kDrop, {"fail(-,error)"}},
        // Friend requests.
        {"apply 200", "GET", "applyFrind.action", kApplyPairs, apply, status(200), {"done after 好友申请成功"}, {.alert = "好友申请成功"}},
        {"apply 401", "GET", "applyFrind.action", kApplyPairs, apply, status(401), {std::string("fail(-,-) after ") + kLoginText}, {.alert = kLoginText, .buttons = kOk, .tag = 401, .loggedOut = true}},
        {"apply 999", "GET", "applyFrind.action", kApplyPairs, apply, status(999), {"fail(-,-)"}, {.alert = "服务器异常！"}},
        {"apply self", "GET", "applyFrind.action", kApplyPairs, apply, status(1001), {"fail(-,-) after 自己不能添加自己为好友"}, {.alert = "自己不能添加自己为好友"}},
        {"apply again", "GET", "applyFrind.action", kApplyPairs, apply, status(1002), {"fail(-,-) after 已经申请或已是好友"}, {.alert = "已经申请或已是好友"}},
        {"apply not JSON", "GET", "applyFrind.action", kApplyPairs, apply, "oops", {"fail(-,-) after 系统未知错误"}, {.alert = "系统未知错误"}},
        {"apply refused in words", "GET", "applyFrind.action", kApplyPairs, apply, R"({"ResultStatus":404,"message":"用户不存在"})", {"fail(-,-) after 用户不存在"}, {.alert = "用户不存在"}},
        {"apply no answer", "GET", "applyFrind.action", kApplyPairs, apply, kDrop, {"fail(request,error)"}},
        // Messages and counts.
        {"messages 200", "POST", "message.action", kMessagePairs, messages, R"({"ResultStatus":200,"list":[{"messid":8}]})", {"complete 1"}},
        {"messages other", "POST", "message.action", kMessagePairs, messages, status(500), {"fail(-,-) after #500"}, {.alert = "#500"}},
        {"messages no answer", "POST", "message.action", kMessagePairs, messages, kDrop, {"fail(request,error)"}},
        {"unread 200", "POST", "getCount.action", {}, unread, R"({"ResultStatus":200,"count_frient":2,"count_message":1})", {R"(complete {"ResultStatus":200,"count_frient":2,"count_message":1})"}},
        {"unread other", "POST", "getCount.action", {}, unread, status(999), {"fail(-,-) after #999"}, {.alert = "#999"}},
        {"unread no answer", "POST", "getCount.action", {}, unread, kDrop, {"fail(-,error)"}},
        {"read 200", "POST", "read.action", {{"messageId", "12"}}, markRead, status(200), {R"(complete {"ResultStatus":200})"}},
        {"read other", "POST", "read.action", {{"messageId", "12"}}, markRead, status(500), {"fail(-,-) after #500"}, {.alert = "#500"}},
        {"read no answer", "POST", "read.action", {{"messageId", "12"}}, markRead, kDrop, {"fail(-,error)"}},
        // Member profile.
        {"profile 200", "POST", "getMemberInfo.action", {}, profile, R"({"ResultStatus":200,"name":"小明"})", {R"(complete {"ResultStatus":200,"name":"小明"})"}},
        {"profile 401", "POST", "getMemberInfo.action", {}, profile, status(401), {"fail(-,-) after 登录超时"}, {.alert = "登录超时", .loggedOut = true}},
        {"profile 999", "POST", "getMemberInfo.action", {}, profile, status(999), {"fail(-,-)"}, {.alert = "服务器异常！"}},
        {"profile refused", "POST", "getMemberInfo.action", {}, profile, status(1024), {"fail(-,-) after 获取个人信息失败"}, {.alert = "获取个人信息失败"}},
        {"profile other", "POST", "getMemberInfo.action", {}, profile, status(500), {"fail(-,-) after 未知错误！"}, {.alert = "未知错误！"}},
        {"profile no answer", "POST", "getMemberInfo.action", {}, profile, kDrop, {"fail(-,error)"}},
        {"save profile 200", "POST", "updateMember.action", kProfilePairs, saveProfile, status(200), {"done"}},
        {"save profile 999", "POST", "updateMember.action", kProfilePairs, saveProfile, status(999), {"fail(-,-)"}},
        {"save profile other", "POST", "updateMember.action", kProfilePairs, saveProfile, status(1023), {"fail(-,-) after 未知错误！"}, {.alert = "未知错误！"}},
        {"save profile no answer", "POST", "updateMember.action", kProfilePairs, saveProfile, kDrop, {"fail(-,error)"}},
    };
    // clang-format on
}

using ForumManagerTest = RoadTest;

// The forum never ends or changes the shop login: every road runs logged in
// and stays so.
TEST_F(ForumManagerTest, EveryRoadOfThePlainRequests) {
    // Runs every road in the table against the forum API. Each road's own fields decide what is
    // scripted and what is checked.
    runRoads(plainRoads(), Api::forum, true);
}

TEST_F(ForumManagerTest, ListsKeepTheReplyOrderAndFields) {
    // sectionid 9007199254740993 is 2^53 + 1, which a double cannot hold, so reading back the
    // exact id shows it is parsed as an integer. joinCount arrives as a string and still reads 12.
    replyForum("GET", "categoryTopic.action", R"({"ResultStatus":200,"list":[
        {"sectionid":9007199254740993,"title":"第一","content":"<p>Hi&nbsp;there</p>","username":"甲",
         "createtime":"2014-05-01","joinCount":"12","replyCount":3,"imgurl":"upload/a.jpg","isHaveVote":1,
         "forumid":6,"votecount":40},
        {"sectionid":2,"title":"第二"}]})");
    // The complete block copies the list out, so the fields can be checked after the run has
    // settled.
    Manager::Forums threads;
    BlockProbe probe;
    runSettled(
        [&](BlockProbe& p) {
            forum()->getPlateList(
                kBoardParams, [&](const Manager::Forums& list) { threads = list; }, p.failure());
        },
        probe);
    ASSERT_EQ(threads.size(), 2u);
    const auto& first = *threads[0];
    EXPECT_EQ(first.postId(), 9007199254740993);
    EXPECT_EQ(first.postTitle(), "第一");
    // The content is flattened as flattenHTML does it: the tags go and &nbsp; becomes a space.
    EXPECT_EQ(first.postContent(), "Hi there");
    EXPECT_EQ(first.useName(), "甲");
    EXPECT_EQ(first.postTime(), "2014-05-01");
    EXPECT_EQ(first.joinCount(), 12);
    EXPECT_EQ(first.replyCount(), 3);
    EXPECT_EQ(first.postUrl(), "upload/a.jpg");
    // isHaveVote 1 reads as voteStatus true, while isVote has no field in the reply and stays
    // false.
    EXPECT_TRUE(first.voteStatus());
    EXPECT_EQ(first.forumId(), 6);
    EXPECT_EQ(first.voteCount(), 40);
    EXPECT_FALSE(first.isVote());
    // The second thread carries only an id and a title; the missing fields do not stop it being
    // read, and the reply's order is kept.
    EXPECT_EQ(threads[1]->postId(), 2);
    EXPECT_EQ(threads[1]->postTitle(), "第二");
}

TEST_F(ForumManagerTest, TheLoginPromptLeadsToTheLoginScreenOnlyByItsFirstButton) {
    struct Case {
        const char* name;
        const char* action;
        std::function<void(BlockProbe&)> call;
        int button;
        bool leadsToLogin;
    };
    // Each case answers 401 and so shows the login alert. Only the first button of the uncollect
    // prompt, and of the friend request's single-button alert, posts pushToLogin. The vote's plain
    // alert posts nothing, even from its first button.
    const Case cases[] = {
        {"uncollect, 确定", "delColl.action",
         [](BlockProbe& p) { forum()->cancelPostCollect(9, p.done(), p.failure()); }, 0, true},
        {"uncollect, 取消", "delColl.action",
         [](BlockProbe& p) { forum()->cancelPostCollect(9, p.done(), p.failure()); }, 1, false},
        {"friend request, 确定", "applyFrind.action",
         [](BlockProbe& p) { forum()->applyFriend(kApply, p.done(), p.failure()); }, 0, true},
        {"vote, 确定", "vote.action",
         [](BlockProbe& p) { forum()->postVote(7, 3, 0, p.done(), p.failure()); }, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Alerts left by the previous case are cleared, so the button pressed belongs to this
        // case's alert.
        kit::AlertView::resetQueue();
        replyForumStatus("GET", c.action, 401);
        // The count is taken before the call, since earlier cases may already have posted
        // pushToLogin.
        const int before = postCount("pushToLogin");
        BlockProbe probe;
        runSettled(c.call, probe);
        ASSERT_TRUE(pressAlertButton(c.button));
        EXPECT_EQ(postCount("pushToLogin") - before, c.leadsToLogin ? 1 : 0);
        // Either button closes the alert.
        EXPECT_FALSE(visibleAlert());
    }
}

TEST_F(ForumManagerTest, ShopLoginCookieGoesWithForumAndFriendRequests) {
    // The fake shop login answers with a session cookie; the shop client is called directly,
    // without the login manager.
    server().reply(
        "POST", shopPath("login.action"),
        FakeReply{200, status(200), "application/json", {{"Set-Cookie", "JSESSIONID=member7; Path=/"}}});
    bool loggedIn = false;
    TamvoNetManager::shareManager()->shopClient()->post("login.action", {{"member.username", "13900000000"}},
                                                        [&](const net::Response&) { loggedIn = true; });
    ASSERT_TRUE(runUntil([&] { return loggedIn; }));

    // After the login, the forum's unread counts and the friend manager's friend list both go out,
    // each answered with a bare 200.
    replyForumStatus("POST", "getCount.action", 200);
    replyForumStatus("GET", "listFrind.action", 200);
    BlockProbe forumProbe;
    runSettled([](BlockProbe& p) { forum()->getUnreadNum(p.complete<nlohmann::json>(), p.failure()); },
               forumProbe);
    BlockProbe friendProbe;
    runSettled(
        [](BlockProbe& p) {
            TamvoFriendManager::shareManager()->getFriendList({}, p.finished(), p.failure());
        },
        friendProbe);

    auto counts = forumRequests("POST", "getCount.action");
    auto friends = forumRequests("GET", "listFrind.action");
    ASSERT_EQ(counts.size(), 1u);
    ASSERT_EQ(friends.size(), 1u);
    // Both requests carry the cookie that the shop login set, so the forum and friend clients send
    // the shop session.
    EXPECT_EQ(counts[0].cookie("JSESSIONID"), "member7");
    EXPECT_EQ(friends[0].cookie("JSESSIONID"), "member7");
}

TEST_F(ForumManagerTest, EveryOperationEndsInOneBlockWhateverTheAnswer) {
    using Json = nlohmann::json;
    // Names every forum operation for expectEveryAnswerEndsInOneBlock to try against each answer,
    // including the new thread, reply and profile picture calls, which have no road in the table.
    expectEveryAnswerEndsInOneBlock(
        {
            {"floors", "GET", "topicInfo.action",
             [](BlockProbe& p) {
                 forum()->getPostContent(kFloorParams, p.complete<Manager::Posts>(), p.failure());
             }},
            {"boards", "GET", "categoryTopic.action",
             [](BlockProbe& p) {
                 forum()->getPlateList(kBoardParams, p.complete<Manager::Forums>(), p.failure());
             }},
            {"banners", "GET", "foucsImg.action",
             [](BlockProbe& p) { forum()->getScrollPic({}, p.complete<Json>(), p.failure()); }},
            {"menu", "POST", "menu.action",
             [](BlockProbe& p) { forum()->getMenuArray(p.complete<Json>(), p.failure()); }},
            {"collect", "GET", "addColl.action",
             [](BlockProbe& p) { forum()->postCollect(kBigTopic, p.done(), p.failure()); }},
            {"is collected", "GET", "isExistsColl.action",
             [](BlockProbe& p) { forum()->getPostCollect(kTopic, p.complete<Json>(), p.failure()); }},
            {"uncollect", "GET", "delColl.action",
             [](BlockProbe& p) { forum()->cancelPostCollect(9, p.done(), p.failure()); }},
            {"options", "GET", "voteItemList.action",
             [](BlockProbe& p) { forum()->getPostList(kTopic, p.complete<Manager::Votes>(), p.failure()); }},
            {"vote", "GET", "vote.action",
             [](BlockProbe& p) { forum()->postVote(7, 3, 0, p.done(), p.failure()); }},
            {"new thread", "POST", "saveTopic.action",
             [](BlockProbe& p) {
                 forum()->postNewPost({{"title", "标题"}}, {}, p.done(), p.failure());
             }},
            {"reply", "POST", "replyTopic.action",
             [](BlockProbe& p) {
                 forum()->replayPost({{"content", "同意"}}, {}, p.done(), p.failure());
             }},
            {"friend request", "GET", "applyFrind.action",
             [](BlockProbe& p) { forum()->applyFriend(kApply, p.done(), p.failure()); }},
            {"messages", "POST", "message.action",
             [](BlockProbe& p) {
                 forum()->getMessage(kMessages, p.complete<Manager::Messages>(), p.failure());
             }},
            {"unread", "POST", "getCount.action",
             [](BlockProbe& p) { forum()->getUnreadNum(p.complete<Json>(), p.failure()); }},
            {"read", "POST", "read.action",
             [](BlockProbe& p) {
                 forum()->updataReadStatue({{"messageId", "12"}}, p.complete<Json>(), p.failure());
             }},
            {"profile", "POST", "getMemberInfo.action",
             [](BlockProbe& p) { forum()->getPersonInfo(p.complete<Json>(), p.failure()); }},
            {"profile picture", "POST", "updateMember.action",
             [](BlockProbe& p) {
                 // An empty first argument; the profile picture goes to the same
                 // updateMember.action as the plain profile save.
                 forum()->postPicture("", {{"name", "小明"}}, p.complete<Json>(), p.failure());
             }},
            {"save profile", "POST", "updateMember.action",
             [](BlockProbe& p) {
                 forum()->postPersonInfo({{"name", "小明"}}, p.done(), p.failure());
             }},
        },
        Api::forum, true);
}

// What the server holds of the thread as the notification says it, or "" for none.
std::string lastChangeOf(const std::vector<base::Notification>& posted) {
    // Walks the notifications newest first, so the last vote or collect change posted is the one
    // returned. A notification of either name without its topic, or a collect change without its
    // flag, is passed over.
    for (auto it = posted.rbegin(); it != posted.rend(); ++it) {
        const auto* topic = it->info<std::int64_t>(Manager::kTopicKey);
        // A vote notice needs only the topic; a collect change also needs kCollectedKey to say
        // which way the star went.
        if (it->name == Manager::kVoteTaken && topic) return "voted " + std::to_string(*topic);
        const auto* collected = it->info<bool>(Manager::kCollectedKey);
        if (it->name == Manager::kCollectChanged && topic && collected)
            return (*collected ? "collected " : "let go ") + std::to_string(*topic);
    }
    return "";
}

// One send that can be left unanswered: the call and its action, the deed whose words are shown,
// the action read to learn what the server did, and the look-up replies that mean done and not
// done.
struct UnsettledCase {
    const char* name;
    const char* action;
    std::function<void(BlockProbe&)> call;
    const char* deed;
    const char* lookUp;  // what the look-up reads
    std::string found;
    std::string notFound;
    // What every screen showing the thread hears once it is found.
    std::string change;
};

std::vector<UnsettledCase> unsettledCases() {
    // A vote is judged by the total count. It was cast with nine counted, so 6 + 4 = 10 means it
    // landed and 5 + 4 = 9 means it did not.
    const std::string kTenVotes =
        R"({"ResultStatus":200,"list":[{"item":"A","itemid":3,"count":6},{"item":"B","itemid":4,"count":4}]})";
    const std::string kNineVotes =
        R"({"ResultStatus":200,"list":[{"item":"A","itemid":3,"count":5},{"item":"B","itemid":4,"count":4}]})";
    const std::string kCollected = R"({"ResultStatus":200,"iscollect":true})";
    const std::string kNotCollected = R"({"ResultStatus":200,"iscollect":false})";
    // For collect, iscollect true means found; for uncollect the same reply means not done, so
    // found and notFound swap.
    return {
        {"collect", "addColl.action", [](BlockProbe& p) { forum()->postCollect(7, p.done(), p.failure()); },
         Manager::kCollectDeed, "isExistsColl.action", kCollected, kNotCollected, "collected 7"},
        {"uncollect", "delColl.action",
         [](BlockProbe& p) { forum()->cancelPostCollect(7, p.done(), p.failure()); }, Manager::kUncollectDeed,
         "isExistsColl.action", kNotCollected, kCollected, "let go 7"},
        // Nine votes when she chose: ten later are hers.
        {"vote", "vote.action", [](BlockProbe& p) { forum()->postVote(7, 3, 9, p.done(), p.failure()); },
         Manager::kVoteDeed, "voteItemList.action", kTenVotes, kNineVotes, "voted 7"},
    };
}

class ForumUnsettledTest : public RoadTest {
  protected:
    // `c` sent and timed out; the tap's wait has told it.
    void leaveUnanswered(const UnsettledCase& c, BlockProbe& probe) {
        // Shared state left by the previous case is reset first, so only this send is unsettled
        // and no earlier HUD or alert is showing.
        TamvoUnsettledSends::resetForTesting();
        ProgressHUD::resetForTesting();
        kit::AlertView::resetQueue();
        server().clearLog();
        // The server holds the send unanswered. Waiting until the request has arrived means it
        // reached the server before every request is timed out.
        server().hold("GET", forumPath(c.action));
        c.call(probe);
        probe.issued();
        // The server holds it before the program gives up: nothing of it arrives later.
        ASSERT_TRUE(server().waitForRequests("GET", forumPath(c.action), 1));
        net::HttpClient::timeOutEveryRequest();
        settle();
        // The time-out ends the wait with exactly one failure block carrying kErrorTimedOut. The
        // done block can still run later, if the look-up finds the send carried out.
        ASSERT_EQ(probe.events.size(), 1u) << ::testing::PrintToString(probe.events);
        EXPECT_EQ(probe.errorCode, net::kErrorTimedOut);
        // Releasing the held request and clearing the log means that any later request to the
        // action is a new send.
        server().release();
        server().clearLog();
    }
    // Counts the look-ups the server has received since the log was last cleared.
    std::size_t lookUps(const UnsettledCase& c) {
        return server().requests("GET", forumPath(c.lookUp)).size();
    }
};

// A collect, an uncollect or a vote left without an answer in time is looked
// up once the server answers: found, every screen showing the thread hears
// what the server did, the caller's done runs and the person is told; not
// found (twice), she is told it was not done and nothing more runs.
TEST_F(ForumUnsettledTest, AStarOrAVoteLeftUnansweredIsLookedUpAndWhatWasFoundIsPosted) {
    // The member logs in once; each case resets its own shared state in leaveUnanswered.
    logIn();
    for (const bool done : {true, false}) {
        for (const auto& c : unsettledCases()) {
            SCOPED_TRACE(std::string(c.name) + (done ? ", done" : ", not done"));
            BlockProbe probe;
            ASSERT_NO_FATAL_FAILURE(leaveUnanswered(c, probe));
            // Notifications are counted before the look-up is answered, so only those posted after
            // it are judged.
            const auto heard = posted().size();
            replyForum("GET", c.lookUp, done ? c.found : c.notFound);
            ASSERT_TRUE(lookedUp(
                done, [&] { return lookUps(c); }, 1))
                << "not looked up";
            // When found, one look-up is believed; when not found, a second must agree, so two are
            // expected.
            EXPECT_EQ(lookUps(c), done ? 1u : 2u);
            // The words on screen are those TamvoUnsettledSends gives for this deed and outcome.
            EXPECT_EQ(
                tap_outcome::wordsShown(),
                TamvoUnsettledSends::wordsFor(c.deed, done ? TamvoUnsettledSends::Outcome::carriedOut
                                                           : TamvoUnsettledSends::Outcome::notCarriedOut));
            const std::vector<base::Notification> since(posted().begin() + long(heard), posted().end());
            EXPECT_EQ(lastChangeOf(since), done ? c.change : "");
            // When done, the caller's done follows the earlier failure, making two events; when
            // not done, only the failure remains.
            EXPECT_EQ(probe.events.size(), done ? 2u : 1u) << ::testing::PrintToString(probe.events);
            // The send itself never goes out again in either outcome.
            EXPECT_TRUE(server().requests("GET", forumPath(c.action)).empty()) << "sent again unasked";
        }
    }
}

// Tapped again while the first is unsettled, the star either way and a vote
// for any option send nothing before the look-up has answered (a vote's
// judged against what the thread counted when she first chose); the retry
// goes out only once it is known that the server does not already hold
// what it asks for.
TEST_F(ForumUnsettledTest, ATapWhileOneIsUnsettledLooksFirstAndSendsOnlyWhatIsNotDone) {
    // A retry tapped while the first send is unsettled: its action and call, and which outcome of
    // the first lets it go out.
    struct Retry {
        const char* name;
        UnsettledCase first;
        const char* action;  // the retry's
        std::function<void(BlockProbe&)> call;
        // Whether the retry goes out when the first was carried out (else when it was not).
        bool sentWhenFirstDone;
    };
    // The retries reuse the collect (index 0) and vote (index 2) cases as the first, unsettled
    // send.
    const auto cases = unsettledCases();
    const std::vector<Retry> retries = {
        {"collect, then collect", cases[0], "addColl.action",
         [](BlockProbe& p) { forum()->postCollect(7, p.done(), p.failure()); }, false},
        // Collected after all: letting it go is still to do.
        {"collect, then the star the other way", cases[0], "delColl.action",
         [](BlockProbe& p) { forum()->cancelPostCollect(7, p.done(), p.failure()); }, true},
        // The sheet opened again counts ten, her vote among them: still judged against nine.
        {"vote, then another option", cases[2], "vote.action",
         [](BlockProbe& p) { forum()->postVote(7, 4, 10, p.done(), p.failure()); }, false},
    };
    logIn();
    for (const bool done : {true, false}) {
        for (const auto& r : retries) {
            SCOPED_TRACE(std::string(r.name) + (done ? ", first done" : ", first not done"));
            BlockProbe first;
            ASSERT_NO_FATAL_FAILURE(leaveUnanswered(r.first, first));
            const auto& holds = done ? r.first.found : r.first.notFound;
            // The first look-up is held with its reply already set, so the retry can be seen
            // waiting on it.
            server().hold("GET", forumPath(r.first.lookUp), FakeReply::json(holds));
            BlockProbe retry;
            // The retry is issued while the first send is still unsettled.
            r.call(retry);
            retry.issued();
            ASSERT_TRUE(server().waitForRequests("GET", forumPath(r.first.lookUp), 1));
            settle();
            // Nothing of the retry reaches the server while the look-up is still held.
            EXPECT_TRUE(server().requests("GET", forumPath(r.action)).empty()) << "sent before the look-up";
            // Later look-ups get the same answer, and the retry's own send, if it goes out, gets a
            // bare 200.
            replyForum("GET", r.first.lookUp, holds);
            replyForumStatus("GET", r.action, 200);
            server().release();
            // Not found is believed once a second look-up agrees.
            ASSERT_TRUE(runUntil([&] {
                // Fake time moves on half a second per turn, so a not-found case's second look-up
                // falls due.
                advance(0.5);
                return !retry.events.empty();
            })) << ::testing::PrintToString(retry.events);
            settle();
            // The retry goes out only when the server does not already hold what it asks for. A
            // second collect is sent only if the first was not done, and letting the star go only
            // if the first collect was done. Either way the retry ends in exactly one done block.
            const bool sent = done == r.sentWhenFirstDone;
            EXPECT_EQ(server().requests("GET", forumPath(r.action)).size(), sent ? 1u : 0u);
            ASSERT_EQ(retry.events.size(), 1u) << ::testing::PrintToString(retry.events);
            EXPECT_TRUE(retry.events[0].starts_with("done")) << retry.events[0];
        }
    }
}

// A friend request left without an answer: her requests show nowhere she
// can read, so once the server answers her friend list is all that can
// tell. Holding the person, the request arrived; else she is told it may
// have arrived and it goes again only by 仍要发送, never unasked; 取消 sends
// nothing, and a request to the same person asks her again.
TEST_F(ForumUnsettledTest, AFriendRequestLeftUnansweredGoesAgainOnlyAsSheChooses) {
    // The look-up reads the friend list; member 42 listed in a group means the request arrived.
    const std::string kFriendOf42 =
        R"({"ResultStatus":200,"list":[{"groupid":3,"groupname":"我的好友","friendList":[{"frienduserid":42}]}]})";
    const std::string kNoFriends =
        R"({"ResultStatus":200,"list":[{"groupid":3,"groupname":"我的好友","friendList":[]}]})";
    const UnsettledCase apply{"apply",
                              "applyFrind.action",
                              [](BlockProbe& p) { forum()->applyFriend(kApply, p.done(), p.failure()); },
                              Manager::kApplyDeed,
                              "listFrind.action",
                              kFriendOf42,
                              kNoFriends,
                              ""};
    // Counts sends of the friend request itself since the log was last cleared.
    const auto sent = [&] { return server().requests("GET", forumPath(apply.action)).size(); };
    logIn();
    {
        SCOPED_TRACE("a friend by now");
        BlockProbe probe;
        ASSERT_NO_FATAL_FAILURE(leaveUnanswered(apply, probe));
        replyForum("GET", apply.lookUp, apply.found);
        ASSERT_TRUE(lookedUp(
            true, [&] { return lookUps(apply); }, 1));
        EXPECT_EQ(
            tap_outcome::wordsShown(),
            TamvoUnsettledSends::wordsFor(Manager::kApplyDeed, TamvoUnsettledSends::Outcome::carriedOut));
        EXPECT_EQ(probe.events.size(), 2u) << ::testing::PrintToString(probe.events);
        // When found, the request is not sent again, and its done follows the failure.
        EXPECT_EQ(sent(), 0u);
    }
    SCOPED_TRACE("not a friend");
    BlockProbe probe;
    ASSERT_NO_FATAL_FAILURE(leaveUnanswered(apply, probe));
    replyForum("GET", apply.lookUp, apply.notFound);
    replyForumStatus("GET", apply.action, 200);
    // Fake time moves past kFirstLook, so the look-up is made; finding no friend, it puts up the
    // alert.
    advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(runUntil([&] {
        settle();
        return visibleAlert().has_value();
    }));
    const auto words = tap_outcome::wordsShown();
    // Here, not found does not mean not done: the words say the request may already have arrived.
    EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find("可能已经送达"), std::string::npos) << words;
    // Two buttons: 0 is 取消 and 1 is 仍要发送.
    ASSERT_EQ(visibleAlert()->buttons.size(), 2u);
    ASSERT_TRUE(pressAlertButton(0));  // 取消
    // Twice kLongestWait passes with no send, so 取消 leaves nothing waiting to go.
    advance(TamvoUnsettledSends::kLongestWait * 2);
    settle();
    EXPECT_EQ(sent(), 0u) << "sent again unasked";
    EXPECT_FALSE(visibleAlert());

    // 加为好友 again: she is asked first; 取消 ends it without a word, 仍要发送 sends it once.
    BlockProbe declined, chosen;
    // Each new request to the same member asks first and sends nothing until a button is pressed.
    for (auto* probe : {&declined, &chosen}) {
        forum()->applyFriend(kApply, probe->done(), probe->failure());
        probe->issued();
        settle();
        ASSERT_TRUE(visibleAlert()) << "sent without asking her";
        EXPECT_EQ(sent(), 0u);
        // 取消 the first time, 仍要发送 the second.
        ASSERT_TRUE(pressAlertButton(probe == &declined ? 0 : 1));
    }
    ASSERT_EQ(declined.events.size(), 1u) << ::testing::PrintToString(declined.events);
    // Declining ends the caller's wait with a failure that carries neither a request nor an error.
    EXPECT_TRUE(declined.events[0].starts_with("fail(-,-)")) << "her wait ends, nothing told";
    ASSERT_TRUE(runUntil([&] {
        settle();
        return !chosen.events.empty();
    }));
    // 仍要发送 sends exactly once, and its success alert is the one on screen.
    EXPECT_EQ(sent(), 1u);
    EXPECT_EQ(visibleAlert()->message, "好友申请成功");
}

}  // namespace

}  // namespace forum_manager_test
