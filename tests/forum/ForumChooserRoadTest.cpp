// The tips section's type choosers on the sample server, on both devices:
// a board without types shows its threads at once, a chooser closes on a
// tap on the dimmed list around it (which opens nothing), is as tall as the
// types it lines, and closed without a choice gives the bar's mark back to
// the board whose threads show.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "CommunityRoadSteps.h"
#include "forum/KQPopView.h"
#include "forum/TamvoCustomSegmentView.h"
#include "forum/TamvoForumHome.h"
#include "forum/TamvoForumLists.h"
#include "gfx/Color.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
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
    // The ids of the threads the tips list shows.
    std::vector<std::int64_t> shownThreads() {
        std::vector<std::int64_t> ids;
        for (const auto& post : home()->forumArray()[forum_lists::kTips]->dataArray())
            ids.push_back(post->postId());
        return ids;
    }
    // Taps board `title`, a second time if the first only marked it, until its chooser shows.
    void openChooser(const std::string& title) {
        auto& button = board(title);
        ASSERT_TRUE(host().tap(button)) << title;
        settleRoad();
        if (!home()->popView()) {
            ASSERT_TRUE(host().tap(button)) << title;
            settleRoad();
        }
        ASSERT_TRUE(home()->popView()) << title;
    }
    void chooseType(const std::string& board, const std::string& type) {
        ASSERT_NO_FATAL_FAILURE(openChooser(board));
        ASSERT_TRUE(tapText(type)) << type;
        settleRoad();
        ASSERT_FALSE(home()->popView()) << type;
    }
    void closeChooserBeside() {
        ASSERT_TRUE(home()->popView());
        ASSERT_TRUE(host().tapAt(dimmedSpot()));
        settleRoad();
        ASSERT_FALSE(home()->popView()) << "the dimmed list closes the chooser";
    }
    // The board the bar marks: the selected one, under the highlight, the only one in white.
    void expectMarked(const std::string& title, const std::string& when) {
        auto& bar = *home()->segmentedControl();
        host().advance(TamvoCustomSegmentView::kSlideDuration);
        const auto& buttons = bar.buttonArray();
        ASSERT_LT(bar.selectIndex(), static_cast<int>(buttons.size()));
        auto& marked = *buttons[static_cast<std::size_t>(bar.selectIndex())];
        EXPECT_EQ(marked.topLable()->text(), title) << when;
        EXPECT_FALSE(marked.isImageUp()) << when << ": the arrow of a closed chooser";
        ASSERT_TRUE(bar.backImageView());
        EXPECT_EQ(bar.backImageView()->frame(), bar.highlightFrameFor(marked)) << when;
        for (const auto& button : buttons)
            EXPECT_EQ(button->topLable()->textColor() == gfx::Color::white(), button.get() == &marked)
                << when << ": " << button->topLable()->text();
    }
    // The list shows `ids` and holds to them: a pull-down brings the same threads again.
    void expectThreads(const std::vector<std::int64_t>& ids, const std::string& when) {
        EXPECT_EQ(shownThreads(), ids) << when;
        home()->tableViewNeedLoadNewData();
        host().advance(TamvoForumHome::kRefreshDelay);
        settleRoad();
        EXPECT_EQ(shownThreads(), ids) << when << ", pulled down";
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
        ASSERT_NO_FATAL_FAILURE(openChooser(title));
        auto* chooser = home()->popView();
        // Lines under the types there are, no rows of empty cells below them,
        // and the panel as tall as its longest column of types.
        int rows = 0;
        for (kit::TableView* list : {chooser->firstTableView(), chooser->secondTableView()}) {
            if (!list) continue;
            EXPECT_TRUE(list->tableFooterView()) << title << ": empty rows drawn under the types";
            rows = std::max(rows, list->numberOfRowsInSection(0));
        }
        ASSERT_GT(rows, 0) << title;
        const auto& panel = chooser->mainView();
        EXPECT_EQ(panel.frame().size.height,
                  2 * KQPopView::kListInset + rows * chooser->secondTableView()->rowHeight())
            << title << ": a blank block under the types";
        for (kit::TableView* list : {chooser->firstTableView(), chooser->secondTableView()})
            if (list) EXPECT_LE(list->frame().maxY(), panel.bounds().maxY()) << title;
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

TEST_P(ForumChooserRoadTest, AChooserClosedWithoutAChoiceGivesTheMarkBackToTheBoardShown) {
    ASSERT_NO_FATAL_FAILURE(openTips());
    ASSERT_TRUE(host().tap(board("应用推荐")));
    settleRoad();
    const auto apps = shownThreads();
    ASSERT_FALSE(apps.empty());
    ASSERT_NO_FATAL_FAILURE(expectMarked("应用推荐", "应用推荐 chosen"));

    // 拍照技巧's chooser, closed beside: 应用推荐's threads stay, and so does its mark.
    ASSERT_NO_FATAL_FAILURE(openChooser("拍照技巧"));
    ASSERT_NO_FATAL_FAILURE(closeChooserBeside());
    ASSERT_NO_FATAL_FAILURE(expectMarked("应用推荐", "拍照技巧's chooser closed"));
    ASSERT_NO_FATAL_FAILURE(expectThreads(apps, "拍照技巧's chooser closed"));

    // 风景 chosen, then the choosers of the other boards closed beside it.
    ASSERT_NO_FATAL_FAILURE(chooseType("拍照技巧", "风景"));
    const auto landscapes = shownThreads();
    ASSERT_FALSE(landscapes.empty());
    ASSERT_NE(landscapes, apps);
    ASSERT_NO_FATAL_FAILURE(expectMarked("拍照技巧", "风景 chosen"));
    for (const char* other : {"省电续航", "系统设置", "拍照技巧"}) {
        const std::string when = std::string(other) + "'s chooser closed over 风景";
        ASSERT_NO_FATAL_FAILURE(openChooser(other));
        ASSERT_NO_FATAL_FAILURE(closeChooserBeside());
        ASSERT_NO_FATAL_FAILURE(expectMarked("拍照技巧", when));
        ASSERT_NO_FATAL_FAILURE(expectThreads(landscapes, when));
    }
    EXPECT_TRUE(everyControlTappable());
}

TAMVO_BOTH_IDIOMS(ForumChooserRoadTest);

}  // namespace

}  // namespace forum_chooser_road_test
