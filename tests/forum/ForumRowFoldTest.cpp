// Folding a list into rows of two or three posts, and finding the post a
// row's button covers.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "forum/TamvoPictureItem.h"
#include "services/TamvoForumItem.h"

namespace forum_row_fold_test {

namespace {

// Builds one post per id with every field derived from it, so a test can predict values: id 6
// gives title 帖6, forum 6 % 9 + 1 = 7, 60 votes and vote status true because 6 is even.
std::vector<std::shared_ptr<TamvoForumItem>> posts(std::vector<std::int64_t> ids) {
    std::vector<std::shared_ptr<TamvoForumItem>> result;
    for (auto id : ids) {
        auto post = std::make_shared<TamvoForumItem>();
        post->setPostId(id);
        post->setPostTitle("帖" + std::to_string(id));
        post->setForumId(static_cast<int>(id % 9) + 1);
        post->setVoteCount(id * 10);
        post->setVoteStatus(id % 2 == 0);
        result.push_back(post);
    }
    return result;
}

TEST(ForumRowFold, RowsAndEmptySlots) {
    struct Case {
        size_t posts;
        int perRow;
        size_t rows;
        bool lastHasSecond;
        bool lastHasThird;
    };
    // Each case gives rows as posts divided by perRow, rounded up. For example, 5 posts by 3 make
    // 2 rows, and the last row holds posts 4 and 5, so slot 1 is filled and slot 2 is empty.
    for (const auto& c :
         {Case{0, 2, 0, false, false}, Case{5, 2, 3, false, false}, Case{4, 2, 2, true, false},
          Case{5, 3, 2, true, false}, Case{7, 3, 3, false, false}, Case{6, 3, 2, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.posts << " by " << c.perRow);
        std::vector<std::int64_t> ids;
        for (size_t i = 1; i <= c.posts; ++i) ids.push_back(static_cast<std::int64_t>(i));
        const auto rows = foldForumPosts(posts(ids), c.perRow);
        ASSERT_EQ(rows.size(), c.rows);
        // An empty result has no back(), so the slot checks would read past the vector.
        if (rows.empty()) continue;
        EXPECT_EQ(rows.back()->isHaveData(1), c.lastHasSecond);
        EXPECT_EQ(rows.back()->isHaveData(2), c.lastHasThird);
        // Posts keep their order across rows.
        EXPECT_EQ(rows.back()->slot(0).postId, static_cast<std::int64_t>((c.rows - 1) * c.perRow + 1));
    }
}

TEST(ForumRowFold, ButtonsFindTheirSlotAndHandOnItsPost) {
    // The ids fold into a first row of 4, 5, 6 and a second row of 7, 7, where one id fills both
    // slots.
    const auto rows = foldForumPosts(posts({4, 5, 6, 7, 7}), 3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->slotForPostId(4), 0);
    EXPECT_EQ(rows[0]->slotForPostId(5), 1);
    EXPECT_EQ(rows[0]->slotForPostId(6), 2);
    // Two slots of one post open the left one.
    EXPECT_EQ(rows[1]->slotForPostId(7), 0);

    // Slot 2 of the first row holds post 6, so its fields follow from the helper's derivation for
    // id 6.
    const auto item = rows[0]->forumItem(2);
    EXPECT_EQ(item->postId(), 6);
    EXPECT_EQ(item->postTitle(), "帖6");
    EXPECT_EQ(item->forumId(), 7);
    EXPECT_EQ(item->voteCount(), 60);
    EXPECT_TRUE(item->voteStatus());
    EXPECT_FALSE(item->isVote());
}

}  // namespace

}  // namespace forum_row_fold_test
