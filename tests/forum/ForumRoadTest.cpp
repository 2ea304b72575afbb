// The community tab of the running program against the seeded sample
// server, on both devices: banners and rows, a picture's thread, the tips
// section filtered by type, pages of new threads, the demo member's votes,
// the hotline and the feedback row; on the tablet the menu button, the board
// menu's rows and the threads other panes open in the forum pane.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "CommunityRoadSteps.h"
#include "ForumTaps.h"
#include "base/NotificationCenter.h"
#include "forum/ForumNoNetworkView.h"
#include "forum/TamvoCustomSegmentView.h"
#include "forum/TamvoForumHome.h"
#include "forum/TamvoForumLeftVC_iPad.h"
#include "forum/TamvoForumRightVC_iPad.h"
#include "forum/TamvoForumViewController_iPad.h"
#include "forum/TamvoForum_iPhone.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "kit/Window.h"
#include "services/TamvoForumItem.h"
#include "services/TamvoHotline.h"
#include "support/ScreenRoadTest.h"
#include "support/ScreenWindow.h"
#include "sys/Application.h"
#include "ui/SideMenuController.h"
#include "ui/UITableViewPull.h"

namespace forum_road_test {

namespace {

// Extends the community fixture with one layout check that the tips test runs on the board bar
// before and after a board's chooser opens.
class ForumRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    // Each board's title and arrow inside its own button, the highlight inside the bar.
    void expectBoardBarFits(TamvoCustomSegmentView& bar) {
        for (const auto& button : bar.buttonArray()) {
            // A null target is passed to convertRect for the button and again for each part, so
            // all the rects land in one shared space and can be compared even though the parts sit
            // in their own views.
            const auto area = button->convertRect(button->bounds(), nullptr);
            // Both the title label and the arrow image are checked; the static_casts give the
            // braced list a single element type, kit::View*.
            for (kit::View* part : {static_cast<kit::View*>(button->topLable()),
                                    static_cast<kit::View*>(button->iconImageView())}) {
                // An ASSERT inside a void helper returns only from the helper, so a missing part
                // skips the remaining checks here while the calling test keeps running.
                ASSERT_TRUE(part);
                const auto frame = part->convertRect(part->bounds(), nullptr);
                // Only horizontal fit is checked. A board title wider than its button fails here,
                // but a part that spills above or below the button still passes.
                EXPECT_TRUE(frame.origin.x >= area.origin.x && frame.maxX() <= area.maxX())
                    << button->topLable()->text() << " runs past its button";
            }
        }
        ASSERT_TRUE(bar.backImageView());
        // The highlight's frame is compared as is with the bar's width. For example, with a bar
        // 320 wide, a highlight from 250 to 320 passes and one ending at 330 fails.
        const auto highlight = bar.backImageView()->frame();
        EXPECT_GE(highlight.origin.x, 0) << "the highlight is cut at the bar's left";
        EXPECT_LE(highlight.maxX(), bar.bounds().size.width) << "the highlight is cut at the bar's right";
    }
};

// Stops and restarts the sample server to show the no-network view on two lists. The focus list
// recovers through its reload button, and the new-threads list recovers through a pull-down.
TEST_P(ForumRoadTest, WithoutTheServerAListOffersToReloadAndOnceItIsBackReloadAndThePullWork) {
    // The sample server stopped, and started again on its port over the same data.
    const int port = sampleServer().port();
    const auto serverGone = [&] { sampleServer().stop(); };
    // The restart must return the port the first server used and must run over the same data
    // directory, so it answers where and with what the first one did.
    const auto serverBack = [&] { ASSERT_EQ(sampleServer().start(port, tempDir() / "server-data"), port); };
    // True only once a home exists and its reload button is visible. It is polled with runUntil
    // rather than read once, because the failed request surfaces only after the run loop turns.
    const auto noNetworkShows = [&] {
        return home() && host::HeadlessHost::isVisible(home()->noNetworkView().reloadButton());
    };
    // The server stops before the tab opens, so the very first request of the focus list fails.
    serverGone();
    openCommunity();
    ASSERT_TRUE(runUntil(noNetworkShows)) << "the focus list, without the server";
    EXPECT_TRUE(home()->backImageView().isHidden());
    EXPECT_TRUE(everyControlTappable());
    EXPECT_TRUE(keepScreenshot("forum-no-network-road-" + idiomName() + ".png"));

    serverBack();
    // The reload button is tapped directly rather than by its text, and settleRoad lets the
    // repeated request finish before list 0 is read.
    ASSERT_TRUE(host().tap(home()->noNetworkView().reloadButton()));
    settleRoad();
    EXPECT_FALSE(home()->forumArray()[0]->dataArray().empty()) << "重新加载 asked again";
    EXPECT_FALSE(noNetworkShows());

    // Another list, while the server is away again; back, a pull-down on the list asks again.
    serverGone();
    // The server goes away only after the focus list has loaded, so the failure shows on 新帖, which
    // is list index 2 in the checks below.
    ASSERT_TRUE(tapText("新帖"));
    ASSERT_TRUE(runUntil(noNetworkShows)) << "the new threads, without the server";
    settleRoad();
    serverBack();
    auto& table = home()->forumTableView();
    // The drag starts 40 points below the table's top centre and moves 200 points down in 20 steps
    // over 0.5 seconds. The clock then moves on by kRefreshDelay before the list is read.
    const auto top = host::HeadlessHost::screenPoint(table, {table.bounds().size.width / 2, 40});
    host().drag(top, {top.x, top.y + 200}, 0.5, 20);
    host().advance(TamvoForumHome::kRefreshDelay);
    settleRoad();
    EXPECT_FALSE(home()->forumArray()[2]->dataArray().empty()) << "the pull asked again";
    EXPECT_FALSE(noNetworkShows());
    // The table must have left its reloading state once the data arrived.
    EXPECT_FALSE(table.reloading());
}

TEST_P(ForumRoadTest, LoggedOutTheTabShowsBannersAndRowsAndAPictureOpensItsThread) {
    // Logged out, the seeded server gives the focus list 5 banner pictures and a first page of 20
    // rows.
    openCommunity();
    auto& focus = *home()->forumArray()[0];
    EXPECT_EQ(focus.picArray().size(), 5u);
    EXPECT_EQ(focus.dataArray().size(), 20u);
    if (idiom() == kit::Idiom::Tablet) {
        const auto& table = home()->forumTableView();
        // On the tablet the table sits at y 88 and measures 762 by 610. Its content must be taller
        // than that, so the first page scrolls.
        EXPECT_EQ(table.frame(), (gfx::Rect{0, 88, 762, 610}));
        EXPECT_GT(table.contentSize().height, table.bounds().size.height) << "the first page fills the pane";
    }
    const auto banner = home()->forumTableView().tableHeaderView();
    ASSERT_TRUE(banner);
    // The first banner's picture is the server's drawing, not the placeholder.
    auto* picture = host().find<kit::RemoteImageView>([&](kit::RemoteImageView& view) {
        return view.isDescendantOf(banner.get()) && host::HeadlessHost::isVisible(view);
    });
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->image() && picture->image() != picture->placeholder());
    EXPECT_TRUE(keepScreenshot("forum-focus-" + idiomName() + ".png"));
    // The view shows the server's picture and keeps it scaled to the pixels it covers.
    EXPECT_NE(picture->image()->size(), picture->bounds().size);
    EXPECT_GE(picture->image()->keptCopyCount(), 1u) << "scaled once to the size it shows";

    ASSERT_TRUE(tapText("图片"));
    settleRoad();
    EXPECT_TRUE(keepScreenshot("forum-pictures-" + idiomName() + ".png"));
    // 图片 is list index 3. Its first thread's title is the text tapped to open that thread.
    auto& pictures = *home()->forumArray()[3];
    ASSERT_FALSE(pictures.dataArray().empty());
    const std::string title = pictures.dataArray().front()->postTitle();
    auto* stack = threadStack();
    ASSERT_TRUE(stack);
    // The depth is read before the tap, so the check means exactly one screen was pushed, however
    // many the stack already held.
    const auto depth = stack->viewControllers().size();
    ASSERT_TRUE(tapText(title));
    settleRoad();
    ASSERT_EQ(stack->viewControllers().size(), depth + 1);
    EXPECT_EQ(stack->topViewController()->title(), title);
    EXPECT_TRUE(stack->topViewController()->hidesBottomBarWhenPushed()) << "the thread covers the tab bar";

    // Back at once, as a screen that closes itself does: the tabs take taps again.
    stack->popViewControllerAnimated(false);
    settleRoad();
    ASSERT_TRUE(tapText("聚焦"));
    settleRoad();
    EXPECT_EQ(home()->selectIndex(), 0);
    ASSERT_TRUE(tapText("首页"));
    settleRoad();
    EXPECT_FALSE(home()) << "the home tab shows";
}

// The tips board is the home's list index 7, and the bar's fit is checked again once 拍照技巧 has
// opened its chooser.
TEST_P(ForumRoadTest, TipsFilterByTypeAndTwoMoreTapsShowTheWholeBoard) {
    openCommunity();
    showBoardMenu();
    ASSERT_TRUE(tapText("使用技巧"));
    settleRoad();
    auto* shown = home();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->selectIndex(), 7);
    ASSERT_TRUE(shown->segmentedControl());
    expectBoardBarFits(*shown->segmentedControl());
    ASSERT_TRUE(tapText("拍照技巧"));
    settleRoad();
    expectBoardBarFits(*shown->segmentedControl());
    ASSERT_TRUE(shown->popView());
    EXPECT_TRUE(keepScreenshot("forum-tips-chooser-" + idiomName() + ".png"));
    // Two taps in the chooser, 人像 and then 夜景人像, close it and narrow the list to the 3 threads of
    // that type in the seed.
    ASSERT_TRUE(tapText("人像"));
    ASSERT_TRUE(tapText("夜景人像"));
    settleRoad();
    EXPECT_FALSE(shown->popView());
    auto& tips = *shown->forumArray()[7];
    EXPECT_EQ(tips.dataArray().size(), 3u) << "only 夜景人像 threads";
    // Tapping 拍照技巧 twice with no choice in between leaves the chooser closed and drops the filter,
    // so the list grows past 3 again.
    ASSERT_TRUE(tapText("拍照技巧"));
    settleRoad();
    ASSERT_TRUE(tapText("拍照技巧"));
    settleRoad();
    EXPECT_FALSE(shown->popView());
    EXPECT_GT(tips.dataArray().size(), 3u) << "the whole board again";
}

TEST_P(ForumRoadTest, PullUpsOnNewThreadsAppendPagesUntilTheEnd) {
    openCommunity();
    ASSERT_TRUE(tapText("新帖"));
    settleRoad();
    auto& list = *home()->forumArray()[2];
    EXPECT_EQ(list.dataArray().size(), 20u);
    EXPECT_TRUE(keepScreenshot("forum-home-" + idiomName() + ".png"));
    // New threads come 20 to a page and the seed holds 45. The first two pull-ups therefore give
    // 40 and then 45, after which isContinue reports no more pages.
    for (size_t expected : {40u, 45u}) {
        home()->tableViewNeedLoadNextPageData();
        host().advance(TamvoForumHome::kRefreshDelay);
        settleRoad();
        EXPECT_EQ(list.dataArray().size(), expected);
    }
    EXPECT_FALSE(list.isContinue());
    // A further request past the end must leave all 45 rows in place and must not leave the table
    // reloading.
    home()->tableViewNeedLoadNextPageData();
    host().advance(TamvoForumHome::kRefreshDelay);
    settleRoad();
    EXPECT_EQ(list.dataArray().size(), 45u);
    EXPECT_FALSE(home()->forumTableView().reloading());
}

TEST_P(ForumRoadTest, TheDemoMembersVotesOpenTheOverlayWhichGivesTheKeyBack) {
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    // What the login showed (its toast, the progress display) has faded.
    host().advance(3);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(tapText("投票"));
    settleRoad();
    ASSERT_EQ(home()->selectIndex(), 5);
    ASSERT_TRUE(host().findByText("我要投票"));
    EXPECT_FALSE(host().findByText("查看结果"));
    EXPECT_TRUE(keepScreenshot("forum-votes-" + idiomName() + ".png"));
    // The demo member voted on the board's oldest thread, on the second page.
    auto& votes = *home()->forumArray()[5];
    // The second page is loaded because the voted thread sits there.
    home()->tableViewNeedLoadNextPageData();
    host().advance(TamvoForumHome::kRefreshDelay);
    settleRoad();
    // find_if returns the first voted thread. Counting from the thread after it must give 0, so
    // exactly one thread carries a vote.
    const auto voted = std::find_if(votes.dataArray().begin(), votes.dataArray().end(),
                                    [](const auto& post) { return post->voteStatus(); });
    ASSERT_NE(voted, votes.dataArray().end());
    EXPECT_EQ(std::count_if(voted + 1, votes.dataArray().end(),
                            [](const auto& post) { return post->voteStatus(); }),
              0);
    // Its row (a row holds two votes on the tablet) shows the result button.
    const int perRow = idiom() == kit::Idiom::Tablet ? 2 : 1;
    auto& table = home()->forumTableView();
    table.scrollToRowAtIndexPath({0, int(voted - votes.dataArray().begin()) / perRow},
                                 kit::TableViewScrollPosition::Middle, false);
    table.layoutIfNeeded();
    host().settle();
    EXPECT_TRUE(host().findByText("查看结果")) << "the thread the demo member voted on";
    // The table scrolls back to the top, where a 我要投票 button shows, before the overlay is opened.
    table.scrollToRowAtIndexPath({0, 0}, kit::TableViewScrollPosition::Top, false);
    table.layoutIfNeeded();
    host().settle();
    // The key window is saved so the test can check that removeWindow hands key status back after
    // the mask window took it.
    auto keyBefore = kit::Window::keyWindow();
    ASSERT_TRUE(tapText("我要投票"));
    settleRoad();
    auto* shown = home();
    ASSERT_TRUE(shown && shown->maskWindow());
    EXPECT_TRUE(shown->maskWindow()->isKeyWindow());
    shown->removeWindow();
    settleRoad();
    EXPECT_FALSE(shown->maskWindow());
    EXPECT_EQ(kit::Window::keyWindow(), keyBefore);
}

TEST_P(ForumRoadTest, TheHotlineAsksBeforeCallingAndFeedbackAsksForALogin) {
    openCommunity();
    showBoardMenu();
    ASSERT_TRUE(tapText("客服"));
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "致电4001 2345 67?");
    ASSERT_TRUE(pressAlertButton(1));
    // Opened URLs are recorded by the application. The recorded URL carries the digits only,
    // without the spaces shown in the alert text.
    ASSERT_FALSE(sys::Application::shared().recordedURLs().empty());
    EXPECT_EQ(sys::Application::shared().recordedURLs().back(), "tel:4001234567");
    alert = visibleAlert();
    ASSERT_TRUE(alert) << "nothing here places calls: the number shows";
    EXPECT_EQ(alert->title, TamvoHotline::kCannotCallTitle);
    EXPECT_EQ(alert->message, std::string(TamvoHotline::kCannotCallMessage) + "4001 2345 67");
    EXPECT_TRUE(alert->messageLineHolds("热线：4001 2345 67")) << "热线： parted from its number";
    ASSERT_TRUE(pressAlertButton(0));
    // Logged out, 反馈 answers with an alert asking for a login.
    ASSERT_TRUE(tapText("反馈"));
    alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "请登录");
}

TEST_P(ForumRoadTest, TheMenuButtonShowsTheBoardMenuWhoseHotReviewRowSwitchesTheList) {
    openCommunity();
    if (idiom() == kit::Idiom::Tablet) {
        // On the tablet the home is the right pane, and the tab's controller is the parent of the
        // thread stack.
        auto* pane = dynamic_cast<TamvoForumRightVC_iPad*>(home());
        ASSERT_TRUE(pane);
        auto* tab = dynamic_cast<TamvoForumViewController_iPad*>(threadStack()->parentViewController());
        ASSERT_TRUE(tab);
        // The first tap shows the user centre in the left pane, the second the board menu.
        ASSERT_TRUE(host().tap(pane->menuButton()));
        settleRoad();
        EXPECT_TRUE(tab->leftVC()->showsUserCentre());
        // tapText returns false because the board menu's rows cannot be reached while the user
        // centre fills the left pane.
        EXPECT_FALSE(tapText("热门评测")) << "the user centre stands in the menu's place";
        ASSERT_TRUE(host().tap(pane->menuButton()));
        settleRoad();
        EXPECT_FALSE(tab->leftVC()->showsUserCentre());
    } else {
        // On the phone the home sits in a SideMenuController, and the board menu shows in its left
        // view.
        auto* menu = dynamic_cast<SideMenuController*>(home()->parentViewController());
        ASSERT_TRUE(menu);
        showBoardMenu();
        EXPECT_TRUE(menu->showingLeftView());
        EXPECT_TRUE(keepScreenshot("forum-board-menu-phone.png"));
    }
    ASSERT_TRUE(tapText("热门评测"));
    settleRoad();
    auto* shown = home();
    ASSERT_TRUE(shown);
    // 热门评测 selects list 6, titles the bar with kHotLabel, and lists only threads whose forumId is
    // 7.
    EXPECT_EQ(shown->selectIndex(), 6);
    EXPECT_EQ(shown->middleLable().text(), TamvoForumHome::kHotLabel);
    auto& reviews = *shown->forumArray()[6];
    ASSERT_FALSE(reviews.dataArray().empty());
    EXPECT_TRUE(std::all_of(reviews.dataArray().begin(), reviews.dataArray().end(), [](const auto& post) {
        return post->forumId() == 7;
    })) << "only the hot-review section's threads";
    // The tap succeeds only if the first thread's title is on screen in the home's table.
    EXPECT_TRUE(tapText(reviews.dataArray().front()->postTitle())) << "its rows show in the home's table";
}

TEST_P(ForumRoadTest, AThreadAnotherPaneOpensTakesThePlaceOfTheOneShown) {
    // Threads opened through OpenPostContent notifications replace the one shown rather than
    // stacking on top of it.
    if (idiom() == kit::Idiom::Phone) GTEST_SKIP() << "on the phone every screen opens its threads itself";
    openCommunity();
    const auto& focus = home()->forumArray()[0]->dataArray();
    ASSERT_GE(focus.size(), 2u);
    // Builds a notification's user info from a thread: the id as a string under sectionid, with
    // the title and forumid as they stand.
    auto rowOf = [](const TamvoForumItem& post) {
        return base::UserInfo{{"sectionid", nlohmann::json(std::to_string(post.postId()))},
                              {"title", nlohmann::json(post.postTitle())},
                              {"forumid", nlohmann::json(post.forumId())}};
    };
    auto* stack = threadStack();
    ASSERT_TRUE(stack);
    auto& center = base::NotificationCenter::defaultCenter();
    center.post("OpenPostContent", {}, rowOf(*focus[0]));
    center.post("OpenPostContent", {}, rowOf(*focus[1]));
    settleRoad();
    ASSERT_EQ(stack->viewControllers().size(), 2u) << "the second in place of the first";
    EXPECT_EQ(stack->topViewController()->title(), focus[1]->postTitle());
    // Posting the thread already shown again must keep the same controller on top.
    const auto shown = stack->topViewController();
    center.post("OpenPostContent", {}, rowOf(*focus[1]));
    settleRoad();
    EXPECT_EQ(stack->topViewController(), shown) << "the thread shown is not opened again";

    // After closePostContent is posted and the thread is popped, the same id opens as a new
    // controller, so an earlier showing does not block a reopen.
    center.post("closePostContent");
    stack->popViewControllerAnimated(false);
    settleRoad();
    center.post("OpenPostContent", {}, rowOf(*focus[1]));
    settleRoad();
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_EQ(stack->topViewController()->title(), focus[1]->postTitle());
    EXPECT_NE(stack->topViewController(), shown) << "closed, it opens again";
}

TAMVO_BOTH_IDIOMS(ForumRoadTest);

}  // namespace

}  // namespace forum_road_test
