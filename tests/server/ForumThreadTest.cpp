/*
 * Covers forum threads end to end through a guest, a demo member and a second member: floor
 * paging, view counts, posting threads and replies with pictures, votes, collections, a member's
 * own lists and the profile. Each test reads the seeded boards through boardPage and floorsOf,
 * acts, and then reads again to compare. uploads() snapshots the upload directory, so tests can
 * prove a refused post stored no file and an accepted one stored exactly one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "ForumFixture.h"

namespace server_test {
namespace forum_thread_test {

class ForumThreadTest : public ForumFixture {
  protected:
    // The seeded thread of 45 floors (on the hot board).
    long long longThread(Visitor& who) {
        // An opening post plus 44 replies makes 45 floors. The whole of board (1, 2) is scanned as
        // one page of 100.
        for (const auto& row : boardPage(who, 1, 2, 1, 100)) {
            if (row["replyCount"] == 44) return row["sectionid"];
        }
        // The test is not stopped here. It goes on with id 0, which later calls should fail on.
        ADD_FAILURE() << "no thread of 45 floors";
        return 0;
    }

    // Lists file names only, so two snapshots can be compared as sets before and after a post.
    std::set<std::string> uploads() {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(tempDir() / "server-data" / "uploads")) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
};

TEST_F(ForumThreadTest, FloorsPageByTwentyInOrderWithTheOpeningPostFirst) {
    auto guest = visitor();
    auto thread = longThread(guest);
    std::vector<Json> floors;
    for (int page = 1; page <= 4; ++page) {
        auto rows = floorsOf(guest, thread, page);
        // 45 floors split into pages of 20 give 20, 20, 5 and then an empty fourth page.
        EXPECT_EQ(rows.size(), page < 3 ? 20u : page == 3 ? 5u : 0u) << "page " << page;
        floors.insert(floors.end(), rows.begin(), rows.end());
    }
    ASSERT_EQ(floors.size(), 45u);
    for (std::size_t i = 0; i < floors.size(); ++i) {
        // Only floor 0 is the opening post. Create times are compared as strings, which matches
        // time order only because the times are fixed-width and zero-padded.
        EXPECT_EQ(floors[i]["isFirst"], i == 0);
        EXPECT_EQ(floors[i]["postType"], 2);
        if (i > 0)
            EXPECT_LE(floors[i - 1]["createtime"].get<std::string>(),
                      floors[i]["createtime"].get<std::string>());
    }
    // headimg is a root-relative path, and the avatar it names must actually be served.
    auto avatar = guest.raw("/" + floors[0]["headimg"].get<std::string>());
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->status, 200);

    auto starter = floors[0]["userid"].get<long long>();
    // Filtering by the starter's userid must return only that member's floors.
    auto own = floorsOf(guest, thread, 1, {{"userid", std::to_string(starter)}});
    ASSERT_FALSE(own.empty());
    for (const auto& floor : own) EXPECT_EQ(floor["userid"], starter);
    EXPECT_TRUE(floorsOf(guest, thread, 1, {{"userid", "0"}}).empty()) << "nobody has the forum id 0";
}

TEST_F(ForumThreadTest, ReadingThePageOneCountsAViewAndUnknownThreadsAreRefused) {
    auto guest = visitor();
    // Reads joinCount of the newest thread on board (1, 3).
    auto views = [&] { return boardPage(guest, 1, 3)[0]["joinCount"].get<int>(); };
    long long thread = boardPage(guest, 1, 3)[0]["sectionid"];
    int before = views();
    floorsOf(guest, thread, 1);
    floorsOf(guest, thread, 2);
    // Reading pages 1 and 2 raises the count by exactly one, so only page 1 counts a view.
    EXPECT_EQ(views(), before + 1);
    EXPECT_EQ(status(guest.forumGet("topicInfo.action", {{"topicid", "999999"}})), 404);
    EXPECT_EQ(status(guest.forumGet("voteItemList.action", {{"topicid", "999999"}})), 404);
}

TEST_F(ForumThreadTest, NewThreadWithPictureLeadsItsBoardAndKeepsTextSafe) {
    auto member = demoMember();
    auto before = uploads();
    // The picture's client file name carries ".." segments.
    auto posted = newThread(member, "3", "我的第一帖 <b>", "内容<script>x</script>\n第二行",
                            {picturePart("../../evil.sh")});
    ASSERT_EQ(status(posted), 200) << posted.dump();
    long long id = posted["sectionid"];

    auto top = boardPage(member, 1, 3)[0];
    EXPECT_EQ(top["sectionid"], id);
    EXPECT_EQ(top["title"], "我的第一帖 <b>") << "titles are plain text";
    EXPECT_EQ(top["username"], kDemoName);
    EXPECT_EQ(top["replyCount"], 0);
    std::string picture = top["imgurl"];
    // The stored picture path must start with "uploads/" and drop the client's name entirely.
    EXPECT_EQ(picture.rfind("uploads/", 0), 0u) << picture;
    EXPECT_EQ(picture.find("evil"), std::string::npos) << "the client's file name is not used";

    auto floor = floorsOf(member, id)[0];
    // Post content is HTML-escaped, while the newline is kept as it is.
    EXPECT_EQ(floor["content"], "内容&lt;script&gt;x&lt;/script&gt;\n第二行");
    EXPECT_EQ(floor["imgurl"], picture);
    EXPECT_EQ(floor["userid"], kDemoId);
    auto served = member.raw("/" + picture);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->body, pngBytes());
    // Exactly one new file was written, and nothing landed outside the upload directory under the
    // client's name.
    EXPECT_EQ(uploads().size(), before.size() + 1);
    EXPECT_FALSE(std::filesystem::exists(tempDir() / "evil.sh"));

    auto plain = newThread(member, "9", "没有图片", "只有文字");
    ASSERT_EQ(status(plain), 200);
    // A thread without a picture lists imgurl as an empty string.
    EXPECT_EQ(boardPage(member, 4, 0)[0]["imgurl"], "");
}

TEST_F(ForumThreadTest, PostingRefusalsStoreNothing) {
    auto guest = visitor();
    auto member = demoMember();
    // Shell text declared as image/png, so a refusal shows the content itself is checked, not just
    // the declared type.
    auto nonPicture = Visitor::FilePart{"pic", "image1.jpg", "#!/bin/sh\nrm -rf /", "image/png"};
    auto empty = Visitor::FilePart{"pic", "image1.jpg", "", "image/png"};
    struct Case {
        const char* what;
        Visitor* who;
        std::string forumId, title, content;
        std::vector<Visitor::FilePart> pictures;
        int expected;
    };
    const Case cases[] = {
        {"logged out", &guest, "3", "标题", "内容", {}, 401},
        {"unknown board", &member, "77", "标题", "内容", {}, 404},
        {"vote board takes no composed threads", &member, "6", "标题", "内容", {}, 404},
        {"blank title", &member, "3", "   ", "内容", {}, 400},
        {"missing content", &member, "3", "标题", "", {}, 400},
        {"title too long", &member, "3", std::string(101, 'x'), "内容", {}, 400},
        {"not a picture", &member, "3", "标题", "内容", {nonPicture}, 400},
        {"empty picture", &member, "3", "标题", "内容", {empty}, 400},
        {"too many pictures",
         &member,
         "3",
         "标题",
         "内容",
         {picturePart(), picturePart(), picturePart(), picturePart()},
         400},
    };
    // Snapshots taken after the cases are built and before any are sent. They are used to prove
    // the refused posts left no thread and no upload behind.
    auto before = uploads();
    auto newest = boardPage(member, 1, 3)[0]["sectionid"];
    for (const auto& c : cases) {
        EXPECT_EQ(status(newThread(*c.who, c.forumId, c.title, c.content, c.pictures)), c.expected) << c.what;
    }
    EXPECT_EQ(boardPage(member, 1, 3)[0]["sectionid"], newest);
    EXPECT_EQ(uploads(), before);

    EXPECT_EQ(status(reply(guest, newest, "回复")), 401);
    // Id 999999 names no thread, so the reply is refused with 404.
    EXPECT_EQ(status(reply(member, 999999, "回复")), 404);
    // A reply of only blanks and a newline is refused as empty.
    EXPECT_EQ(status(reply(member, newest, " \n ")), 400);
    EXPECT_EQ(boardPage(member, 1, 3)[0]["replyCount"], boardPage(guest, 1, 3)[0]["replyCount"]);
}

TEST_F(ForumThreadTest, QuotedReplyWithPictureJoinsTheThreadAndTellsItsStarter) {
    auto demo = demoMember();
    auto second = secondMember();
    auto posted = newThread(demo, "2", "求推荐手机壳", "预算五十元以内");
    ASSERT_EQ(status(posted), 200);
    long long id = posted["sectionid"];
    // The demo member's unread system-message count before the second member replies.
    auto unreadBefore = demo.forumPost("getCount.action")["count_system"].get<int>();

    auto answered = reply(second, id, "[quote]预算五十元以内[/quote]推荐硅胶款", {picturePart()});
    ASSERT_EQ(status(answered), 200) << answered.dump();
    auto floors = floorsOf(demo, id);
    ASSERT_EQ(floors.size(), 2u);
    // Floor 1 holds the reply, with its quote rendered as a blockquote.
    EXPECT_EQ(floors[1]["content"], "<blockquote>预算五十元以内</blockquote>推荐硅胶款");
    EXPECT_EQ(floors[1]["username"], kSecondName);
    EXPECT_FALSE(floors[1]["isFirst"].get<bool>());
    EXPECT_EQ(floors[1]["imgurl"].get<std::string>().rfind("uploads/", 0), 0u);
    // The new thread leads board (1, 2) with one reply counted.
    EXPECT_EQ(boardPage(demo, 1, 2)[0]["replyCount"], 1);

    // A reply by someone else adds one unread notice for the thread starter. The notice names the
    // thread title.
    EXPECT_EQ(demo.forumPost("getCount.action")["count_system"], unreadBefore + 1);
    auto notices =
        demo.forumPost("message.action", {{"pageSize", "10"}, {"pageNo", "1"}, {"issys", "1"}})["list"];
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices[0]["content"].get<std::string>().find("求推荐手机壳"), std::string::npos);

    // The starter replying to their own thread adds no notice.
    ASSERT_EQ(status(reply(demo, id, "谢谢")), 200);
    EXPECT_EQ(demo.forumPost("getCount.action")["count_system"], unreadBefore + 1)
        << "no notice for one's own reply";
}

TEST_F(ForumThreadTest, VotingCountsOnceAndOnlyForTheThreadsOwnOptions) {
    auto guest = visitor();
    auto second = secondMember();
    auto votes = boardPage(guest, 1, 6);
    ASSERT_GE(votes.size(), 2u);
    // thread is the first vote thread. other is the second, and its options serve as options that
    // are foreign to thread.
    long long thread = votes[0]["sectionid"], other = votes[1]["sectionid"];
    auto options = [&](long long id) {
        return guest.forumGet("voteItemList.action", {{"topicid", std::to_string(id)}})["list"];
    };
    auto before = options(thread);
    ASSERT_GE(before.size(), 2u);
    std::string item = std::to_string(before[1]["itemid"].get<long long>());
    std::string foreignItem = std::to_string(options(other)[0]["itemid"].get<long long>());
    std::string topic = std::to_string(thread);

    EXPECT_EQ(status(guest.forumGet("vote.action", {{"topicid", topic}, {"itemid", item}})), 401);
    // An option from a different thread is refused with 404, even for a logged-in member.
    EXPECT_EQ(status(second.forumGet("vote.action", {{"topicid", topic}, {"itemid", foreignItem}})), 404);
    EXPECT_EQ(options(thread), before) << "refused votes count nothing";

    EXPECT_FALSE(boardPage(second, 1, 6)[0]["isHaveVote"].get<bool>());
    const int listedVotes = boardPage(second, 1, 6)[0]["votecount"].get<int>();
    // The first vote counts once on option 1 and leaves option 0 alone. A repeat vote gets 1021
    // and changes no counts.
    EXPECT_EQ(status(second.forumGet("vote.action", {{"topicid", topic}, {"itemid", item}})), 200);
    auto after = options(thread);
    EXPECT_EQ(after[1]["count"], before[1]["count"].get<int>() + 1);
    EXPECT_EQ(after[0]["count"], before[0]["count"]);
    EXPECT_EQ(status(second.forumGet("vote.action", {{"topicid", topic}, {"itemid", item}})), 1021);
    EXPECT_EQ(options(thread), after);
    EXPECT_TRUE(boardPage(second, 1, 6)[0]["isHaveVote"].get<bool>());
    // The board list's votecount also rises by exactly one.
    EXPECT_EQ(boardPage(guest, 1, 6)[0]["votecount"], listedVotes + 1) << "the list counts the vote once";

    auto plain = boardPage(guest, 1, 3)[0]["sectionid"].get<long long>();
    EXPECT_TRUE(options(plain).empty()) << "a thread without a vote has no options";
}

TEST_F(ForumThreadTest, CollectionsMarkListAndUnmark) {
    auto guest = visitor();
    auto member = demoMember();
    auto isCollected = [&](long long id) {
        return member.forumGet("isExistsColl.action", {{"topicid", std::to_string(id)}})["iscollect"]
            .get<bool>();
    };
    // The newest thread of the activity board that the demo member has not collected yet.
    long long thread = 0;
    // Uses the first row of board (1, 5), read as one page of 100, that the demo member has not
    // yet collected. Otherwise the "not collected yet" check would fail on seeded collections.
    for (const auto& row : boardPage(member, 1, 5, 1, 100)) {
        if (!isCollected(row["sectionid"])) {
            thread = row["sectionid"];
            break;
        }
    }
    ASSERT_NE(thread, 0);
    Fields topic{{"topicid", std::to_string(thread)}};
    auto collected = [&] { return isCollected(thread); };
    auto listed = [&] {
        return member.forumGet("collList.action", {{"pageSize", "10"}, {"pageNo", "1"}})["list"];
    };

    EXPECT_FALSE(listed().empty()) << "the demo member has seeded collections";
    EXPECT_FALSE(collected());
    // Adding the same thread twice succeeds both times but lists it only once.
    for (int twice = 0; twice < 2; ++twice) EXPECT_EQ(status(member.forumGet("addColl.action", topic)), 200);
    EXPECT_TRUE(collected());
    auto rows = listed();
    // The newest collection is listed first.
    EXPECT_EQ(rows[0]["sectionid"], thread);
    EXPECT_EQ(
        std::count_if(rows.begin(), rows.end(), [&](const Json& row) { return row["sectionid"] == thread; }),
        1)
        << "collected once";
    // Each collection row carries the thread's summary fields as well as its id.
    for (const char* key : {"title", "content", "username", "createtime", "forumid", "sectionname"}) {
        EXPECT_TRUE(rows[0].contains(key)) << key;
    }
    EXPECT_EQ(status(member.forumGet("delColl.action", topic)), 200);
    EXPECT_FALSE(collected());
    // After removal the thread is no longer first in the list.
    EXPECT_NE(listed()[0]["sectionid"], thread);

    for (const char* path : {"addColl.action", "delColl.action", "isExistsColl.action"}) {
        EXPECT_EQ(status(guest.forumGet(path, topic)), 401) << path;
    }
    // Collecting an unknown thread is refused with 404.
    EXPECT_EQ(status(member.forumGet("addColl.action", {{"topicid", "999999"}})), 404);
}

TEST_F(ForumThreadTest, MyThreadsAndRepliesListOnlyTheMembersOwn) {
    auto demo = demoMember();
    auto second = secondMember();
    // The demo member starts a thread and replies to it, and the second member replies too. The
    // second member's reply must not show up in the demo member's lists.
    auto mine = newThread(demo, "3", "我的新帖", "正文");
    long long id = mine["sectionid"];
    ASSERT_EQ(status(reply(demo, id, "自己顶一下")), 200);
    ASSERT_EQ(status(reply(second, id, "路过")), 200);

    auto page = [](Visitor& who, const char* path, const char* pageNo) {
        return who.forumGet(path, {{"pageSize", "10"}, {"pageNo", pageNo}})["list"];
    };
    auto threads = page(demo, "myTopic.action", "1");
    ASSERT_FALSE(threads.empty());
    EXPECT_EQ(threads[0]["sectionid"], id);
    EXPECT_EQ(threads[0]["content"], "正文");
    // The reply list shows the reply's own content together with the title of its thread.
    auto replies = page(demo, "myReplyTopic.action", "1");
    ASSERT_FALSE(replies.empty());
    EXPECT_EQ(replies[0]["sectionid"], id);
    EXPECT_EQ(replies[0]["content"], "自己顶一下");
    EXPECT_EQ(replies[0]["title"], "我的新帖");
    for (const auto& list : {threads, replies}) {
        for (const auto& row : list) EXPECT_EQ(row["username"], kDemoName);
    }
    EXPECT_EQ(page(demo, "myTopic.action", "0"), threads) << "page 0 reads as the first page";
    // The second member's newest reply is their own, not the demo member's.
    EXPECT_NE(page(second, "myReplyTopic.action", "1")[0]["content"], "自己顶一下");

    auto guest = visitor();
    for (const char* path : {"myTopic.action", "myReplyTopic.action", "collList.action"}) {
        EXPECT_EQ(status(guest.forumGet(path)), 401) << path;
    }
}

TEST_F(ForumThreadTest, ProfileReadsAndSavesWithAPicture) {
    auto member = demoMember();
    auto profile = member.forumPost("getMemberInfo.action");
    ASSERT_EQ(status(profile), 200);
    EXPECT_EQ(profile["name"], kDemoName);
    EXPECT_EQ(profile["userid"], kDemoId);
    // The profile must carry these keys, whatever their values.
    for (const char* key : {"sign", "img", "email", "address", "sex"})
        EXPECT_TRUE(profile.contains(key)) << key;

    // The signature is sent as "sing" and read back as "sign". headimg is sent along with a PNG
    // picture part.
    auto saved = member.postMultipart("/BBS/api/updateMember.action",
                                      {{"name", "新昵称"},
                                       {"email", "new@example.com"},
                                       {"sex", "0"},
                                       {"sing", "新签名"},
                                       {"headimg", "ios"}},
                                      {{"pic", "vempa.png", pngBytes(), "image/png"}});
    ASSERT_EQ(status(saved), 200) << saved.dump();
    auto after = member.forumPost("getMemberInfo.action");
    EXPECT_EQ(after["name"], "新昵称");
    EXPECT_EQ(after["sign"], "新签名");
    EXPECT_EQ(after["sex"], 0);
    EXPECT_EQ(after["address"], profile["address"]) << "a field left out keeps its value";
    // The saved avatar path points into the upload directory.
    EXPECT_EQ(after["img"].get<std::string>().rfind("uploads/", 0), 0u);

    struct Case {
        Fields fields;
        int expected;
    };
    // Values that are well formed but out of bounds get 1023. These are a bad e-mail address, sex
    // 5, a blank name and a 63-character name. A sex that is not a number gets 400 instead.
    const Case refusals[] = {
        {{{"email", "not-an-address"}}, 1023},
        {{{"email", "a@b@c.com"}}, 1023},
        {{{"sex", "5"}}, 1023},
        {{{"name", "   "}}, 1023},
        {{{"name", std::string(21 * 3, 'x')}}, 1023},
        {{{"sex", "男"}}, 400},
    };
    for (const auto& c : refusals) {
        EXPECT_EQ(status(member.forumPost("updateMember.action", c.fields)), c.expected)
            << c.fields[0].second;
    }
    // Compares the whole profile, so no refused update changed any field.
    EXPECT_EQ(member.forumPost("getMemberInfo.action"), after) << "refused updates change nothing";

    auto guest = visitor();
    EXPECT_EQ(status(guest.forumPost("getMemberInfo.action")), 401);
    EXPECT_EQ(status(guest.forumPost("updateMember.action", {{"name", "x"}})), 401);
}

}  // namespace forum_thread_test
}  // namespace server_test
