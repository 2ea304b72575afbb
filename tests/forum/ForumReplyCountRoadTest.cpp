// A reply saved on the sample server reaches the forum lists that show the
// thread: every loaded list that holds it counts one reply more, and the
// row a person returns to draws the new count, on both devices.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunityRoadSteps.h"
#include "forum/TamvoForum_iPhone.h"
#include "forum/TamvoPostContentViewController.h"
#include "kit/Label.h"
#include "kit/TextView.h"
#include "services/TamvoForumItem.h"

namespace forum_reply_count_road_test {

namespace {

using forum_roads::findShown;

// Whether a label at or under `view` that shows shows `text`.
bool showsLabel(const kit::View& view, const std::string& text) {
    if (const auto* label = dynamic_cast<const kit::Label*>(&view);
        label && label->text() == text && host::HeadlessHost::isVisible(*label))
        return true;
    for (const auto& child : view.subviews())
        if (showsLabel(*child, text)) return true;
    return false;
}

class ForumReplyCountRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    // The reply count of thread `topicId` in each loaded list that holds it, by list.
    std::vector<std::pair<int, int>> countsOf(std::int64_t topicId) {
        std::vector<std::pair<int, int>> counts;
        const auto& lists = home_->forumArray();
        for (int index = 0; index < int(lists.size()); ++index)
            for (const auto& post : lists[size_t(index)]->dataArray())
                if (post->postId() == topicId) counts.emplace_back(index, post->replyCount());
        return counts;
    }
    static int countIn(const std::vector<std::pair<int, int>>& counts, int list) {
        for (const auto& [index, count] : counts)
            if (index == list) return count;
        return -1;
    }
    kit::View* hotPost() { return postView(*home_->forumArray()[1], hotIndex_); }

    TamvoForumHome* home_ = nullptr;
    int hotIndex_ = 0;
};

TEST_P(ForumReplyCountRoadTest, EveryListHoldingTheThreadShowsTheNewCountAfterAReply) {
    ASSERT_NO_FATAL_FAILURE(openCommunityAsDemoMember());
    // 热贴 shown, 新帖 loaded beside it: each list of the home that holds the thread counts.
    ASSERT_TRUE(tapText("新帖"));
    settleRoad();
    ASSERT_TRUE(tapText("热贴"));
    settleRoad();
    home_ = home();
    const auto& hot = home_->forumArray()[1]->dataArray();
    ASSERT_FALSE(hot.empty());
    const auto topicId = hot.front()->postId();
    const auto before = countsOf(topicId);
    ASSERT_GE(before.size(), 1u);

    auto* row = hotPost();
    ASSERT_TRUE(row && host().tap(*row));
    settleRoad();
    auto thread = findShown<TamvoPostContentViewController>(root());
    ASSERT_TRUE(thread && thread->postId() == topicId);
    ASSERT_NO_FATAL_FAILURE(sendReply("又一层"));

    // Every loaded list that held the thread counts the reply.
    auto after = countsOf(topicId);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].first, before[i].first);
        EXPECT_EQ(after[i].second, before[i].second + 1) << "list " << after[i].first;
    }
    // Back on 热贴 the thread's row draws it, as the server counts it too.
    ASSERT_TRUE(tapText("返回"));
    settleRoad();
    ASSERT_FALSE(findShown<TamvoPostContentViewController>(root()));
    const int hotBefore = countIn(before, 1);
    const auto shownCount = std::to_string(hotBefore + 1);
    row = hotPost();
    ASSERT_TRUE(row);
    EXPECT_TRUE(showsLabel(*row, shownCount)) << "the row shows " << shownCount;
    home_->forumArray()[1]->refreshDataArray();
    settleRoad();
    EXPECT_EQ(countIn(countsOf(topicId), 1), hotBefore + 1) << "the server's own count";
}

TAMVO_BOTH_IDIOMS(ForumReplyCountRoadTest);

}  // namespace

}  // namespace forum_reply_count_road_test
