// The tablet community tab's menus against what holds the forum pane, on the
// sample server, by taps from the tab: a board, the feedback row or a row of
// the user centre tapped while a thread or the feedback form holds the pane
// takes that away and shows what was tapped, which then takes taps, the
// menu's mark on it. The composers and the vote cover the whole window, so
// the menu cannot be tapped while they show: they stay until closed. The
// other panes' menus keep the same rule: 产品's categories say why they
// cannot show while a goods detail holds the goods list, 更多's hub buttons
// and rows leave what was pushed in a pane for the pane they name.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CommunityRoadSteps.h"
#include "base/NotificationCenter.h"
#include "catalogue/GoodsList.h"
#include "catalogue/TamvoCategoryVC_iPad.h"
#include "catalogue/TamvoProductFliterVC.h"
#include "catalogue/TamvoProductVC_iPad.h"
#include "forum/LeftForumCell.h"
#include "forum/TamvoCollectListVC.h"
#include "forum/TamvoForumLeftVC_iPad.h"
#include "forum/TamvoForumLists.h"
#include "forum/TamvoForumOptionVC_iPad.h"
#include "forum/TamvoForumRightVC_iPad.h"
#include "forum/TamvoForumViewController_iPad.h"
#include "forum/TamvoPostComposer.h"
#include "forum/TamvoPostContentViewController.h"
#include "forum/TamvoPostVC.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/TextView.h"
#include "kit/Window.h"
#include "member/TamvoCustomMoreButton.h"
#include "member/TamvoFeedbackViewController.h"
#include "member/TamvoMoreMenu.h"
#include "member/TamvoMoreViewController_iPad.h"
#include "member/TamvoMyPhoneViewController.h"
#include "services/TamvoForumItem.h"
#include "social/TamvoFriendListVC.h"
#include "social/TamvoMsgCenter.h"

namespace forum_pane_menu_road_test {

namespace {

using forum_roads::findShown;

class ForumPaneMenuRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    void SetUp() override {
        CommunityRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(openCommunityAsDemoMember());
    }
    TamvoForumViewController_iPad& tab() { return *findShown<TamvoForumViewController_iPad>(root()); }
    TamvoForumRightVC_iPad& pane() { return *tab().forumPane(); }
    kit::NavigationController& paneStack() { return *tab().rightVC(); }
    TamvoForumOptionVC_iPad& boardMenu() { return *findShown<TamvoForumOptionVC_iPad>(root()); }
    // The left pane's stack that holds the user centre.
    kit::NavigationController& userCentreStack() {
        return *std::dynamic_pointer_cast<kit::NavigationController>(
            tab().leftVC()->childViewControllers().at(1));
    }
    // The board menu's row showing `text`, wherever it shows (also covered).
    LeftForumCell* boardRow(const std::string& text) {
        return host().find<LeftForumCell>([&](LeftForumCell& cell) { return cell.topText().text() == text; });
    }
    kit::ViewController* threadShown() { return findShown<TamvoPostContentViewController>(root()).get(); }

    // A thread from the shown list's first post, in the forum pane.
    void openFirstThread() {
        const auto& list = *pane().forumArray().at(size_t(pane().selectIndex()));
        ASSERT_FALSE(list.dataArray().empty());
        const auto first = list.dataArray().front();
        auto* post = postView(list, 0);
        ASSERT_TRUE(post && host().tap(*post)) << first->postTitle();
        settleRoad();
        auto thread = findShown<TamvoPostContentViewController>(root());
        ASSERT_TRUE(thread);
        ASSERT_EQ(thread->postId(), first->postId());
        ASSERT_EQ(paneStack().topViewController(), thread) << "the thread holds the forum pane";
    }
    // 手机资讯 → 热贴 → its first thread, as the person in the report did.
    void holdWithHotThread() {
        ASSERT_TRUE(host().tap(*boardRow("手机资讯")));
        settleRoad();
        ASSERT_TRUE(tapText("热贴"));
        settleRoad();
        ASSERT_NO_FATAL_FAILURE(openFirstThread());
    }
    void holdWithFeedback() {
        ASSERT_TRUE(host().tap(*boardRow("反馈")));
        settleRoad();
        ASSERT_TRUE(pane().feeBackCtr());
    }
    // Back to the lists between cases, whatever the mend under test does.
    void reset() {
        if (paneStack().viewControllers().size() > 1) paneStack().popToRootViewControllerAnimated(false);
        if (pane().feeBackCtr()) base::NotificationCenter::defaultCenter().post("removeFeeView");
        if (userCentreStack().viewControllers().size() > 1)
            userCentreStack().popToRootViewControllerAnimated(false);
        settleRoad();
    }
    // The forum pane shows its lists: no thread on its stack.
    void expectListsOnShow(const std::string& what) {
        EXPECT_EQ(paneStack().topViewController().get(), &pane()) << what << ": the held screen is gone";
        EXPECT_FALSE(threadShown()) << what;
        EXPECT_FALSE(pane().postContentCtr()) << what;
        EXPECT_TRUE(host::HeadlessHost::isVisible(pane().forumTableView())) << what;
    }
    // The shown list takes taps: its first post opens its own thread in the pane.
    void expectListTakesTaps(const std::string& what) {
        ASSERT_NO_FATAL_FAILURE(openFirstThread()) << what;
        paneStack().popToRootViewControllerAnimated(false);
        settleRoad();
    }
};

struct Holder {
    const char* name;
    std::function<void()> hold;
};

TEST_P(ForumPaneMenuRoadTest, ABoardOrFeedbackTappedWhileAThreadOrTheFeedbackHoldsThePaneShowsWhatWasTapped) {
    const std::vector<Holder> holders{{"a thread", [this] { holdWithHotThread(); }},
                                      {"the feedback form", [this] { holdWithFeedback(); }}};
    struct Board {
        const char* row;
        int menuRow;
        int list;
    };
    const std::vector<Board> boards{{"手机资讯", 0, forum_lists::kFocus},
                                    {"热门评测", 1, forum_lists::kHotReviews},
                                    {"使用技巧", 2, forum_lists::kTips},
                                    {"玩家分享", 3, forum_lists::kShares}};
    for (const auto& holder : holders) {
        for (const auto& board : boards) {
            const std::string what = std::string(board.row) + " under " + holder.name;
            ASSERT_NO_FATAL_FAILURE(holder.hold()) << what;
            auto* row = boardRow(board.row);
            ASSERT_TRUE(row && host().tap(*row)) << what << ": the menu row takes the tap";
            settleRoad();
            expectListsOnShow(what);
            EXPECT_FALSE(pane().feeBackCtr()) << what << ": the feedback form went";
            EXPECT_EQ(pane().selectIndex(), board.list) << what;
            const auto marked = boardMenu().leftTableView().indexPathForSelectedRow();
            EXPECT_TRUE(marked && marked->row == board.menuRow) << what << ": the menu marks what shows";
            // The menu still answers; the list's own rows are tried below.
            EXPECT_TRUE(testing_support::everyControlTappable(boardMenu().view().get())) << what;
            EXPECT_NO_FATAL_FAILURE(expectListTakesTaps(what));
            reset();
        }
        // The feedback row: the form over the lists of the board still marked.
        const std::string what = std::string("反馈 under ") + holder.name;
        ASSERT_NO_FATAL_FAILURE(holder.hold()) << what;
        const int shownList = pane().selectIndex();
        const int markedRow = boardMenu().selectNum();
        // The form's keyboard covers the menu's foot: put away, as a person does first.
        root()->view()->window()->endEditing(true);
        settleRoad();
        ASSERT_TRUE(host().tap(*boardRow("反馈"))) << what;
        settleRoad();
        EXPECT_EQ(paneStack().topViewController().get(), &pane()) << what << ": the held screen is gone";
        EXPECT_FALSE(threadShown()) << what;
        auto* form = dynamic_cast<TamvoFeedbackViewController*>(pane().feeBackCtr());
        ASSERT_TRUE(form) << what;
        EXPECT_TRUE(host::HeadlessHost::isVisible(form->mainTextView())) << what;
        EXPECT_TRUE(host().tap(form->mainTextView()) && host().typeText("好用"))
            << what << ": the form takes taps";
        EXPECT_EQ(form->mainTextView().text(), "好用") << what;
        EXPECT_EQ(pane().selectIndex(), shownList) << what << ": the lists under it stay";
        const auto marked = boardMenu().leftTableView().indexPathForSelectedRow();
        EXPECT_TRUE(marked && marked->row == markedRow) << what << ": the mark stays on the board shown";
        form->mainTextView().resignFirstResponder();
        reset();
    }
}

TEST_P(ForumPaneMenuRoadTest, AUserCentreRowTappedWhileAThreadHoldsThePaneShowsItsListBesideTheLists) {
    struct Entry {
        const char* row;
        std::function<bool(kit::ViewController*)> isItsScreen;
    };
    const std::vector<Entry> entries{
        {TamvoMsgCenter::kTitle, [](kit::ViewController* c) { return dynamic_cast<TamvoMsgCenter*>(c); }},
        {TamvoCollectListVC::kTitle,
         [](kit::ViewController* c) { return dynamic_cast<TamvoCollectListVC*>(c); }},
        {TamvoPostVC::kTitle, [](kit::ViewController* c) { return dynamic_cast<TamvoPostVC*>(c); }},
        {TamvoFriendListVC::kTitle,
         [](kit::ViewController* c) { return dynamic_cast<TamvoFriendListVC*>(c); }}};
    // The user centre in the left pane, beside the lists.
    ASSERT_TRUE(host().tap(pane().menuButton()));
    settleRoad();
    ASSERT_TRUE(tab().leftVC()->showsUserCentre());
    ASSERT_TRUE(tapText("热贴"));
    settleRoad();
    for (const auto& entry : entries) {
        // Held by a thread of the lists, then by one a user-centre list opened.
        for (bool fromMyPosts : {false, true}) {
            const std::string what =
                std::string(entry.row) + (fromMyPosts ? " under a thread of 我的帖子" : " under a thread");
            if (fromMyPosts) {
                ASSERT_TRUE(tapText(TamvoPostVC::kTitle)) << what;
                settleRoad();
                auto posts = findShown<TamvoPostVC>(root());
                ASSERT_TRUE(posts && !posts->postSource()->dataArr().empty()) << what;
                ASSERT_TRUE(tapText(posts->postSource()->dataArr().front().value("title", ""))) << what;
                settleRoad();
                ASSERT_TRUE(threadShown()) << what;
                userCentreStack().popToRootViewControllerAnimated(false);
                settleRoad();
            } else {
                ASSERT_NO_FATAL_FAILURE(openFirstThread()) << what;
            }
            ASSERT_TRUE(tapText(entry.row)) << what << ": the user centre's row takes the tap";
            settleRoad();
            expectListsOnShow(what);
            auto* shown = userCentreStack().topViewController().get();
            EXPECT_TRUE(entry.isItsScreen(shown)) << what << ": the row's list shows in the left pane";
            EXPECT_TRUE(shown && host::HeadlessHost::isVisible(*shown->view())) << what;
            EXPECT_TRUE(pane().menuButton().isSelected())
                << what << ": the menu button marks the user centre";
            EXPECT_TRUE(tab().leftVC()->showsUserCentre()) << what;
            EXPECT_TRUE(testing_support::everyControlTappable(shown ? shown->view().get() : nullptr)) << what;
            EXPECT_NO_FATAL_FAILURE(expectListTakesTaps(what));
            reset();
        }
    }
}

TEST_P(ForumPaneMenuRoadTest, TheComposersAndTheVoteCoverTheMenuUntilClosed) {
    // Each covering screen, opened by taps, and how a person closes it.
    struct Cover {
        const char* name;
        std::function<void()> open;
        std::function<bool()> shows;
        const char* close;
    };
    auto presentedComposer = [this] {
        for (auto shown = root()->presentedViewController(); shown; shown = shown->presentedViewController())
            if (dynamic_cast<TamvoPostComposer*>(shown.get())) return true;
        return false;
    };
    const std::vector<Cover> covers{
        {"the new-thread composer", [this] { ASSERT_TRUE(tapNewThreadButton()); }, presentedComposer, "取消"},
        {"the reply composer",
         [this] {
             ASSERT_NO_FATAL_FAILURE(holdWithHotThread());
             ASSERT_TRUE(tapText("回复"));
         },
         presentedComposer, "取消"},
        {"the vote",
         [this] {
             ASSERT_TRUE(host().tap(*boardRow("手机资讯")));
             settleRoad();
             ASSERT_TRUE(tapText("投票"));
             settleRoad();
             ASSERT_TRUE(tapText("我要投票"));
         },
         [this] { return home() && home()->maskWindow(); }, "取消"}};
    for (const auto& cover : covers) {
        ASSERT_NO_FATAL_FAILURE(cover.open()) << cover.name;
        settleRoad();
        ASSERT_TRUE(cover.shows()) << cover.name;
        for (const char* entry : {"手机资讯", "热门评测", "使用技巧", "玩家分享", "反馈"}) {
            auto* row = boardRow(entry);
            EXPECT_FALSE(row && host::HeadlessHost::isVisible(*row) && host().tap(*row))
                << entry << " under " << cover.name << ": the menu cannot be reached";
            settleRoad();
            EXPECT_TRUE(cover.shows()) << entry << " under " << cover.name;
        }
        ASSERT_TRUE(tapText(cover.close)) << cover.name;
        settleRoad();
        EXPECT_FALSE(cover.shows()) << cover.name;
        reset();
    }
}

TEST_P(ForumPaneMenuRoadTest, TheOtherPanesMenusTakeAwayWhatHoldsThemOrSayWhyNot) {
    // 产品: while a goods detail holds the goods-list pane a category row says why it shows nothing.
    ASSERT_TRUE(tapText("产品"));
    settleRoad();
    auto products = findShown<TamvoProductVC_iPad>(root());
    ASSERT_TRUE(products);
    auto& categories = *products->leftViewController();
    auto list = findShown<TamvoProductFliterVC>(root());
    ASSERT_TRUE(list && !list->list().productArray().empty());
    const int shownRow = categories.lastSelectedRow();
    ASSERT_TRUE(tapText(list->list().productArray()[0].value("name", "")));
    settleRoad();
    auto& goodsPane = *products->rightViewController();
    ASSERT_GT(goodsPane.viewControllers().size(), 1u) << "a goods detail holds the pane";
    const auto detail = goodsPane.topViewController();
    auto& table = *categories.productTableView();
    // The first rows, the recharge's among them: every row answers alike.
    for (int row = 0; row < std::min(5, table.numberOfRowsInSection(0)); ++row) {
        table.scrollToRowAtIndexPath(kit::IndexPath::forRow(row, 0), kit::TableViewScrollPosition::Middle,
                                     false);
        table.layoutIfNeeded();
        host().settle();
        auto cell = table.cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell && host().tap(*cell)) << "category " << row;
        settleRoad();
        ASSERT_TRUE(visibleAlert()) << "category " << row;
        EXPECT_EQ(visibleAlert()->message, TamvoCategoryVC_iPad::kBlockedMessage) << "category " << row;
        ASSERT_TRUE(pressAlertButton(0));
        EXPECT_EQ(goodsPane.topViewController(), detail) << "category " << row;
        const auto marked = table.indexPathForSelectedRow();
        EXPECT_TRUE(marked && marked->row == shownRow) << "category " << row << ": the mark stays";
    }

    // 更多: a screen pushed in the hub pane goes at a tap on a hub button or a row, whose pane shows.
    ASSERT_TRUE(tapText("更多"));
    settleRoad();
    auto more = findShown<TamvoMoreViewController_iPad>(root());
    ASSERT_TRUE(more);
    struct MoreEntry {
        std::string what;
        std::function<bool()> tap;
        int pane;
    };
    std::vector<MoreEntry> entries;
    for (int button = 0; button < TamvoMoreMenu::hubButtonCount; ++button)
        entries.push_back({TamvoMoreMenu::hubCaptions()[size_t(button)],
                           [this, more, button] { return host().tap(more->hubButton(button)); }, button});
    for (int row : {int(TamvoMoreMenu::settings), int(TamvoMoreMenu::terms), int(TamvoMoreMenu::about)})
        entries.push_back({TamvoMoreMenu::rowTitles()[size_t(row)],
                           [this, row] { return tapText(TamvoMoreMenu::rowTitles()[size_t(row)]); },
                           *TamvoMoreMenu::paneOfRow(row)});
    auto paneStackOf = [&](int pane) {
        return std::dynamic_pointer_cast<kit::NavigationController>(
            more->childViewControllers().at(size_t(pane)));
    };
    for (const auto& entry : entries) {
        ASSERT_TRUE(host().tap(more->hubButton(TamvoMoreMenu::hubButton))) << entry.what;
        settleRoad();
        ASSERT_TRUE(tapText(TamvoMyPhoneViewController::titles()[1])) << entry.what;
        settleRoad();
        auto hubStack = paneStackOf(TamvoMoreMenu::hubPane);
        ASSERT_TRUE(hubStack && hubStack->viewControllers().size() > 1)
            << entry.what << ": the orders hold the pane";
        const auto held = hubStack->topViewController();
        ASSERT_TRUE(entry.tap()) << entry.what;
        settleRoad();
        EXPECT_EQ(more->selectedIndex(), entry.pane) << entry.what;
        EXPECT_FALSE(host::HeadlessHost::isVisible(*held->view()))
            << entry.what << ": the held screen is gone";
        auto shown = paneStackOf(entry.pane);
        ASSERT_TRUE(shown) << entry.what;
        EXPECT_EQ(shown->viewControllers().size(), 1u) << entry.what << ": the pane at its first screen";
        EXPECT_TRUE(host::HeadlessHost::isVisible(*shown->topViewController()->view())) << entry.what;
        EXPECT_TRUE(everyControlTappable()) << entry.what;
        more->view()->window()->endEditing(true);
        settleRoad();
    }
}

INSTANTIATE_TEST_SUITE_P(Tablet, ForumPaneMenuRoadTest, ::testing::Values(kit::Idiom::Tablet),
                         ::testing_support::IdiomTestName());

}  // namespace

}  // namespace forum_pane_menu_road_test
