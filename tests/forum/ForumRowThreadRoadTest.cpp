// A forum row opens the thread it shows, whatever list the table showed
// before: on the sample server, after the tips section was filtered to a
// sub-type, every tab of the news section and the boards of the tips
// section, on both devices, tapped at each post's centre.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommunityRoadSteps.h"
#include "forum/TamvoForumLists.h"
#include "forum/TamvoPadLists.h"
#include "forum/TamvoPicture_iPhone.h"
#include "forum/TamvoPostContentViewController.h"
#include "kit/Button.h"
#include "kit/TableView.h"
#include "services/TamvoForumItem.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/UITableViewPull.h"

namespace forum_row_thread_road_test {

namespace {

class ForumRowThreadRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    void chooseSection(const std::string& row) {
        ASSERT_NO_FATAL_FAILURE(showBoardMenu());
        ASSERT_TRUE(tapText(row)) << row;
        settleRoad();
    }
    // Taps the first `count` posts of the shown list at their centres: each
    // opens a thread screen of the post's id and title.
    void expectPostsOpenTheirThreads(const std::string& what, size_t count = 5) {
        auto* shown = home();
        ASSERT_TRUE(shown) << what;
        const auto& list = *shown->forumArray().at(static_cast<size_t>(shown->selectIndex()));
        const auto posts = list.dataArray();
        ASSERT_GE(posts.size(), 2u) << what << ": the list shows threads";
        auto* stack = threadStack();
        ASSERT_TRUE(stack);
        const auto depth = stack->viewControllers().size();
        for (size_t index = 0; index < std::min(count, posts.size()); ++index) {
            auto* post = postView(list, static_cast<int>(index));
            ASSERT_TRUE(post) << what << " post " << index;
            ASSERT_TRUE(host().tap(*post)) << what << " post " << index;
            settleRoad();
            ASSERT_EQ(stack->viewControllers().size(), depth + 1)
                << what << ": post " << index << " (" << posts[index]->postTitle() << ") opened nothing";
            auto* thread = dynamic_cast<TamvoPostContentViewController*>(stack->topViewController().get());
            ASSERT_TRUE(thread) << what;
            EXPECT_EQ(thread->postId(), posts[index]->postId())
                << what << ": post " << index << " (" << posts[index]->postTitle() << ") opened "
                << thread->postTitle();
            EXPECT_EQ(thread->postTitle(), posts[index]->postTitle()) << what;
            stack->popViewControllerAnimated(false);
            settleRoad();
        }
    }
};

TEST_P(ForumRowThreadRoadTest, AfterATipsSubTypeEveryTabAndBoardOpensTheThreadsItShows) {
    openCommunity();
    // The tips section filtered to 夜景人像, as the person in the report did.
    ASSERT_NO_FATAL_FAILURE(chooseSection("使用技巧"));
    ASSERT_TRUE(tapText("拍照技巧"));
    settleRoad();
    ASSERT_TRUE(tapText("人像"));
    ASSERT_TRUE(tapText("夜景人像"));
    settleRoad();
    ASSERT_EQ(home()->forumArray()[forum_lists::kTips]->dataArray().size(), 3u);
    ASSERT_NO_FATAL_FAILURE(expectPostsOpenTheirThreads("夜景人像"));

    // The news section: each tab's rows are its own, twice round.
    ASSERT_NO_FATAL_FAILURE(chooseSection("手机资讯"));
    for (int round = 0; round < 2; ++round) {
        for (const auto& tab : forum_lists::tabTitles()) {
            ASSERT_TRUE(tapText(tab)) << tab;
            settleRoad();
            ASSERT_NO_FATAL_FAILURE(expectPostsOpenTheirThreads(tab + " round " + std::to_string(round)));
        }
    }

    // Back in the tips section it starts on its first board, whole; then two more boards.
    ASSERT_NO_FATAL_FAILURE(chooseSection("使用技巧"));
    EXPECT_EQ(home()->forumArray()[forum_lists::kTips]->typeID(), -1) << "no type of another board";
    ASSERT_NO_FATAL_FAILURE(expectPostsOpenTheirThreads("系统设置"));
    ASSERT_TRUE(tapText("应用推荐"));
    settleRoad();
    EXPECT_FALSE(home()->popView()) << "a board without types has nothing to choose";
    ASSERT_NO_FATAL_FAILURE(expectPostsOpenTheirThreads("应用推荐"));
    ASSERT_TRUE(tapText("拍照技巧"));
    settleRoad();
    ASSERT_TRUE(tapText("风景"));
    settleRoad();
    ASSERT_NO_FATAL_FAILURE(expectPostsOpenTheirThreads("风景"));

    // The two single-list sections after it.
    for (const char* section : {"热门评测", "玩家分享"}) {
        ASSERT_NO_FATAL_FAILURE(chooseSection(section));
        ASSERT_NO_FATAL_FAILURE(expectPostsOpenTheirThreads(section));
    }
}

TAMVO_BOTH_IDIOMS(ForumRowThreadRoadTest);

}  // namespace

}  // namespace forum_row_thread_road_test
