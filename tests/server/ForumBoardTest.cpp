/*
 * Tests of the forum's board lists against the seeded data and a new post. The menu gives each
 * section its boards, with tips sub-boards carrying nested types. Paged list requests walk nine
 * board lists newest first, each thread listed once across all nine, and filters by sub-board and
 * type narrow the tips list. Rows carry a fixed key set, a summary capped by the requested length,
 * and a voted flag that depends on who is asking. A last test opens tables of an older layout and
 * checks that creating the forum's tables fills each thread's section, floor count and vote count.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ForumFixture.h"
#include "server/core/Database.h"
#include "server/modules/ForumModule.h"

namespace server_test {
namespace forum_board_test {

// Adds nothing to ForumFixture; it gives these tests their own suite name.
class ForumBoardTest : public ForumFixture {};

TEST_F(ForumBoardTest, TipsMenuOffersSubBoardsWithNestedTypes) {
    auto guest = visitor();
    // Section 3 is the tips section, the one whose boards have sub-boards and types.
    auto reply = guest.forumPost("menu.action", {{"cid", "3"}});
    ASSERT_EQ(status(reply), 200);
    const auto& forums = reply["forums"];
    ASSERT_GE(forums.size(), 3u);
    bool nested = false;
    for (const auto& board : forums) {
        EXPECT_FALSE(board["forumName"].get<std::string>().empty());
        // Tips sub-boards have ids above 9, past the nine main board ids used by the lists.
        EXPECT_GT(board["forumId"].get<int>(), 9) << "tips sub-boards have ids of their own";
        for (const auto& type : board["oneType"]) {
            // The reply spells the type name key as typeNmae, and the test checks that spelling.
            EXPECT_TRUE(type.contains("typeNmae") && type.contains("typeId"));
            nested = nested || !type["twoType"].empty();
        }
    }
    EXPECT_TRUE(nested) << "some type has sub-types";

    // The section 1 menu lists exactly its six boards in id order.
    auto news = guest.forumPost("menu.action", {{"cid", "1"}})["forums"];
    std::vector<int> boards;
    for (const auto& board : news) boards.push_back(board["forumId"]);
    EXPECT_EQ(boards, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ForumBoardTest, NineBoardListsPageThroughTheirSeedThreadsNewestFirst) {
    // (cid, mid) of the nine lists, the board their rows belong to and how
    // many threads were seeded there: every list fills more than one page.
    struct List {
        int cid, mid, board;
        const char* section;
        std::size_t threads;
    };
    // Section 1 uses mid 1 to 6 as the board; the other sections use mid 0 and map to boards 7, 8
    // and 9.
    const List lists[] = {
        {1, 1, 1, "手机资讯区", 22}, {1, 2, 2, "手机资讯区", 24}, {1, 3, 3, "手机资讯区", 45},
        {1, 4, 4, "手机资讯区", 22}, {1, 5, 5, "手机资讯区", 22}, {1, 6, 6, "手机资讯区", 22},
        {2, 0, 7, "热门评测", 22},   {3, 0, 8, "使用技巧", 39},   {4, 0, 9, "玩家分享", 22}};
    auto guest = visitor();
    // Collected across all nine lists, so a thread listed twice anywhere fails the test.
    std::set<long long> seen;
    for (const auto& list : lists) {
        // Any timestamp with a four-digit year sorts below "9999", so the first row always passes
        // the order check.
        std::string previous = "9999";
        std::size_t count = 0;
        // Pages of five are read until a short page; with 45 threads nine full pages are followed
        // by an empty tenth page that ends the loop, while 22 threads end on a fifth page of two.
        for (int page = 1;; ++page) {
            auto rows = boardPage(guest, list.cid, list.mid, page, 5);
            for (const auto& row : rows) {
                EXPECT_EQ(row["forumid"], list.board) << list.cid << "/" << list.mid;
                EXPECT_EQ(row["sectionname"], list.section);
                // createtime strings compare as text, which follows time order for fixed-width
                // timestamps.
                EXPECT_LE(row["createtime"].get<std::string>(), previous) << "newest first";
                previous = row["createtime"];
                EXPECT_TRUE(seen.insert(row["sectionid"].get<long long>()).second) << "a thread shows once";
            }
            count += rows.size();
            if (rows.size() < 5) break;
        }
        EXPECT_EQ(count, list.threads) << list.cid << "/" << list.mid;
    }
    // 22+24+45+22+22+22+22+39+22 = 240, so the nine lists together show every seeded thread
    // exactly once.
    EXPECT_EQ(seen.size(), 240u);
}

TEST_F(ForumBoardTest, RowsCarryTheKeysOfTheListsAndPictureBoardsShowPictures) {
    auto guest = visitor();
    // Boards 1, 4 and 6 are the picture boards here; each of their rows must have a non-empty
    // picture URL.
    for (int board : {1, 4, 6}) {
        for (const auto& row : boardPage(guest, 1, board)) {
            for (const char* key : {"sectionid", "title", "content", "createtime", "username", "joinCount",
                                    "replyCount", "imgurl", "isHaveVote", "forumid", "votecount"}) {
                EXPECT_TRUE(row.contains(key)) << key;
            }
            EXPECT_FALSE(row["imgurl"].get<std::string>().empty()) << "board " << board;
        }
    }
    auto shortRows =
        guest.forumGet("categoryTopic.action", {{"cid", "1"}, {"mid", "2"}, {"len", "6"}})["list"];
    ASSERT_FALSE(shortRows.empty());
    for (const auto& row : shortRows) {
        // len=6 counts characters; the byte bound allows up to three UTF-8 bytes per character, so
        // six Chinese characters take at most 18 bytes.
        EXPECT_LE(row["content"].get<std::string>().size(), 6u * 3) << "len caps the summary in characters";
        // No '<' remains, so markup is stripped from summaries.
        EXPECT_EQ(row["content"].get<std::string>().find('<'), std::string::npos);
    }
}

TEST_F(ForumBoardTest, BannersAreFocusThreadsWithServedPictures) {
    auto guest = visitor();
    // foucsImg.action is the endpoint name as the server spells it; count limits how many banners
    // come back.
    auto banners = guest.forumGet("foucsImg.action", {{"count", "5"}})["list"];
    ASSERT_EQ(banners.size(), 5u);
    std::set<long long> focus;
    // Banner threads must come from the first page of board 1's list.
    for (const auto& row : boardPage(guest, 1, 1)) focus.insert(row["sectionid"].get<long long>());
    for (const auto& banner : banners) {
        EXPECT_TRUE(focus.count(banner["sectionid"].get<long long>()));
        EXPECT_FALSE(banner["title"].get<std::string>().empty());
        // imgurl is relative, so a slash is prefixed to request it from the server root.
        auto picture = guest.raw("/" + banner["imgurl"].get<std::string>());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200);
        EXPECT_EQ(picture->body.substr(1, 3), "PNG");
    }
    // A smaller count shortens the banner list to exactly that many.
    EXPECT_EQ(guest.forumGet("foucsImg.action", {{"count", "2"}})["list"].size(), 2u);
}

TEST_F(ForumBoardTest, SubBoardAndTypeFiltersNarrowTheTipsList) {
    auto member = demoMember();
    auto menu = member.forumPost("menu.action", {{"cid", "3"}})["forums"];
    // The first sub-board whose first type has sub-types.
    const Json* board = nullptr;
    for (const auto& candidate : menu) {
        // Each match overwrites board, so it ends on the last matching sub-board; it points into
        // menu, which outlives all uses below.
        if (!candidate["oneType"].empty() && !candidate["oneType"][0]["twoType"].empty()) board = &candidate;
    }
    ASSERT_NE(board, nullptr);
    int subBoard = (*board)["forumId"];
    int parentType = (*board)["oneType"][0]["typeId"];
    int childType = (*board)["oneType"][0]["twoType"][0]["typeId"];
    // The new thread is posted to the sub-board with the child type, the deepest filter level.
    auto posted =
        newThread(member, std::to_string(subBoard), "夜景怎么拍", "求教", {}, std::to_string(childType));
    ASSERT_EQ(status(posted), 200) << posted.dump();
    long long id = posted["sectionid"];

    // Looks for the new thread on one page of up to 100 rows of the tips list; typeId -1 means no
    // type filter.
    auto holds = [&](int mid, int typeId) {
        for (const auto& row : boardPage(member, 3, mid, 1, 100, typeId)) {
            if (row["sectionid"] == id) return true;
        }
        return false;
    };
    EXPECT_TRUE(holds(0, -1)) << "whole tips section";
    EXPECT_TRUE(holds(subBoard, -1));
    EXPECT_TRUE(holds(subBoard, childType));
    // Filtering by the parent type must still find a thread filed under its child type.
    EXPECT_TRUE(holds(subBoard, parentType)) << "a type includes its sub-types";
    // The sub-board's last top-level type does not contain the thread, so it must be filtered out.
    EXPECT_FALSE(holds(subBoard, (*board)["oneType"].back()["typeId"]));
    // Whichever of the first two menu boards is not subBoard serves as a board that must not hold
    // the thread.
    int otherBoard = menu[0]["forumId"] == subBoard ? menu[1]["forumId"] : menu[0]["forumId"];
    EXPECT_FALSE(holds(otherBoard, -1));
    // The newest tips row is the thread just posted, and its forumid is the tips board 8, not the
    // sub-board id.
    EXPECT_EQ(boardPage(member, 3, 0)[0]["forumid"], 8) << "a sub-board's thread belongs to the tips board";
}

TEST_F(ForumBoardTest, VotedFlagAndVoteCountFollowTheViewer) {
    auto guest = visitor();
    auto demo = demoMember();
    std::map<long long, bool> demoVoted;
    // Maps each thread id on board 6 to whether the demo member has voted in it.
    for (const auto& row : boardPage(demo, 1, 6, 1, 100)) demoVoted[row["sectionid"]] = row["isHaveVote"];
    int votedByDemo = 0;
    for (const auto& row : boardPage(guest, 1, 6, 1, 100)) {
        EXPECT_FALSE(row["isHaveVote"].get<bool>()) << "nobody voted as a guest";
        EXPECT_GT(row["votecount"].get<int>(), 0);
        // operator[] yields false for a thread missing from the demo member's page, so it counts
        // as not voted.
        votedByDemo += demoVoted[row["sectionid"]] ? 1 : 0;
    }
    // Exactly one seeded vote on board 6 was cast by the demo member.
    EXPECT_EQ(votedByDemo, 1) << "the demo member voted in one seeded vote";
}

// Threads stored before they kept their section and counts get them from
// their board, floors and votes when the server opens the data again.
TEST(ForumDataOfAnOlderServer, ThreadsGetTheirBoardsSection) {
    // A per-process folder holds a database built by hand in the older table layout.
    const auto folder =
        std::filesystem::temp_directory_path() / ("tamvo-forum-older-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        server::Database db(folder / "shop.sqlite");
        db.execScript(R"(
CREATE TABLE forum_boards (id INTEGER PRIMARY KEY, name TEXT NOT NULL, section_id INTEGER NOT NULL,
  parent_id INTEGER NOT NULL DEFAULT 0, open_for_threads INTEGER NOT NULL DEFAULT 1, sort INTEGER NOT NULL DEFAULT 0);
CREATE TABLE forum_threads (id INTEGER PRIMARY KEY, board_id INTEGER NOT NULL,
  sub_board_id INTEGER NOT NULL DEFAULT 0, type_id INTEGER NOT NULL DEFAULT 0, title TEXT NOT NULL,
  member_id INTEGER NOT NULL, created_at TEXT NOT NULL, views INTEGER NOT NULL DEFAULT 0);
INSERT INTO forum_boards (id, name, section_id) VALUES (1, 'a', 1), (7, 'b', 2);
INSERT INTO forum_threads (id, board_id, title, member_id, created_at) VALUES
  (1, 1, 'x', 1, '2026-01-01 00:00:00'), (2, 7, 'y', 1, '2026-01-02 00:00:00');
CREATE TABLE forum_floors (id INTEGER PRIMARY KEY, thread_id INTEGER NOT NULL, member_id INTEGER NOT NULL,
  content TEXT NOT NULL, is_first INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL);
INSERT INTO forum_floors (thread_id, member_id, content, is_first, created_at) VALUES
  (1, 1, 'a', 1, ''), (1, 1, 'b', 0, ''), (1, 1, 'c', 0, ''), (2, 1, 'd', 1, '');
CREATE TABLE forum_votes (thread_id INTEGER NOT NULL, member_id INTEGER NOT NULL, item_id INTEGER NOT NULL,
  created_at TEXT NOT NULL, PRIMARY KEY (thread_id, member_id));
INSERT INTO forum_votes VALUES (2, 1, 1, ''), (2, 2, 1, '');
)");
        // Creating the forum's tables over the older ones must add the section, floor and vote
        // columns and fill them.
        server::ForumModule().createTables(db);
        // Thread id: section, floors, votes.
        std::map<std::int64_t, std::vector<std::int64_t>> kept;
        // Reads back each thread's new columns keyed by thread id.
        for (const auto& row :
             db.query("SELECT id, section_id, floor_count, vote_count FROM forum_threads")) {
            kept[row.integer("id")] = {row.integer("section_id"), row.integer("floor_count"),
                                       row.integer("vote_count")};
        }
        // Thread 1 on board 1 takes section 1, three floors and no votes; thread 2 on board 7
        // takes section 2, one floor and two votes.
        EXPECT_EQ(kept, (std::map<std::int64_t, std::vector<std::int64_t>>{{1, {1, 3, 0}}, {2, {2, 1, 2}}}));
    }
    // The error_code form keeps cleanup from throwing if the folder cannot be removed.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace forum_board_test
}  // namespace server_test
