// The forum records as read from reply entries: every key to its field,
// flattened texts, ids beyond 32 bits, and the tolerant reading of missing
// or oddly typed values.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/TamvoForumItem.h"
#include "services/TamvoPostItem.h"
#include "services/TamvoVoteItem.h"

namespace forum_records_test {

namespace {

using nlohmann::json;

// Checks that the topic, floor and vote-option factories turn one reply entry into their fields.
// Number strings are read as integers, ids above 32 bits keep their full value, and content HTML
// is flattened. A missing key or a value of the wrong kind reads as zero, false or an empty string
// rather than failing.
TEST(ForumRecordsTest, FloorTakesEveryKeyAndKeepsTheQuoteOnlyInItsShownText) {
    auto floor = TamvoPostItem::fromFloorEntry(json::parse(R"({
        "content":"<blockquote>原帖</blockquote><p>我&nbsp;同意&quot;</p>","isFirst":true,
        "userid":4294967299,"username":"乙","headimg":"head/2.png","imgurl":"http://img.example/1.jpg",
        "createtime":"2014-05-02 10:00","postType":"7"})"));
    EXPECT_EQ(floor->postContent(), "引用：原帖我 同意 ");
    EXPECT_EQ(floor->contentTrue(), "原帖我 同意&quot;");
    EXPECT_TRUE(floor->isFirst());
    // 4294967299 is 2^32 + 3, so a 32-bit truncation would read 3 instead.
    EXPECT_EQ(floor->userId(), 4294967299);
    EXPECT_EQ(floor->userName(), "乙");
    EXPECT_EQ(floor->userUrl(), "head/2.png");
    EXPECT_EQ(floor->contentUrl(), "http://img.example/1.jpg");
    EXPECT_EQ(floor->postTime(), "2014-05-02 10:00");
    // postType arrives as the string "7" yet is read as the integer 7.
    EXPECT_EQ(floor->forumId(), 7);
}

TEST(ForumRecordsTest, VoteOptionTakesEveryKeyAndStartsUnselected) {
    auto option =
        TamvoVoteItem::fromOptionEntry(json::parse(R"({"count":"15","item":"红色","itemid":4294967300})"));
    EXPECT_EQ(option->count(), 15);
    EXPECT_EQ(option->voteItemName(), "红色");
    // 4294967300 is 2^32 + 4; the count "15" above is likewise converted from a string.
    EXPECT_EQ(option->voteId(), 4294967300);
    EXPECT_FALSE(option->isSelect());
}

TEST(ForumRecordsTest, MissingOrOddValuesReadAsEmpty) {
    // An entry without keys, and one whose values have the wrong kinds.
    for (const char* text : {"{}", R"({"sectionid":"x","title":null,"content":[],"isHaveVote":"no",
                                       "userid":{},"isFirst":0,"imgurl":null,"count":false,"itemid":"?"})"}) {
        // Failures name which of the two entries produced them.
        SCOPED_TRACE(text);
        auto entry = json::parse(text);
        auto thread = TamvoForumItem::fromTopicEntry(entry);
        EXPECT_EQ(thread->postId(), 0);
        EXPECT_EQ(thread->postTitle(), "");
        EXPECT_EQ(thread->postContent(), "");
        EXPECT_EQ(thread->postUrl(), "");
        EXPECT_EQ(thread->joinCount(), 0);
        EXPECT_EQ(thread->voteCount(), 0);
        // Both "isHaveVote":"no" and an absent key must read as false, not as a truthy string.
        EXPECT_FALSE(thread->voteStatus());
        EXPECT_FALSE(thread->isVote());
        EXPECT_EQ(thread->useUrl(), "");

        // The same entry is fed to every factory, so each one must also tolerate keys meant for
        // another record.
        auto floor = TamvoPostItem::fromFloorEntry(entry);
        EXPECT_EQ(floor->postContent(), "");
        EXPECT_EQ(floor->contentUrl(), "");
        EXPECT_EQ(floor->userId(), 0);
        // The number 0 for isFirst counts as an odd kind, and it still reads as false.
        EXPECT_FALSE(floor->isFirst());

        auto option = TamvoVoteItem::fromOptionEntry(entry);
        EXPECT_EQ(option->count(), 0);
        EXPECT_EQ(option->voteId(), 0);
    }
}

}  // namespace

}  // namespace forum_records_test
