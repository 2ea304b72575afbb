// Threads of the running program against the seeded sample server, both
// devices, from the community tab: reading the 45-floor thread page by page
// and by its starter, the login prompts of a visitor, collecting, and a vote
// from the vote list to its result under floor 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "CommunityRoadSteps.h"
#include "ForumTaps.h"
#include "base/Json.h"
#include "forum/TamvoCollectListVC.h"
#include "forum/TamvoForumHome.h"
#include "forum/TamvoForum_iPhone.h"
#include "forum/TamvoPostContentViewController.h"
#include "forum/TamvoReplayPostComposer.h"
#include "forum/TamvoVoteView.h"
#include "forum/TamvoVoteViewController.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "kit/Window.h"
#include "services/TamvoForumItem.h"
#include "services/TamvoPostItem.h"
#include "social/TamvoSendMsg.h"
#include "support/ScreenRoadTest.h"
#include "support/ScreenWindow.h"
#include "ui/EnlargeImageDoubleTap.h"
#include "ui/TamvoMessageComposer.h"
#include "ui/UITableViewPull.h"

namespace thread_road_test {

namespace {

using testing_support::findController;

// Instantiated for both idioms at the end. thread_ is set by openListed, and pullUp, cellOf and
// floors all read it, so they need a thread opened first.
class ThreadRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    // Scrolls the list to the thread's row and taps its title; the thread view it opened.
    TamvoPostContentViewController* openListed(int list, const TamvoForumItem& post) {
        auto* shown = home();
        if (!shown) return nullptr;
        // Lists are indexed by tab: this file uses 1 after tapping 热贴, 2 for 新帖, 3 for 图片 and 5
        // for 投票.
        const auto& rows = shown->forumArray()[list]->dataArray();
        const auto at =
            std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.get() == &post; });
        // A table row holds several posts: on the tablet 3 in list 3 and 2 elsewhere, on the phone
        // 2 in list 3 and 1 elsewhere. For example, post 5 of list 3 on the tablet sits in table
        // row 5/3 = 1.
        const int perRow = idiom() == kit::Idiom::Tablet ? (list == 3 ? 3 : 2) : (list == 3 ? 2 : 1);
        auto& table = shown->forumTableView();
        table.scrollToRowAtIndexPath({0, int(at - rows.begin()) / perRow},
                                     kit::TableViewScrollPosition::Middle, false);
        // Laying out and settling makes the scrolled-to row's cells exist and show before the
        // title is tapped.
        table.layoutIfNeeded();
        host().settle();
        // The stack is taken before the tap because the thread is pushed onto it; stack_ keeps it
        // so a test can pop back to the list.
        auto* stack = threadStack();
        stack_ = stack;
        if (!stack || !tapText(post.postTitle())) return nullptr;
        settleRoad();
        // The cast gives null when the tap put something other than a thread view on top.
        thread_ = std::dynamic_pointer_cast<TamvoPostContentViewController>(stack->topViewController());
        return thread_.get();
    }
    void pullUp() {
        // Calls the pull-up handler directly, then advances past kRefreshDelay so the delayed load
        // fires, then settles so its answer is in.
        thread_->tableViewNeedLoadNextPageData();
        host().advance(TamvoPostContentViewController::kRefreshDelay);
        settleRoad();
    }
    TamvoPostContentCell& cellOf(int row,
                                 kit::TableViewScrollPosition position = kit::TableViewScrollPosition::Top) {
        // Only cells in sight exist, so the row is scrolled into place and laid out before its
        // cell is fetched.
        auto& table = thread_->postTableView();
        table.scrollToRowAtIndexPath({0, row}, position, false);
        table.layoutIfNeeded();
        host().settle();
        auto cell = std::dynamic_pointer_cast<TamvoPostContentCell>(table.cellForRowAtIndexPath({0, row}));
        EXPECT_TRUE(cell);
        return *cell;
    }
    std::size_t floors() const { return thread_->model().floors().size(); }
    // The seeded thread of 45 floors from the 热贴 list, opened in the thread view.
    std::shared_ptr<TamvoForumItem> openLongThread() {
        // The hot list is paged until a post with 44 replies shows up, which is 45 floors counting
        // floor 0, or until the list stops continuing.
        if (!tapText("热贴")) return nullptr;
        settleRoad();
        auto& hot = *home()->forumArray()[1];
        // The search runs again on each call because dataArray grows with every loaded page.
        auto longThread = [&] {
            return std::find_if(hot.dataArray().begin(), hot.dataArray().end(),
                                [](const auto& post) { return post->replyCount() == 44; });
        };
        while (longThread() == hot.dataArray().end() && hot.isContinue()) {
            home()->tableViewNeedLoadNextPageData();
            host().advance(TamvoForumHome::kRefreshDelay);
            settleRoad();
        }
        if (longThread() == hot.dataArray().end()) return nullptr;
        auto found = *longThread();
        return openListed(1, *found) ? found : nullptr;
    }
    ::testing::AssertionResult keepScreenshot(const std::string& screen) {
        host().advance(2);  // toasts and fades end
        host().settle();
        // The file name carries the screen and the idiom, so the two devices' shots do not
        // overwrite each other.
        return testing_support::renderScreenshot(
            host(), tempDir() / ("forum-" + screen + "-" + testing_support::idiomName(idiom()) + ".png"));
    }
    // A tap on the view showing `text` beside the title `title` (its row or slot), or inside `within`.
    bool tapBeside(const std::string& title, const std::string& text, const kit::View* within = nullptr) {
        // A candidate must show exactly `text`, be visible and have a superview. With `within`
        // given, any descendant of it passes and `title` is ignored; otherwise a sibling must show
        // `title`. The centre of the first match is tapped.
        auto shown = host().findAll<kit::View>([&](kit::View& view) {
            if (view.displayedText() != text || !host::HeadlessHost::isVisible(view) || !view.superview())
                return false;
            if (within) return view.isDescendantOf(within);
            for (const auto& sibling : view.superview()->subviews())
                if (sibling->displayedText() == title) return true;
            return false;
        });
        return !shown.empty() && host().tapAt(host::HeadlessHost::screenCenter(*shown.front()));
    }
    // Button `press` dismisses the alert; `after` only labels the failure message.
    void expectAlert(const std::string& message, int press, const char* after = "") {
        auto alert = visibleAlert();
        ASSERT_TRUE(alert) << message << " after " << after;
        EXPECT_EQ(alert->message, message);
        ASSERT_TRUE(pressAlertButton(press));
        host().settle();
    }

    std::shared_ptr<TamvoPostContentViewController> thread_;
    // The stack the last thread went onto (the home is hidden under it).
    kit::NavigationController* stack_ = nullptr;
};

TEST_P(ThreadRoadTest, TheLongThreadPagesInByPullUpsAndByItsStarterAndAVisitorIsAskedToLogIn) {
    openCommunity();
    // Opening the thread loads its first page of 20 floors.
    const auto longThread = openLongThread();
    ASSERT_TRUE(longThread && thread_);
    EXPECT_EQ(thread_->topTitle().text(), longThread->postTitle());
    ASSERT_EQ(floors(), 20u);
    for (auto [row, name] : {std::pair{0, "楼主"}, {1, "沙发"}, {2, "板凳"}, {3, "地板"}, {4, "5楼"}})
        EXPECT_EQ(cellOf(row).originLable().text(), name);
    // Each pull-up adds one page: 20, then 40, then 45 with the short third page.
    pullUp();
    EXPECT_EQ(floors(), 40u);
    pullUp();
    EXPECT_EQ(floors(), 45u);
    EXPECT_EQ(cellOf(44).originLable().text(), "45楼");

    // The starter's floors alone, then all again, paging again.
    const auto starter = thread_->model().floors()[0]->userId();
    cellOf(0);
    ASSERT_TRUE(tapText("只看楼主"));
    settleRoad();
    // The filter leaves at least one floor, fewer than all 45, and every one of them by the
    // starter.
    ASSERT_GE(floors(), 1u);
    EXPECT_LT(floors(), 45u);
    for (const auto& floor : thread_->model().floors()) EXPECT_EQ(floor->userId(), starter);
    cellOf(0);
    ASSERT_TRUE(tapText("查看全部"));
    settleRoad();
    // Going back to all floors starts again from page 1 with 20 floors, and paging is open again.
    EXPECT_EQ(floors(), 20u);
    pullUp();
    EXPECT_EQ(floors(), 40u) << "paging again after the toggle";

    // A visitor: the star, 回复, a quote and the pop-up ask for a login; "确定" asks the root for it.
    const std::string prompt = "您还没有登录，请登录";
    thread_->postTableView().setContentOffset({0, 0}, false);
    host().settle();
    ASSERT_TRUE(host().tap(thread_->collectButton()));
    // Button 1 closes each prompt without asking for a login, so pushToLogin has still not been
    // posted after the four prompts.
    expectAlert(prompt, 1, "star");
    ASSERT_TRUE(tapText("回复"));
    expectAlert(prompt, 1, "reply");
    ASSERT_TRUE(host().tap(cellOf(2).referenceBtn()));
    expectAlert(prompt, 1, "quote");
    // The poster's picture opens the pop-up that offers 加为好友 and 发私信.
    ASSERT_TRUE(host().tap(cellOf(3).picButton()));
    ASSERT_TRUE(tapText("加为好友"));
    expectAlert(prompt, 1, "friend");
    EXPECT_EQ(postCount("pushToLogin"), 0);
    ASSERT_TRUE(tapText("发私信"));
    // Button 0 is 确定: it posts pushToLogin once, which the count then checks.
    expectAlert(prompt, 0, "message");
    EXPECT_EQ(postCount("pushToLogin"), 1);
}

TEST_P(ThreadRoadTest, ACancelledQuoteLeavesTheReaderOnTheFloorTheyWereReading) {
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    ASSERT_TRUE(openLongThread() && thread_);
    pullUp();
    ASSERT_EQ(floors(), 40u);
    // Row 28 is the 29th floor, named 28 + 1.
    auto& floor29 = cellOf(28, kit::TableViewScrollPosition::Middle);
    ASSERT_EQ(floor29.originLable().text(), "29楼");
    // The offset is kept before the quote so the check after the cancel can compare against it.
    const auto reading = thread_->postTableView().contentOffset();
    ASSERT_TRUE(host().tap(floor29.referenceBtn()));
    settleRoad();
    ASSERT_TRUE(findController<TamvoReplayPostComposer>(root())) << "the quote opened the composer";
    EXPECT_TRUE(everyControlTappable());
    ASSERT_TRUE(tapText("取消"));
    settleRoad();
    ASSERT_FALSE(findController<TamvoReplayPostComposer>(root()));

    EXPECT_EQ(floors(), 40u) << "nothing was added: the floors stay";
    // Cancelling the composer must not reload or scroll the thread.
    EXPECT_EQ(thread_->postTableView().contentOffset(), reading);
    auto shown = thread_->postTableView().cellForRowAtIndexPath({0, 28});
    ASSERT_TRUE(shown);
    EXPECT_TRUE(host::HeadlessHost::isVisible(*shown)) << "floor 29 still in sight";
    // Paging resumes with page 3, adding the last 5 floors.
    pullUp();
    EXPECT_EQ(floors(), 45u) << "and paging goes on from page 3";
}

// A reply sent while floors 26 to 30 show: back in the thread the pages come
// in up to the new floor, and the reader shows it.
TEST_P(ThreadRoadTest, AReplySentFromTheMiddleOfTheLongThreadShowsItsNewFloor) {
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    ASSERT_TRUE(openLongThread() && thread_);
    pullUp();
    ASSERT_EQ(floors(), 40u);
    ASSERT_EQ(cellOf(27, kit::TableViewScrollPosition::Middle).originLable().text(), "28楼");
    ASSERT_NO_FATAL_FAILURE(sendReply("读到这里补充一句"));

    // 45 floors plus the reply make 46. The last page is short, so hasNextPage is false.
    ASSERT_EQ(floors(), 46u) << "the pages up to the new floor came in";
    EXPECT_FALSE(thread_->model().hasNextPage());
    auto& table = thread_->postTableView();
    table.layoutIfNeeded();
    host().settle();
    // Row 45 is the 46th floor, the reply.
    auto cell = std::dynamic_pointer_cast<TamvoPostContentCell>(table.cellForRowAtIndexPath({0, 45}));
    ASSERT_TRUE(cell) << "the new floor is not in sight";
    EXPECT_EQ(cell->originLable().text(), "46楼");
    EXPECT_EQ(cell->postContent().text(), "读到这里补充一句");
    // The cell's frame must fall inside the table's bounds, the part in sight, on both ends.
    const auto seen = table.bounds();
    EXPECT_GE(cell->frame().minY(), seen.minY()) << "the new floor's top is cut";
    EXPECT_LE(cell->frame().maxY(), seen.maxY()) << "the new floor's end is cut";
    EXPECT_TRUE(host::HeadlessHost::isVisible(*cell));
    EXPECT_TRUE(everyControlTappable());
}

TEST_P(ThreadRoadTest, APicturedThreadShowsItsPictureQuotesAndThePosterPopUp) {
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    host().advance(3);
    ASSERT_TRUE(tapText("图片"));
    settleRoad();
    // The pictured thread whose quoted floor comes first.
    auto& pictures = *home()->forumArray()[3];
    std::shared_ptr<TamvoForumItem> chosen;
    // quoteRow starts above any row as "none yet". Each thread with at least 2 replies is opened,
    // and its first page is scanned for a floor starting with 引用： above the best row found so far.
    // The loop stops early once such a floor is at row 2 or above.
    int quoteRow = 1000;
    for (const auto& post : pictures.dataArray()) {
        if (post->replyCount() < 2) continue;
        ASSERT_TRUE(openListed(3, *post));
        const auto& shown = thread_->model().floors();
        for (int row = 0; row < int(shown.size()) && row < quoteRow; ++row)
            if (shown[row]->postContent().rfind("引用：", 0) == 0) {
                quoteRow = row;
                chosen = post;
            }
        // Pops back to the picture list so the next post can be opened from its row.
        stack_->popViewControllerAnimated(false);
        settleRoad();
        if (quoteRow <= 2) break;
    }
    ASSERT_TRUE(chosen) << "a pictured thread with a quote";
    ASSERT_TRUE(openListed(3, *chosen));
    auto& first = cellOf(0);
    EXPECT_FALSE(first.contentImage().isHidden());
    ASSERT_TRUE(first.contentImage().image());
    EXPECT_NE(first.contentImage().image(), first.contentImage().placeholder()) << "the server's picture";
    // Rows 0 to 2 are scrolled to the bottom, deeper rows to the middle.
    auto& quoted = cellOf(quoteRow, quoteRow <= 2 ? kit::TableViewScrollPosition::Bottom
                                                  : kit::TableViewScrollPosition::Middle);
    EXPECT_EQ(quoted.postContent().text().rfind("引用：", 0), 0u);
    host().tap(quoted.picButton());
    ASSERT_TRUE(thread_->friendView().superview());
    EXPECT_TRUE(keepScreenshot("thread"));

    // A tap on the picture opens it over the whole window.
    thread_->scrollViewDidScroll(thread_->postTableView());
    auto& pictured = cellOf(0);
    host().tap(pictured.contentImage());
    host().advance(1);
    // The enlarged picture is looked for among the cell's content subviews, one second after the
    // tap.
    EXPECT_TRUE(
        std::any_of(pictured.contentView()->subviews().begin(), pictured.contentView()->subviews().end(),
                    [](const auto& view) { return dynamic_cast<EnlargeImageDoubleTap*>(view.get()); }));
}

TEST_P(ThreadRoadTest, TheStarCollectsAndUncollects) {
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    host().advance(3);
    ASSERT_TRUE(tapText("新帖"));
    settleRoad();
    const auto& news = home()->forumArray()[2]->dataArray();
    ASSERT_FALSE(news.empty());
    ASSERT_TRUE(openListed(2, *news.front()));
    auto& star = thread_->collectButton();
    ASSERT_TRUE(host::HeadlessHost::isVisible(star));
    // Tag 0 is an empty star and 1 a full one. A thread still collected from an earlier run is
    // un-collected first, so the test always starts from 0.
    if (star.tag() != 0) {
        host().tap(star);
        settleRoad();
        expectAlert("取消收藏", 0);
    }
    ASSERT_EQ(star.tag(), 0);
    host().tap(star);
    settleRoad();
    expectAlert("收藏成功", 0);
    EXPECT_EQ(star.tag(), 1);

    // The user centre's 我的收藏 lists it first; its row opens it again, where the star un-collects.
    const auto title = thread_->topTitle().text();
    // The phone pops the thread off its stack; the tablet closes its pane with 返回.
    if (idiom() == kit::Idiom::Phone) {
        stack_->popViewControllerAnimated(false);
    } else {
        ASSERT_TRUE(tapText("返回")) << "the pane closes its thread";
    }
    settleRoad();
    // The user centre's button is found by its exact frame, which differs per idiom.
    const gfx::Rect toggleFrame =
        idiom() == kit::Idiom::Phone ? gfx::Rect{275, 10, 35, 32} : gfx::Rect{12, 11, 35, 32};
    auto* toggle = host().find<kit::Button>(
        [&](kit::Button& b) { return b.frame() == toggleFrame && host::HeadlessHost::isVisible(b); });
    ASSERT_TRUE(toggle && host().tap(*toggle)) << "the user centre's button";
    settleRoad();
    ASSERT_TRUE(tapText("我的收藏"));
    settleRoad();
    auto collected = findController<TamvoCollectListVC>(root());
    ASSERT_TRUE(collected) << "the user centre opens the collections, not a placeholder";
    ASSERT_FALSE(collected->collectList().empty());
    // The newest collection is listed first, so its title must be the thread just starred.
    EXPECT_EQ(base::json::stringValue(collected->collectList().front(), "title"), title);
    auto firstRow = collected->collectTB().cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(firstRow && host().tap(*firstRow));
    settleRoad();
    // The reopened thread is a new controller found from the root, so the old one is let go.
    thread_.reset();
    auto reopened = findController<TamvoPostContentViewController>(root());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->topTitle().text(), title);
    auto& again = reopened->collectButton();
    EXPECT_EQ(again.tag(), 1) << "a collected thread opens with its star full";
    host().tap(again);
    settleRoad();
    expectAlert("取消收藏", 0);
    EXPECT_EQ(again.tag(), 0);
}

TEST_P(ThreadRoadTest, AThreadLetGoFromItsCollectionRowLeavesTheCollections) {
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    openUserCentreEntry("我的收藏");
    auto collected = findController<TamvoCollectListVC>(root());
    ASSERT_TRUE(collected);
    // The test needs at least one thread already in the collections.
    ASSERT_FALSE(collected->collectList().empty());
    const auto title = base::json::stringValue(collected->collectList().front(), "title");
    auto firstRow = collected->collectTB().cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(firstRow && host().tap(*firstRow));
    settleRoad();
    auto thread = findController<TamvoPostContentViewController>(root());
    ASSERT_TRUE(thread);
    ASSERT_EQ(thread->collectButton().tag(), 1);
    EXPECT_TRUE(everyControlTappable());
    ASSERT_TRUE(host().tap(thread->collectButton()));
    settleRoad();
    expectAlert("取消收藏", 0);
    // Only the phone covers the collections with the thread; the tablet keeps them in the left
    // pane.
    if (idiom() == kit::Idiom::Phone) {
        ASSERT_TRUE(tapText("返回")) << "back to the collections under the thread";
        settleRoad();
    }
    // On the tablet the collections stay in sight in the left pane beside the thread.
    ASSERT_FALSE(collected->collectList().empty());
    for (const auto& row : collected->collectList())
        EXPECT_NE(base::json::stringValue(row, "title"), title) << "still listed";
}

TEST_P(ThreadRoadTest, AVoteClosesTheOverlayAndItsResultShowsUnderTheFirstFloor) {
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    host().advance(3);
    // The list must be idle before the tab is tapped.
    ASSERT_TRUE(idle());
    ASSERT_TRUE(tapText("投票"));
    settleRoad();
    auto& votes = *home()->forumArray()[5];
    // A vote whose voteStatus is false has not been voted by this user; after voting, the same
    // post reports true.
    const auto open = std::find_if(votes.dataArray().begin(), votes.dataArray().end(),
                                   [](const auto& post) { return !post->voteStatus(); });
    ASSERT_NE(open, votes.dataArray().end());
    const auto title = (*open)->postTitle();
    auto& table = home()->forumTableView();
    // The vote list puts two posts to a table row on the tablet and one on the phone.
    const int perRow = idiom() == kit::Idiom::Tablet ? 2 : 1;
    table.scrollToRowAtIndexPath({0, int(open - votes.dataArray().begin()) / perRow},
                                 kit::TableViewScrollPosition::Top, false);
    table.layoutIfNeeded();
    host().settle();
    ASSERT_TRUE(tapBeside(title, "我要投票"));
    settleRoad();
    auto* shown = home();
    ASSERT_TRUE(shown && shown->maskWindow());
    // Options show texts starting with 1、. Tapping the first selects it, and 投票 is then found
    // inside the overlay with no title check.
    auto* screen =
        host().find<kit::View>([](kit::View& view) { return view.displayedText().rfind("1、", 0) == 0; });
    ASSERT_TRUE(screen) << "the options";
    EXPECT_TRUE(keepScreenshot("vote"));
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(*screen)));
    ASSERT_TRUE(tapBeside("", "投票", shown->maskWindow()));
    settleRoad();
    EXPECT_FALSE(shown->maskWindow()) << "the overlay closes";

    // The reloaded row offers the result; it opens the thread with the bars under floor 0.
    const auto voted =
        std::find_if(votes.dataArray().begin(), votes.dataArray().end(),
                     [&](const auto& post) { return post->voteStatus() && post->postTitle() == title; });
    ASSERT_NE(voted, votes.dataArray().end()) << "the vote is counted";
    table.scrollToRowAtIndexPath({0, int(voted - votes.dataArray().begin()) / perRow},
                                 kit::TableViewScrollPosition::Top, false);
    table.layoutIfNeeded();
    host().settle();
    // The stack is taken before 查看结果 is tapped so the pushed thread can be read from its top.
    auto* stack = threadStack();
    ASSERT_TRUE(stack);
    ASSERT_TRUE(tapBeside(title, "查看结果"));
    settleRoad();
    thread_ = std::dynamic_pointer_cast<TamvoPostContentViewController>(stack->topViewController());
    ASSERT_TRUE(thread_);
    EXPECT_TRUE(thread_->isVote());
    // Floor 0's cell carries the vote panel, and the model holds the loaded options.
    auto* panel = cellOf(0).votePanel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(thread_->model().questions().empty());
    thread_->postTableView().setContentOffset({0, 0}, false);
    EXPECT_TRUE(keepScreenshot("thread-vote"));
}

TEST_P(ThreadRoadTest, AVoteAgainOnTheSeededVotedThreadIsRefused) {
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    host().advance(3);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(tapText("投票"));
    settleRoad();
    auto& votes = *home()->forumArray()[5];
    auto voted = [&] {
        return std::find_if(votes.dataArray().begin(), votes.dataArray().end(),
                            [](const auto& post) { return post->voteStatus(); });
    };
    // The vote list is paged until a post this user has voted on appears.
    while (voted() == votes.dataArray().end() && votes.isContinue()) {
        home()->tableViewNeedLoadNextPageData();
        host().advance(TamvoForumHome::kRefreshDelay);
        settleRoad();
    }
    ASSERT_NE(voted(), votes.dataArray().end());
    // The vote screen made by its class name over the voted thread, as the home shows it.
    auto* shown = home();
    // pushToVoteCtr is called directly with the voted post, opening its vote screen under the
    // overlay.
    shown->pushToVoteCtr(*voted());
    settleRoad();
    ASSERT_TRUE(shown->maskWindow());
    auto* option =
        host().find<kit::View>([](kit::View& view) { return view.displayedText().rfind("1、", 0) == 0; });
    ASSERT_TRUE(option);
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(*option)));
    ASSERT_TRUE(tapBeside("", "投票", shown->maskWindow()));
    settleRoad();
    expectAlert("你已经投过票了", 0);
    EXPECT_EQ(bool(shown->maskWindow()), idiom() == kit::Idiom::Phone)
        << "the phone stays, the tablet closes";
}

TEST_P(ThreadRoadTest, APostersPopUpAsksForAFriendOnceAndWritesToThem) {
    logIn(kDemoUser, kDemoPassword);
    const auto me = memberIdOf(kDemoUser);
    const auto friendOfMine = memberIdOf(kSecondUser);
    openCommunity();
    host().advance(3);
    ASSERT_TRUE(openLongThread());
    const auto& shown = thread_->model().floors();
    // The floor must be by neither the logged-in user nor the second user, so the first friend
    // request is new.
    const auto other = std::find_if(shown.begin(), shown.end(), [&](const auto& floor) {
        return floor->userId() != me && floor->userId() != friendOfMine;
    });
    ASSERT_NE(other, shown.end()) << "a floor by a poster who is not yet a friend";
    const int row = int(other - shown.begin());
    const auto poster = *other;
    // The first request succeeds and the second gets the "already asked" answer; each time the
    // pop-up closes before the alert.
    for (const char* answer : {"好友申请成功", "已经申请或已是好友"}) {
        ASSERT_TRUE(host().tap(cellOf(row).picButton()));
        ASSERT_TRUE(thread_->friendView().superview()) << "the pop-up";
        ASSERT_TRUE(tapText("加为好友"));
        settleRoad();
        EXPECT_FALSE(thread_->friendView().superview());
        expectAlert(answer, 0, "加为好友");
    }

    // 发私信 hands the poster to the message composer, which sends and closes.
    ASSERT_TRUE(host().tap(cellOf(row).picButton()));
    ASSERT_TRUE(tapText("发私信"));
    settleRoad();
    auto composer = findController<TamvoSendMsg>(root());
    ASSERT_TRUE(composer) << "the composer, not a placeholder";
    // The composer is pushed onto the thread's own navigation controller.
    EXPECT_EQ(composer->navigationController(), thread_->navigationController());
    EXPECT_EQ(base::json::int64Value(composer->userItem(), TamvoMessageComposer::kFriendUserIdKey),
              poster->userId());
    EXPECT_EQ(composer->userLabel().text(), poster->userName());
    // Typing succeeds only if the composer opened with a field editing.
    ASSERT_TRUE(host().typeText("你好，交个朋友")) << "the composer opens editing";
    // Editing ends before 发送 is tapped.
    composer->view()->endEditing(true);
    ASSERT_TRUE(tapText("发送"));
    // Polls in steps of 0.05 seconds until the HUD shows the sent message.
    EXPECT_TRUE(runUntil([&] {
        host().advance(0.05);
        return hud().text == "发送成功";
    }));
    settleRoad();
    EXPECT_EQ(thread_->navigationController()->topViewController(), thread_) << "the composer closes";
}

// Runs every test above once on the phone and once on the tablet.
TAMVO_BOTH_IDIOMS(ThreadRoadTest);

}  // namespace

}  // namespace thread_road_test
