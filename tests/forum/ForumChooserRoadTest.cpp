// The tips section's type choosers on the sample server, on both devices:
// a board without types shows its threads at once, a chooser closes on a
// tap on the dimmed list around it (which opens nothing) and lines only the
// types it has.

#include <gtest/gtest.h>

#include <string>

#include "CommunityRoadSteps.h"
#include "forum/KQPopView.h"
#include "forum/TamvoCustomSegmentView.h"
#include "forum/TamvoForumLists.h"
#include "kit/Button.h"
#include "kit/TableView.h"
#include "services/TamvoForumItem.h"
#include "ui/UITableViewPull.h"

namespace forum_chooser_road_test {

namespace {

class ForumChooserRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    void openTips() {
        openCommunity();
        if (idiom() == kit::Idiom::Phone) {
            auto* menu = host().find<kit::Button>([](kit::Button& b) {
                return host::HeadlessHost::isVisible(b) && b.frame().origin.x == 7 &&
                       b.frame().size.width == 35;
            });
            ASSERT_TRUE(menu && host().tap(*menu));
            host().advance(1);
        }
        ASSERT_TRUE(tapText("使用技巧"));
        settleRoad();
        ASSERT_TRUE(home() && home()->segmentedControl());
    }
    TamvoCustomTopButton& board(const std::string& title) {
        for (const auto& button : home()->segmentedControl()->buttonArray())
            if (button->topLable() && button->topLable()->text() == title) return *button;
        ADD_FAILURE() << "no board " << title;
        return *home()->segmentedControl()->buttonArray().front();
    }
    // A spot on the dimmed list below and beside the chooser's panel.
    gfx::Point dimmedSpot() {
        auto& chooser = *home()->popView();
        const auto panel = chooser.mainView().frame();
        const auto size = chooser.bounds().size;
        const gfx::Point local = idiom() == kit::Idiom::Phone
                                     ? gfx::Point{size.width / 2, (panel.maxY() + size.height) / 2}
                                     : gfx::Point{(panel.maxX() + size.width) / 2, size.height / 2};
        return host::HeadlessHost::screenPoint(chooser, local);
    }
};

TEST_P(ForumChooserRoadTest, ABoardWithoutTypesShowsItsThreadsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(openTips());
    auto& tips = *home()->forumArray()[forum_lists::kTips];
    auto& apps = board("应用推荐");
    ASSERT_TRUE(host().tap(apps));
    settleRoad();
    EXPECT_FALSE(home()->popView()) << "no chooser of nothing";
    EXPECT_FALSE(apps.isImageUp());
    EXPECT_EQ(tips.typeID(), -1);
    ASSERT_FALSE(tips.dataArray().empty());
    EXPECT_TRUE(tapText(tips.dataArray().front()->postTitle())) << "its threads show";
    // Tapped again it shows them again, still without a chooser.
    ASSERT_TRUE(threadStack());
    threadStack()->popViewControllerAnimated(false);
    settleRoad();
    ASSERT_TRUE(host().tap(apps));
    settleRoad();
    EXPECT_FALSE(home()->popView());
    EXPECT_FALSE(tips.dataArray().empty());
    EXPECT_TRUE(everyControlTappable());
}

TEST_P(ForumChooserRoadTest, AChooserClosesOnATapOnTheDimmedListAndLinesOnlyItsTypes) {
    ASSERT_NO_FATAL_FAILURE(openTips());
    auto* stack = threadStack();
    ASSERT_TRUE(stack);
    const auto depth = stack->viewControllers().size();
    for (const char* title : {"拍照技巧", "省电续航"}) {
        auto& button = board(title);
        ASSERT_TRUE(host().tap(button)) << title;
        settleRoad();
        if (!home()->popView()) {
            // The board was not the selected one: its first tap selected it.
            ASSERT_TRUE(host().tap(button)) << title;
            settleRoad();
        }
        auto* chooser = home()->popView();
        ASSERT_TRUE(chooser) << title;
        // Lines under the types there are, no rows of empty cells below them.
        for (kit::TableView* list : {chooser->firstTableView(), chooser->secondTableView()})
            if (list) EXPECT_TRUE(list->tableFooterView()) << title << ": empty rows drawn under the types";
        EXPECT_TRUE(keepScreenshot("forum-chooser-" +
                                   std::string(title == std::string("拍照技巧") ? "photo" : "power") + "-" +
                                   idiomName() + ".png"));

        ASSERT_TRUE(host().tapAt(dimmedSpot())) << title;
        settleRoad();
        EXPECT_FALSE(home()->popView()) << title << ": the dimmed list closes the chooser";
        EXPECT_FALSE(button.isImageUp()) << title;
        EXPECT_EQ(stack->viewControllers().size(), depth)
            << title << ": the tap opened a thread under the dim";
    }
}

TAMVO_BOTH_IDIOMS(ForumChooserRoadTest);

}  // namespace

}  // namespace forum_chooser_road_test
