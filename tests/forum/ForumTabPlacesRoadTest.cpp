// The phone forum's type tabs in the running program against the sample
// server: the lists share one table, yet each keeps its own place. After
// 热贴 was dragged to its end, every other tab opens at its top the first
// time and where it was left after that, and 热贴 comes back at its end;
// at the end its last row rests above the tab bar, not under it.

#include <gtest/gtest.h>

#include <string>

#include "CommunityRoadSteps.h"
#include "forum/TamvoForumHome.h"
#include "forum/TamvoForum_iPhone.h"
#include "kit/TabBar.h"
#include "ui/UITableViewPull.h"

namespace forum_tab_places_road_test {

namespace {

class ForumTabPlacesRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    UITableViewPull& table() { return home()->forumTableView(); }
    double offset() { return table().contentOffset().y; }
    bool showTab(const std::string& tab) {
        if (!tapText(tab)) return false;
        settleRoad();
        return true;
    }
    // Finger drags up the list until it rests at its end (pages coming in on the way).
    void dragToTheEnd() {
        for (int drag = 0; drag < 40; ++drag) {
            const auto middle = host::HeadlessHost::screenCenter(table());
            host().drag({middle.x, middle.y + 150}, {middle.x, middle.y - 150}, 0.2, 10);
            host().advance(3);
            settleRoad();
            if (!home()->forumArray()[std::size_t(home()->selectIndex())]->isContinue() &&
                offset() >= table().maximumContentOffset().y - 0.5)
                return;
        }
        FAIL() << "never came to the list's end";
    }
    // Where the last row ends and where the tab bar begins, on the screen.
    double lastRowBottom() {
        auto& list = table();
        const int rows = list.numberOfRowsInSection(0);
        const auto rect = list.rectForRowAtIndexPath(kit::IndexPath::forRow(rows - 1, 0));
        return list.convertRect(rect, nullptr).maxY();
    }
    double tabBarTop() {
        auto* bar = host().find<kit::TabBar>([](kit::TabBar& b) { return host::HeadlessHost::isVisible(b); });
        return bar ? bar->convertRect(bar->bounds(), nullptr).minY() : 0;
    }
};

TEST_P(ForumTabPlacesRoadTest, EachTypeTabKeepsItsOwnPlaceAndTheHotListsEndClearsTheTabBar) {
    ASSERT_NO_FATAL_FAILURE(openCommunity());
    ASSERT_TRUE(showTab("热贴"));
    ASSERT_NO_FATAL_FAILURE(dragToTheEnd());
    const double hotEnd = offset();
    ASSERT_GT(hotEnd, 0);
    EXPECT_LE(lastRowBottom(), tabBarTop()) << "the last row rests under the tab bar";

    for (const char* tab : {"图片", "投票", "新帖", "聚焦"}) {
        ASSERT_TRUE(showTab(tab)) << tab;
        EXPECT_EQ(offset(), table().minimumContentOffset().y) << tab << " opens away from its top";
    }
    // A list moved keeps its place, and so does 热贴.
    ASSERT_TRUE(showTab("新帖"));
    const auto middle = host::HeadlessHost::screenCenter(table());
    host().drag({middle.x, middle.y + 100}, {middle.x, middle.y - 100}, 0.3, 10);
    host().advance(3);
    settleRoad();
    const double newEnd = offset();
    ASSERT_GT(newEnd, 0);
    ASSERT_TRUE(showTab("热贴"));
    EXPECT_EQ(offset(), hotEnd);
    EXPECT_LE(lastRowBottom(), tabBarTop());
    ASSERT_TRUE(showTab("新帖"));
    EXPECT_EQ(offset(), newEnd);
    ASSERT_TRUE(showTab("图片"));
    EXPECT_EQ(offset(), table().minimumContentOffset().y);
}

INSTANTIATE_TEST_SUITE_P(Idioms, ForumTabPlacesRoadTest, ::testing::Values(kit::Idiom::Phone),
                         ::testing_support::IdiomTestName());

}  // namespace

}  // namespace forum_tab_places_road_test
