// The phone community tab against the scripted forum server, driven by taps:
// the home's lists and tabs, opening threads, the vote entry and overlay,
// pulls, the tips section and its chooser, login changes and new threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ForumScreenRegistry.h"
#include "ForumTaps.h"
#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "forum/ForumNoNetworkView.h"
#include "forum/ForumScreens.h"
#include "forum/KQPopView.h"
#include "forum/TamvoCustomSegmentView.h"
#include "forum/TamvoForumLists.h"
#include "forum/TamvoForumMainViewController_iPhone.h"
#include "forum/TamvoForumViewController_iPhone.h"
#include "forum/TamvoForum_iPhone.h"
#include "forum/TamvoPostContentViewController_Twins.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/EventDispatcher.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "services/TamvoLoginManager.h"
#include "support/ScreenTest.h"
#include "sys/Application.h"
#include "ui/TamvoComingSoonViewController.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"
#include "ui/UITableViewPull.h"

namespace forum_home_phone_test {

namespace {

using testing_support::FakeReply;
using testing_support::RecordedRequest;

// A page of `count` threads of board `mid`, titled "<mid>-<n>"; voted when asked.
std::string boardPage(const std::string& mid, int first, int count, bool voted = false) {
    nlohmann::json list = nlohmann::json::array();
    for (int n = first; n < first + count; ++n)
        list.push_back({{"sectionid", std::stoi(mid.empty() ? "0" : mid) * 1000 + n},
                        {"title", mid + "-" + std::to_string(n)},
                        {"username", "甲"},
                        {"createtime", "05-01"},
                        {"imgurl", "upload/p.jpg"},
                        {"forumid", std::stoi(mid.empty() ? "0" : mid)},
                        {"isHaveVote", voted && n == 1 ? 1 : 0},
                        {"votecount", n}});
    return nlohmann::json{{"ResultStatus", 200}, {"list", list}}.dump();
}

const char* kMenu = R"({"ResultStatus":200,"forums":[
    {"forumName":"拍照技巧","forumId":31,"oneType":[{"typeNmae":"人像","typeId":5,"twoType":[{"typeNmae":"夜景人像","typeId":51}]},
                                                 {"typeNmae":"风景","typeId":6}]},
    {"forumName":"系统","forumId":32,"oneType":[{"typeNmae":"刷机","typeId":7}]}]})";

class ForumHomePhoneTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        forum_test::registerForumAndNeighbourScreens();
        // Boards answer 20 threads on page 1 and 5 on page 2; board 6 has one voted thread.
        server().handle("GET", forumPath("categoryTopic.action"), [](const RecordedRequest& request) {
            const auto mid = request.queryValue("mid");
            const int page = std::stoi(request.queryValue("pageNo"));
            return FakeReply::json(boardPage(mid, page == 1 ? 1 : 21, page == 1 ? 20 : 5, mid == "6"));
        });
        replyForum("GET", "foucsImg.action",
                   R"({"ResultStatus":200,"list":[{"imgurl":"b.jpg","sectionid":"77","title":"横幅"}]})");
        replyForum("POST", "menu.action", kMenu);
        // The threads the home opens: no floors, no options, not collected.
        replyForum("GET", "topicInfo.action", R"({"ResultStatus":200,"list":[]})");
        replyForum("GET", "voteItemList.action", R"({"ResultStatus":200,"list":[]})");
        replyForum("GET", "isExistsColl.action", R"({"ResultStatus":200,"iscollect":false})");
    }

    void openTab() {
        tab = std::dynamic_pointer_cast<TamvoForumViewController_iPhone>(
            createScreen("TamvoForumViewController_iPhone", "社区"));
        ASSERT_TRUE(tab);
        show(tab, true);
        home = tab->home().get();
        waitIdle();
    }
    // Lets the requests under way answer and the screen settle.
    void waitIdle() {
        runUntil([] { return false; }, 0.3);
        settle();
        host().settle();
    }
    std::vector<RecordedRequest> pages() const { return forumRequests("GET", "categoryTopic.action"); }
    bool tapText(const std::string& text) { return forum_taps::tapText(host(), text); }
    kit::ViewController* topScreen() const { return navigation()->topViewController().get(); }

    std::shared_ptr<TamvoForumViewController_iPhone> tab;
    TamvoForumMainViewController_iPhone* home = nullptr;
};

TEST_P(ForumHomePhoneTest, OpensOnFocusWithBannerAndOpensThreadsOverTheTab) {
    openTab();
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(pages()[0].queryValue("mid"), "1");
    EXPECT_EQ(pages()[0].queryValue("cid"), "1");
    EXPECT_EQ(forumRequests("GET", "foucsImg.action").size(), 1u);
    EXPECT_TRUE(host().findByText("1-1"));
    EXPECT_TRUE(host().findByText("甲|05-01"));
    EXPECT_TRUE(home->forumTableView().tableHeaderView());
    EXPECT_TRUE(home->backImageView().isHidden());

    ASSERT_TRUE(tapText("1-2"));
    waitIdle();
    auto* thread = dynamic_cast<TamvoPostContentViewController_iPhone*>(topScreen());
    ASSERT_TRUE(thread) << "the thread view is pushed over the tab";
    EXPECT_EQ(thread->title(), "1-2");
    EXPECT_EQ(navigation()->viewControllers().size(), 2u);
}

TEST_P(ForumHomePhoneTest, TabsLoadOnceAndPicturesOpenTheirPost) {
    openTab();
    ASSERT_TRUE(tapText("图片"));
    waitIdle();
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_EQ(pages()[1].queryValue("mid"), "4");
    EXPECT_FALSE(home->forumTableView().tableHeaderView());
    EXPECT_EQ(home->forumTableView().numberOfRowsInSection(0), 10);
    // Right post of the first row.
    ASSERT_TRUE(tapText("4-2"));
    waitIdle();
    ASSERT_TRUE(topScreen());
    EXPECT_EQ(topScreen()->title(), "4-2");
    navigation()->popViewControllerAnimated(false);
    waitIdle();

    // Back to a loaded tab: no page, only the banners again; the same tab
    // again: nothing at all.
    ASSERT_TRUE(tapText("聚焦"));
    ASSERT_TRUE(tapText("聚焦"));
    waitIdle();
    EXPECT_EQ(pages().size(), 2u);
    EXPECT_EQ(forumRequests("GET", "foucsImg.action").size(), 2u);
    EXPECT_EQ(home->selectIndex(), 0);
    // 活动 shares the focus rows but never the banner.
    ASSERT_TRUE(tapText("活动"));
    waitIdle();
    EXPECT_EQ(pages().back().queryValue("mid"), "5");
    EXPECT_FALSE(home->forumTableView().tableHeaderView());
    EXPECT_EQ(forumRequests("GET", "foucsImg.action").size(), 2u);
}

TEST_P(ForumHomePhoneTest, PullUpPagesUntilTheEndAndPullDownStartsAgain) {
    openTab();
    ASSERT_TRUE(tapText("新帖"));
    waitIdle();
    auto& list = *home->forumArray()[2];
    home->tableViewNeedLoadNextPageData();
    host().advance(TamvoForumMainViewController_iPhone::kRefreshDelay);
    waitIdle();
    EXPECT_EQ(pages().back().queryValue("pageNo"), "2");
    EXPECT_EQ(list.dataArray().size(), 25u);
    EXPECT_FALSE(list.isContinue());
    // At the end a pull-up only ends the pull view.
    const auto sent = pages().size();
    home->tableViewNeedLoadNextPageData();
    host().advance(TamvoForumMainViewController_iPhone::kRefreshDelay);
    waitIdle();
    EXPECT_EQ(pages().size(), sent);
    EXPECT_FALSE(home->forumTableView().reloading());

    home->tableViewNeedLoadNewData();
    host().advance(TamvoForumMainViewController_iPhone::kRefreshDelay);
    waitIdle();
    EXPECT_EQ(pages().back().queryValue("pageNo"), "1");
    EXPECT_EQ(list.dataArray().size(), 20u);
    EXPECT_TRUE(list.isContinue());
}

TEST_P(ForumHomePhoneTest, VoteButtonsFollowTheLoginAndOpenTheOverlay) {
    openTab();
    ASSERT_TRUE(tapText("投票"));
    waitIdle();
    EXPECT_FALSE(host().findByText("我要投票"));
    ASSERT_TRUE(host().findByText("查看结果"));
    // Logged out the vote button opens the thread.
    ASSERT_TRUE(tapText("查看结果"));
    waitIdle();
    ASSERT_EQ(navigation()->viewControllers().size(), 2u);
    navigation()->popViewControllerAnimated(false);
    waitIdle();

    // A login reloads the shown list and forgets the hidden ones.
    logIn();
    base::NotificationCenter::defaultCenter().post("userLogin");
    waitIdle();
    EXPECT_TRUE(home->forumArray()[0]->dataArray().empty());
    EXPECT_EQ(pages().back().queryValue("mid"), "6");
    ASSERT_TRUE(host().findByText("我要投票"));
    EXPECT_TRUE(host().findByText("查看结果")) << "the voted thread keeps its result button";
    ASSERT_TRUE(tapText("我要投票"));
    waitIdle();
    host().advance(1);  // the options' spinner fades out
    ASSERT_TRUE(home->maskWindow());
    EXPECT_TRUE(home->maskWindow()->isKeyWindow());
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);

    const auto sent = pages().size();
    home->removeWindow();
    waitIdle();
    host().advance(1);  // the reload's progress display fades out
    EXPECT_FALSE(home->maskWindow());
    EXPECT_TRUE(window().isKeyWindow());
    EXPECT_EQ(pages().size(), sent + 1) << "closing the overlay reloads the list";
}

TEST_P(ForumHomePhoneTest, TipsWaitForTheMenuThenFilterByBoardAndType) {
    server().hold("POST", forumPath("menu.action"), FakeReply::json(kMenu));
    openTab();
    home->reloadMainView(2);
    waitIdle();
    EXPECT_EQ(home->middleLable().text(), TamvoForumMainViewController_iPhone::kTipsLabel);
    EXPECT_FALSE(home->middleLable().isHidden());
    EXPECT_EQ(pages().back().queryValue("cid"), "3");
    EXPECT_EQ(pages().back().queryValue("mid"), "0");

    server().release();
    ASSERT_TRUE(runUntil([&] { return !home->menuArray().is_null(); }));
    waitIdle();
    EXPECT_TRUE(home->middleLable().isHidden());
    ASSERT_TRUE(host().findByText("拍照技巧"));
    EXPECT_EQ(pages().back().queryValue("mid"), "31");
    // The highlight takes the selected board's whole title and arrow, which
    // are wider than its picture: the white title never shows on white.
    auto* bar = home->segmentedControl();
    ASSERT_TRUE(bar && bar->backImageView());
    const auto& board = *bar->buttonArray().front();
    EXPECT_GT(board.contentWidth(), 64);
    EXPECT_GE(bar->backImageView()->frame().size.width, board.contentWidth());
    EXPECT_EQ(bar->backImageView()->center(), board.center());

    // The selected board: its chooser opens with two lists, a sub-type filters.
    ASSERT_TRUE(tapText("拍照技巧"));
    waitIdle();
    ASSERT_TRUE(home->popView());
    EXPECT_FALSE(home->popView()->isOnlyView());
    ASSERT_TRUE(tapText("夜景人像"));
    waitIdle();
    EXPECT_FALSE(home->popView());
    EXPECT_EQ(pages().back().queryValue("typeId"), "51");
    EXPECT_EQ(pages().back().queryValue("mid"), "31");
    // Two more taps on the board: open, then close showing the whole board.
    ASSERT_TRUE(tapText("拍照技巧"));
    ASSERT_TRUE(tapText("拍照技巧"));
    waitIdle();
    EXPECT_FALSE(home->popView());
    EXPECT_EQ(pages().back().queryValue("typeId"), "-1");

    // Another board opens its one-list chooser; row 0 brings the tabs back.
    ASSERT_TRUE(tapText("系统"));
    waitIdle();
    ASSERT_TRUE(home->popView());
    EXPECT_TRUE(home->popView()->isOnlyView());
    host().advance(TamvoCustomSegmentView::kSlideDuration);
    EXPECT_EQ(bar->backImageView()->frame().size.width, 64) << "a short title keeps the picture's width";
    EXPECT_EQ(bar->backImageView()->center(), bar->buttonArray()[1]->center());
    home->reloadMainView(0);
    waitIdle();
    EXPECT_FALSE(home->popView());
    EXPECT_TRUE(host().findByText("聚焦"));
    EXPECT_EQ(home->selectIndex(), 0);
}

// A touch outside the chooser closes it and goes on to what it landed on;
// its own board's button still toggles it.
TEST_P(ForumHomePhoneTest, TheChooserClosesOnATouchOutsideIt) {
    openTab();
    home->reloadMainView(2);
    waitIdle();
    auto* bar = home->segmentedControl();
    ASSERT_TRUE(bar);
    const auto& photos = *bar->buttonArray().front();
    ASSERT_TRUE(tapText("拍照技巧"));
    waitIdle();
    ASSERT_TRUE(home->popView());

    // The home's title: no control of its own.
    auto* title = host().findByText(TamvoForumMainViewController_iPhone::kTitle);
    ASSERT_TRUE(title);
    const auto plainSpot = host::HeadlessHost::screenCenter(*title);
    ASSERT_FALSE(dynamic_cast<kit::Control*>(kit::EventDispatcher::hitTest(plainSpot)));
    ASSERT_TRUE(host().tapAt(plainSpot));
    waitIdle();
    EXPECT_FALSE(home->popView());
    EXPECT_FALSE(photos.isImageUp());
    // Closed so, the board opens it again rather than dropping its type.
    ASSERT_TRUE(tapText("拍照技巧"));
    waitIdle();
    EXPECT_TRUE(home->popView());

    // Another board takes the touch and opens its own; its button closes it.
    ASSERT_TRUE(tapText("系统"));
    waitIdle();
    ASSERT_TRUE(home->popView());
    EXPECT_TRUE(home->popView()->isOnlyView());
    ASSERT_TRUE(tapText("系统"));
    waitIdle();
    EXPECT_FALSE(home->popView());
}

TEST_P(ForumHomePhoneTest, TheTourStopsStepsOpenTheChooserOfABoardWithSubTypes) {
    openTab();
    const auto stops = TamvoTourStops::of(kit::Idiom::Phone);
    const auto stop = std::find_if(stops.begin(), stops.end(), [](const TamvoTourStop& known) {
        return known.className == "TamvoForumViewController_iPhone";
    });
    ASSERT_NE(stop, stops.end());
    for (const auto& step : stop->steps) {
        step(*tab);
        waitIdle();
    }
    EXPECT_EQ(home->selectIndex(), 7);
    ASSERT_TRUE(home->popView());
    EXPECT_FALSE(home->popView()->isOnlyView()) << "types on the left, sub-types on the right";
}

TEST_P(ForumHomePhoneTest, NewThreadsRefreshTheirBoardAndOddBoardsAreIgnored) {
    openTab();
    const auto sent = pages().size();
    auto post = [](int forumId) {
        base::NotificationCenter::defaultCenter().post("reloadData",
                                                       base::UserInfo{{"typeId", 9}, {"forumId", forumId}});
    };
    post(12);
    post(0);
    waitIdle();
    EXPECT_EQ(pages().size(), sent);
    // The new thread's board comes back empty: the shown rows keep the empty picture away.
    replyForum("GET", "categoryTopic.action", R"({"ResultStatus":200,"list":[]})");
    post(3);
    waitIdle();
    EXPECT_TRUE(home->backImageView().isHidden());
    ASSERT_EQ(pages().size(), sent + 1);
    EXPECT_EQ(pages().back().queryValue("mid"), "3");
    EXPECT_EQ(pages().back().queryValue("typeId"), "-1") << "the filter stays the list's own";
    EXPECT_EQ(forumRequests("GET", "foucsImg.action").size(), 1u) << "only the focus list has banners";
    EXPECT_EQ(home->selectIndex(), 0);
}

TEST_P(ForumHomePhoneTest, NewThreadButtonAsksForLoginFirst) {
    openTab();
    ASSERT_TRUE(host().tap(*host().find<kit::Button>([](kit::Button& button) {
        return button.frame().origin.x == 280 && button.frame().size.width == 40;
    })));
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "您还没有登录，请登录");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"确定", "取消"}));
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_EQ(postCount("pushToLogin"), 1);
}

// A first page that could not load ends the spinners and says so with
// 重新加载: the empty picture stands only for a list the server said holds
// nothing.
TEST_P(ForumHomePhoneTest, AFailedFirstPageEndsTheSpinnersAndOffersToReload) {
    struct Case {
        const char* name;
        std::function<void()> fail;
    };
    const std::vector<Case> cases{
        {"the connection closed without an answer",
         [&] { server().dropConnection("GET", forumPath("categoryTopic.action")); }},
        {"an error page",
         [&] {
             server().reply("GET", forumPath("categoryTopic.action"),
                            FakeReply::text("<html>Internal Server Error</html>", 500));
         }},
        {"refused in the server's words", [&] { replyForumStatus("GET", "categoryTopic.action", 999); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fail();
        openTab();
        host().advance(3);  // a message goes by
        while (visibleAlert()) ASSERT_TRUE(pressAlertButton(0));
        EXPECT_TRUE(home->forumArray()[0]->dataArray().empty());
        EXPECT_TRUE(home->backImageView().isHidden()) << "reads as a list that holds nothing";
        EXPECT_TRUE(host::HeadlessHost::isVisible(home->noNetworkView().reloadButton()));
        EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
        EXPECT_FALSE(home->forumTableView().reloading());
    }
}

// A list out of sight whose answer comes late (an empty board) leaves the
// shown list as it stands: 图片, which could not load, keeps its 重新加载
// and never shows the other board's empty picture; once the server
// answers, its 重新加载 brings its rows.
TEST_P(ForumHomePhoneTest, AnotherListsLateAnswerLeavesTheShownListsReloadInPlace) {
    openTab();
    server().hold("GET", forumPath("categoryTopic.action"),
                  FakeReply::json(R"({"ResultStatus":200,"list":[]})"));
    ASSERT_TRUE(tapText("热贴"));
    host().settle();
    server().dropConnection("GET", forumPath("categoryTopic.action"));
    ASSERT_TRUE(tapText("图片"));
    waitIdle();
    host().advance(3);  // a message goes by
    ASSERT_EQ(home->selectIndex(), 3);
    ASSERT_TRUE(host::HeadlessHost::isVisible(home->noNetworkView().reloadButton()));
    // 热贴's empty board comes now.
    server().release();
    ASSERT_TRUE(runUntil([&] { return !home->forumArray()[1]->isLoading(); }));
    waitIdle();
    EXPECT_TRUE(home->backImageView().isHidden()) << "图片 reads as a board without threads";
    EXPECT_TRUE(host::HeadlessHost::isVisible(home->noNetworkView().reloadButton()))
        << "图片's 重新加载 went with another list's answer";
    server().handle("GET", forumPath("categoryTopic.action"), [](const RecordedRequest& request) {
        return FakeReply::json(boardPage(request.queryValue("mid"), 1, 20));
    });
    ASSERT_TRUE(host().tap(home->noNetworkView().reloadButton()));
    host().advance(1);  // the pull view's delay before it asks
    waitIdle();
    EXPECT_FALSE(home->forumArray()[3]->dataArray().empty()) << "重新加载 brought no rows";
    EXPECT_TRUE(home->noNetworkView().isHidden());
    EXPECT_TRUE(home->backImageView().isHidden());
}

TEST_P(ForumHomePhoneTest, AnUnreachableServerShowsTheNoNetworkPicture) {
    // Nothing listens on the discard port of this machine.
    base::Settings::shared().setFlags({{base::setting::kShopHost, std::string("http://127.0.0.1:9")}});
    openTab();
    ASSERT_TRUE(runUntil([&] { return !home->noNetworkView().isHidden(); }));
    waitIdle();
    host().advance(1);
    EXPECT_TRUE(home->backImageView().isHidden()) << "the empty picture gives way";
    EXPECT_TRUE(host::HeadlessHost::isVisible(home->noNetworkView().reloadButton()));
    EXPECT_TRUE(keepScreenshot("forum-no-network-" + idiomName() + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Phone, ForumHomePhoneTest, ::testing::Values(kit::Idiom::Phone),
                         ::testing_support::IdiomTestName());

}  // namespace

}  // namespace forum_home_phone_test
