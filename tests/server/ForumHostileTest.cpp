/*
 * Sends malformed, missing, empty and out-of-range inputs to the forum endpoints and checks that
 * each one gets a JSON failure reply and changes nothing stored. ForumHostileTest wraps each
 * endpoint as an Operation holding a request the server accepts. It uses with() to replace or drop
 * one field at a time, then dispatches the result through send(). The tests also check that SQL
 * punctuation in text is stored literally and that ".." path segments never serve files. They rely
 * on the seeded forum data and members from ForumFixture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ForumFixture.h"

namespace server_test {
namespace forum_hostile_test {

class ForumHostileTest : public ForumFixture {
  protected:
    // One endpoint under test: its path, how it is sent, and which of its number fields must be
    // present and which may be left out.
    struct Operation {
        std::string path;
        // Kind selects which Visitor call send() uses for the request.
        enum Kind { Get, Post, Multipart } kind;
        Fields valid;                       // a request that the server would take
        std::vector<std::string> required;  // numbers that must be present
        std::vector<std::string> optional;  // numbers that may be left out
    };

    // Multipart operations go through postMultipart, which takes the full path, so "/BBS/api/" is
    // prepended there and no file parts are attached. The final empty return is reached only if
    // kind holds none of the three enumerators.
    Json send(Visitor& who, const Operation& operation, const Fields& fields) {
        switch (operation.kind) {
            case Operation::Get:
                return who.forumGet(operation.path, fields);
            case Operation::Post:
                return who.forumPost(operation.path, fields);
            case Operation::Multipart:
                return who.postMultipart("/BBS/api/" + operation.path, fields, {});
        }
        return {};
    }

    // Takes fields by value and returns a changed copy, so operation.valid stays intact for the
    // next variant. Every entry with the key is removed, then it is re-added only when value is
    // set. For example, {{"cid","3"}} with nullopt gives {}, with "" gives {{"cid",""}}, and with
    // "abc" gives {{"cid","abc"}}.
    static Fields with(Fields fields, const std::string& key, const std::optional<std::string>& value) {
        fields.erase(std::remove_if(fields.begin(), fields.end(),
                                    [&](const auto& field) { return field.first == key; }),
                     fields.end());
        if (value) fields.emplace_back(key, *value);
        return fields;
    }
};

TEST_F(ForumHostileTest, MalformedOrMissingNumbersGetAFailureReplyOnEveryPath) {
    // The valid requests must point at rows that really exist, so a refusal can only come from the
    // altered field. This gathers live ids for a thread, a vote, one of its options, a message, a
    // pending friend request and a group.
    auto demo = demoMember();
    auto thread = std::to_string(boardPage(demo, 1, 3)[0]["sectionid"].get<long long>());
    // Takes the second thread of the vote board and the first option listed for it.
    auto vote = std::to_string(boardPage(demo, 1, 6)[1]["sectionid"].get<long long>());
    auto item = std::to_string(
        demo.forumGet("voteItemList.action", {{"topicid", vote}})["list"][0]["itemid"].get<long long>());
    auto message = std::to_string(
        demo.forumPost("message.action", {{"issys", "0"}})["list"][0]["messid"].get<long long>());
    auto asker =
        std::to_string(demo.forumGet("listApplyFrind.action")["list"][0]["frienduserid"].get<long long>());
    // Uses the second group in the friend list rather than the first.
    auto group = std::to_string(demo.forumGet("listFrind.action")["list"][1]["groupid"].get<long long>());

    const std::vector<Operation> operations = {
        {"menu.action", Operation::Post, {{"cid", "3"}}, {"cid"}, {}},
        {"categoryTopic.action",
         Operation::Get,
         {{"cid", "1"}, {"mid", "2"}, {"len", "100"}, {"pageSize", "20"}, {"pageNo", "1"}, {"typeId", "-1"}},
         {"cid"},
         {"mid", "len", "pageSize", "pageNo", "typeId"}},
        {"foucsImg.action", Operation::Get, {{"count", "5"}}, {}, {"count"}},
        {"topicInfo.action",
         Operation::Get,
         {{"topicid", thread}, {"pageSize", "20"}, {"pageNo", "1"}, {"userid", "1"}},
         {"topicid"},
         {"pageSize", "pageNo", "userid"}},
        {"voteItemList.action", Operation::Get, {{"topicid", vote}}, {"topicid"}, {}},
        {"vote.action", Operation::Get, {{"topicid", vote}, {"itemid", item}}, {"topicid", "itemid"}, {}},
        {"addColl.action", Operation::Get, {{"topicid", thread}}, {"topicid"}, {}},
        {"delColl.action", Operation::Get, {{"topicid", thread}}, {"topicid"}, {}},
        {"isExistsColl.action", Operation::Get, {{"topicid", thread}}, {"topicid"}, {}},
        {"collList.action",
         Operation::Get,
         {{"pageSize", "10"}, {"pageNo", "1"}},
         {},
         {"pageSize", "pageNo"}},
        {"myTopic.action", Operation::Get, {{"pageSize", "10"}, {"pageNo", "1"}}, {}, {"pageSize", "pageNo"}},
        {"myReplyTopic.action",
         Operation::Get,
         {{"pageSize", "10"}, {"pageNo", "1"}},
         {},
         {"pageSize", "pageNo"}},
        {"message.action",
         Operation::Post,
         {{"pageSize", "10"}, {"pageNo", "1"}, {"issys", "0"}},
         {},
         {"pageSize", "pageNo", "issys"}},
        {"read.action", Operation::Post, {{"messageId", message}}, {"messageId"}, {}},
        {"applyFrind.action", Operation::Get, {{"userid", "3"}}, {"userid"}, {}},
        {"acceptFrind.action",
         Operation::Get,
         {{"frindid", asker}, {"groupid", group}},
         {"frindid"},
         {"groupid"}},
        {"refuseFrind.action", Operation::Get, {{"frindid", asker}}, {"frindid"}, {}},
        {"modFrindGroup.action",
         Operation::Post,
         {{"groupid", group}, {"groupname", "新名字"}},
         {"groupid"},
         {}},
        {"delFrindGroup.action", Operation::Get, {{"groupid", group}}, {"groupid"}, {}},
        {"delFrind.action", Operation::Get, {{"frindid", "2"}}, {"frindid"}, {}},
        {"moveFrind.action",
         Operation::Post,
         {{"friendId", "2"}, {"groupId", group}},
         {"friendId", "groupId"},
         {}},
        {"sendSms.action", Operation::Post, {{"frinduserid", "2"}, {"msg", "你好"}}, {"frinduserid"}, {}},
        {"saveTopic.action",
         Operation::Multipart,
         {{"forumId", "3"}, {"category", "100"}, {"title", "标题"}, {"content", "内容"}, {"typeId", "-1"}},
         {"forumId"},
         {"typeId"}},
        {"replyTopic.action",
         Operation::Multipart,
         {{"topicId", thread}, {"content", "回复"}},
         {"topicId"},
         {}},
        {"updateMember.action", Operation::Multipart, {{"sex", "1"}}, {}, {"sex"}},
    };
    // Covers non-digits, SQL text, path text, a 20-digit value beyond the long long maximum of
    // 9223372036854775807, a fraction, a JSON array, a leading space and a hex prefix. A lenient
    // number parser could accept any of these.
    const std::vector<std::string> malformed = {
        "abc", "1 OR 1=1", "1;DROP TABLE members", "../../etc/passwd", "99999999999999999999", "1.5", "[1]",
        " 7",  "0x10",
    };

    // A refusal must not be 200, must not be 999 (which the message treats as failing rather than
    // refusing), and must still be a JSON object carrying ResultStatus.
    auto refused = [&](const Operation& operation, const Fields& fields, const std::string& what) {
        auto reply = send(demo, operation, fields);
        EXPECT_NE(status(reply), 200) << operation.path << " " << what;
        EXPECT_NE(status(reply), 999) << operation.path << " " << what << " must be refused, not fail";
        EXPECT_TRUE(reply.contains("ResultStatus")) << operation.path << " " << what;
    };
    for (const auto& operation : operations) {
        // Only required keys are tried missing and empty, since optional keys may be absent. Every
        // key, required or optional, is then tried with each malformed value. For categoryTopic
        // that is 2 plus 6 keys times 9 values, or 56 requests.
        for (const auto& key : operation.required) {
            refused(operation, with(operation.valid, key, std::nullopt), key + " missing");
            refused(operation, with(operation.valid, key, ""), key + " empty");
        }
        std::vector<std::string> keys = operation.required;
        keys.insert(keys.end(), operation.optional.begin(), operation.optional.end());
        for (const auto& key : keys) {
            for (const auto& value : malformed)
                refused(operation, with(operation.valid, key, value), key + "=" + value);
        }
    }

    // Nothing of the above changed the forum, and the server still answers.
    EXPECT_EQ(boardPage(demo, 1, 3)[0]["sectionid"].get<long long>(), std::stoll(thread));
    // The pending friend request is still the first one listed, so acceptFrind, refuseFrind and
    // the other friend calls changed nothing.
    EXPECT_TRUE(demo.forumGet("listApplyFrind.action")["list"][0]["frienduserid"] == std::stoll(asker));
    // A second member can still log in and read a profile after all of these requests.
    EXPECT_EQ(status(secondMember().forumPost("getMemberInfo.action")), 200);
}

// Out-of-range len and count values are refused with 400. Oversized paging is accepted but limited
// instead.
TEST_F(ForumHostileTest, OutOfRangeNumbersAreRefusedOrKeptWithinLimits) {
    auto guest = visitor();
    EXPECT_EQ(status(guest.forumGet("categoryTopic.action", {{"cid", "1"}, {"len", "100000"}})), 400);
    EXPECT_EQ(status(guest.forumGet("categoryTopic.action", {{"cid", "1"}, {"len", "-1"}})), 400);
    EXPECT_EQ(status(guest.forumGet("foucsImg.action", {{"count", "100000"}})), 400);
    EXPECT_EQ(status(guest.forumGet("foucsImg.action", {{"count", "0"}})), 400);
    // A page size of a million is accepted, but at most 100 rows come back.
    auto huge = guest.forumGet("categoryTopic.action", {{"cid", "1"}, {"mid", "3"}, {"pageSize", "1000000"}});
    ASSERT_EQ(status(huge), 200);
    EXPECT_LE(huge["list"].size(), 100u);
    // The largest long long page number must give an empty page rather than wrapping round into
    // real rows.
    auto far = guest.forumGet("categoryTopic.action", {{"cid", "1"}, {"pageNo", "9223372036854775807"}});
    ASSERT_EQ(status(far), 200);
    EXPECT_TRUE(far["list"].empty());
    // Negative board ids match nothing and give an empty list rather than an error.
    EXPECT_TRUE(guest.forumGet("categoryTopic.action", {{"cid", "-5"}, {"mid", "-1"}})["list"].empty());
}

TEST_F(ForumHostileTest, SqlMetacharactersInTextAreStoredAsText) {
    auto demo = demoMember();
    const std::string hostileName = "';DROP TABLE x;--";
    const std::string hostileTitle = "' OR '1'='1\"; DELETE FROM forum_threads; --";
    // The quotes, semicolons and comment marks must come back exactly as typed. That shows they
    // were stored as text and not run as SQL.
    ASSERT_EQ(status(demo.forumPost("addFrindGroup.action", {{"groupName", hostileName}})), 200);
    ASSERT_EQ(status(newThread(demo, "3", hostileTitle, "x' OR 1=1 --")), 200);

    bool groupFound = false;
    auto groups = demo.forumGet("listFrind.action")["list"];
    // Ors the match over every group, so the new group may sit anywhere in the list.
    for (const auto& group : groups) groupFound |= group["groupname"] == hostileName;
    EXPECT_TRUE(groupFound);
    auto top = boardPage(demo, 1, 3)[0];
    EXPECT_EQ(top["title"], hostileTitle);
    EXPECT_EQ(floorsOf(demo, top["sectionid"].get<long long>())[0]["content"], "x' OR 1=1 --");
    // Pages a single 100-row page of board (1, 3), so every thread is counted at once.
    EXPECT_EQ(boardPage(demo, 1, 3, 1, 100).size(), 46u) << "45 seeded threads and the new one";
    secondMember();  // members are still there to log in
}

TEST_F(ForumHostileTest, PathSegmentsNeverReachFiles) {
    auto guest = visitor();
    // Each path tries to climb out of its directory with ".." segments, including one placed after
    // an endpoint name.
    for (const char* path : {"/BBS/api/../../shop.sqlite", "/uploads/../shop.sqlite",
                             "/pictures/../../etc/passwd", "/BBS/api/topicInfo.action/../../shop.sqlite"}) {
        auto reply = guest.raw(path);
        // The server must answer each path with a reply rather than dropping the connection.
        ASSERT_TRUE(reply) << path;
        EXPECT_NE(reply->status, 200) << path;
        // SQLite database files start with the text "SQLite format". Its absence shows no database
        // bytes were sent, even under a non-200 status.
        EXPECT_EQ(reply->body.find("SQLite format"), std::string::npos) << path;
    }
}

}  // namespace forum_hostile_test
}  // namespace server_test
