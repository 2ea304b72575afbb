// The tablet community tab against the scripted forum server, driven by
// taps: two panes, the lists folded two or three a row, threads inside the
// forum pane, the menu button switching the left pane, the board menu's
// notifications, the slots other panes open, the chooser and the vote overlay.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ForumScreenRegistry.h"
#include "ForumTaps.h"
#include "base/NotificationCenter.h"
#include "forum/ForumScreens.h"
#include "forum/KQPopView.h"
#include "forum/TamvoCustomSegmentView.h"
#include "forum/TamvoForumLeftVC_iPad.h"
#include "forum/TamvoForumRightVC_iPad.h"
#include "forum/TamvoForumViewController_iPad.h"
#include "forum/TamvoForum_iPhone.h"
#include "forum/TamvoPadLists.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/EventDispatcher.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "support/ScreenTest.h"
#include "sys/Application.h"
#include "ui/TamvoComingSoonViewController.h"
#include "ui/TamvoScreens.h"
#include "ui/UITableViewPull.h"

namespace forum_home_tablet_test {

namespace {

using testing_support::FakeReply;
using testing_support::RecordedRequest;

// A page of `count` threads of board `mid` titled "<mid>-<n>"; board 6's first is voted.
std::string padBoardPage(const std::string& mid, int count) {
    nlohmann::json list = nlohmann::json::array();
    const int board = std::stoi(mid.empty() ? "0" : mid);
    for (int n = 1; n <= count; ++n)
        list.push_back({{"sectionid", board * 1000 + n},
                        {"title", mid + "-" + std::to_string(n)},
                        {"username", "乙"},
                        {"createtime", "05-02"},
                        {"imgurl", "upload/q.jpg"},
                        {"forumid", board},
                        {"isHaveVote", board == 6 && n == 1 ? 1 : 0},
                        {"votecount", n}});
    return nlohmann::json{{"ResultStatus", 200}, {"list", list}}.dump();
}

const char* kPadMenu = R"({"ResultStatus":200,"forums":[
    {"forumName":"拍照技巧","forumId":31,"oneType":[{"typeNmae":"人像","typeId":5}]},
    {"forumName":"系统","forumId":32,"oneType":[{"typeNmae":"刷机","typeId":7}]},
    {"forumName":"游戏","forumId":33,"oneType":[{"typeNmae":"攻略","typeId":8}]}]})";

class ForumHomeTabletTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        forum_test::registerForumAndNeighbourScreens();
        // Seven threads a board: 3 rows of pictures, 4 rows of two.
        server().handle("GET", forumPath("categoryTopic.action"), [](const RecordedRequest& request) {
            return FakeReply::json(padBoardPage(request.queryValue("mid"), 7));
        });
        replyForum("GET", "foucsImg.action",
                   R"({"ResultStatus":200,"list":[{"imgurl":"b.jpg","sectionid":"77","title":"横幅"}]})");
        replyForum("POST", "menu.action", kPadMenu);
        // The threads the home opens: no floors, no options, not collected.
        replyForum("GET", "topicInfo.action", R"({"ResultStatus":200,"list":[]})");
        replyForum("GET", "voteItemList.action", R"({"ResultStatus":200,"list":[]})");
        replyForum("GET", "isExistsColl.action", R"({"ResultStatus":200,"iscollect":false})");
        tab = std::dynamic_pointer_cast<TamvoForumViewController_iPad>(
            createScreen("TamvoForumViewController_iPad", "社区"));
        ASSERT_TRUE(tab);
        show(tab, true);
        waitIdle();
        pane = tab->forumPane();
        ASSERT_TRUE(pane);
    }
    void waitIdle() {
        runUntil([] { return false; }, 0.3);
        settle();
        host().advance(1);
        host().settle();
    }
    std::vector<RecordedRequest> pages() const { return forumRequests("GET", "categoryTopic.action"); }
    bool tapText(const std::string& text) { return forum_taps::tapText(host(), text); }
    kit::NavigationController& paneStack() const { return *tab->rightVC(); }
    kit::ViewController* paneTop() const { return paneStack().topViewController().get(); }

    std::shared_ptr<TamvoForumViewController_iPad> tab;
    TamvoForumRightVC_iPad* pane = nullptr;
};

TEST_P(ForumHomeTabletTest, ListsFoldIntoThePaneAndThreadsOpenInsideIt) {
    EXPECT_EQ(pages().size(), 1u);
    EXPECT_EQ(pane->forumTableView().frame(), (gfx::Rect{0, 88, 762, 610}));
    EXPECT_EQ(tab->rightVC()->view()->frame().origin.x, 262);
    EXPECT_TRUE(pane->forumTableView().tableHeaderView()) << "the banner heads the focus list";
    EXPECT_EQ(pane->forumTableView().numberOfRowsInSection(0), 4) << "seven posts, two a row";

    // The right post of the first row opens inside the pane; the left pane stays.
    ASSERT_TRUE(tapText("1-2"));
    waitIdle();
    ASSERT_EQ(paneStack().viewControllers().size(), 2u);
    EXPECT_EQ(paneTop()->title(), "1-2");
    EXPECT_TRUE(host::HeadlessHost::isVisible(*tab->leftVC()->view()));
    paneStack().popViewControllerAnimated(false);
    waitIdle();

    // Pictures three a row: the third of row 0 opens post 3; the last row holds one.
    ASSERT_TRUE(tapText("图片"));
    waitIdle();
    EXPECT_EQ(pages().back().queryValue("mid"), "4");
    EXPECT_FALSE(pane->forumTableView().tableHeaderView());
    EXPECT_EQ(pane->forumTableView().numberOfRowsInSection(0), 3);
    ASSERT_TRUE(tapText("4-3"));
    waitIdle();
    ASSERT_EQ(paneStack().viewControllers().size(), 2u);
    EXPECT_EQ(paneTop()->title(), "4-3");
}

TEST_P(ForumHomeTabletTest, TheMenuButtonSwitchesTheLeftPaneAndTheMenuSwitchesSections) {
    auto& left = *tab->leftVC();
    ASSERT_TRUE(host().tap(pane->menuButton()));
    host().advance(1);
    EXPECT_TRUE(left.showsUserCentre());
    EXPECT_TRUE(pane->menuButton().isSelected());
    EXPECT_FALSE(host().findByText("热门评测")) << "the user centre stands in the menu's place";
    ASSERT_TRUE(host().tap(pane->menuButton()));
    host().advance(1);
    EXPECT_FALSE(left.showsUserCentre());

    ASSERT_TRUE(tapText("热门评测"));
    waitIdle();
    EXPECT_EQ(pane->selectIndex(), 6);
    EXPECT_EQ(pane->middleLable().text(), "热门评测.Hot");
    EXPECT_EQ(pages().back().queryValue("cid"), "2");

    ASSERT_TRUE(tapText("客服"));
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "致电4001 2345 67?");
    ASSERT_TRUE(pressAlertButton(1));
    ASSERT_FALSE(sys::Application::shared().recordedURLs().empty());
    EXPECT_EQ(sys::Application::shared().recordedURLs().back(), "tel:4001234567");
    ASSERT_TRUE(visibleAlert()) << "the number to call from another phone";
    ASSERT_TRUE(pressAlertButton(0));

    ASSERT_TRUE(tapText("反馈"));
    alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "请登录");
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_EQ(postCount("pushToLogin"), 1);
    EXPECT_FALSE(pane->feeBackCtr());
}

TEST_P(ForumHomeTabletTest, OtherPanesOpenOneThreadOneComposerAndOneFeedbackForm) {
    auto& center = base::NotificationCenter::defaultCenter();
    const base::UserInfo row{{"sectionid", nlohmann::json("6012")},
                             {"title", nlohmann::json("收藏的投票")},
                             {"forumid", nlohmann::json(6)}};
    center.post("OpenPostContent", {}, row);
    center.post("OpenPostContent", {}, row);
    waitIdle();
    ASSERT_EQ(paneStack().viewControllers().size(), 2u) << "the same thread opens once";
    EXPECT_EQ(paneTop()->title(), "收藏的投票");
    // Gone by another way than its back button, it frees the slot all the same.
    paneStack().popViewControllerAnimated(false);
    waitIdle();
    EXPECT_FALSE(pane->postContentCtr());
    center.post("OpenPostContent", {}, row);
    waitIdle();
    EXPECT_EQ(paneStack().viewControllers().size(), 2u);
    paneStack().popViewControllerAnimated(false);
    waitIdle();

    center.post("addSubMessage", {}, base::UserInfo{{"frienduserid", nlohmann::json(8)}});
    center.post("addSubMessage", {}, base::UserInfo{{"frienduserid", nlohmann::json(9)}});
    waitIdle();
    EXPECT_EQ(paneStack().viewControllers().size(), 2u);
    ASSERT_TRUE(pane->sendMsgCtr());
    paneStack().popViewControllerAnimated(false);
    center.post("removeSubMessage");
    waitIdle();

    center.post("pushFeeBook");
    center.post("pushFeeBook");
    waitIdle();
    ASSERT_TRUE(pane->feeBackCtr());
    auto form = pane->feeBackCtr()->view();
    EXPECT_EQ(form->frame(), (gfx::Rect{0, 0, 762, 698}));
    EXPECT_EQ(form->superview(), pane->view().get());
    center.post("removeFeeView");
    EXPECT_FALSE(pane->feeBackCtr()) << "the slot empties as the slide starts";
    waitIdle();
    EXPECT_FALSE(form->superview());
}

TEST_P(ForumHomeTabletTest, TheLastBoardsChooserEndsAtThePanesRightEdge) {
    base::NotificationCenter::defaultCenter().post("switchPlate", 2);
    waitIdle();
    ASSERT_TRUE(pane->segmentedControl());
    EXPECT_EQ(pages().back().queryValue("mid"), "31");
    ASSERT_TRUE(tapText("游戏"));
    waitIdle();
    ASSERT_TRUE(pane->popView());
    EXPECT_EQ(pane->popView()->frame(), (gfx::Rect{0, 88, 762, pane->view()->bounds().size.height - 88}));
    EXPECT_EQ(pane->popView()->mainView().frame().maxX(), 762);
    ASSERT_TRUE(tapText("拍照技巧"));
    waitIdle();
    ASSERT_TRUE(pane->popView());
    EXPECT_EQ(pane->popView()->mainView().frame().origin.x, 0) << "the first board's panel stays left";
}

// A touch outside the chooser closes it and goes on to what it landed on;
// its own board's button still toggles it.
TEST_P(ForumHomeTabletTest, TheChooserClosesOnATouchOutsideIt) {
    base::NotificationCenter::defaultCenter().post("switchPlate", 2);
    waitIdle();
    auto* bar = pane->segmentedControl();
    ASSERT_TRUE(bar);
    const auto& photos = *bar->buttonArray().front();
    ASSERT_TRUE(tapText("拍照技巧"));
    waitIdle();
    ASSERT_TRUE(pane->popView());

    // The middle of the pane's top bar, above the strip: no control of its own.
    const auto& root = *pane->view();
    const auto plainSpot = host::HeadlessHost::screenPoint(
        root, {root.bounds().size.width / 2, TamvoForumRightVC_iPad::kTopBarHeight / 2});
    ASSERT_FALSE(dynamic_cast<kit::Control*>(kit::EventDispatcher::hitTest(plainSpot)));
    ASSERT_TRUE(host().tapAt(plainSpot));
    waitIdle();
    EXPECT_FALSE(pane->popView());
    EXPECT_FALSE(photos.isImageUp());
    // Closed so, the board opens it again rather than dropping its type.
    ASSERT_TRUE(tapText("拍照技巧"));
    waitIdle();
    EXPECT_TRUE(pane->popView());

    // Another board takes the touch and opens its own; its button closes it.
    ASSERT_TRUE(tapText("游戏"));
    waitIdle();
    ASSERT_TRUE(pane->popView());
    EXPECT_EQ(pane->popView()->mainView().frame().maxX(), 762);
    ASSERT_TRUE(tapText("游戏"));
    waitIdle();
    EXPECT_FALSE(pane->popView());
}

TEST_P(ForumHomeTabletTest, VoteButtonsOpenTheOverlayAtItsPanel) {
    logIn();
    base::NotificationCenter::defaultCenter().post("userLogin");
    ASSERT_TRUE(tapText("投票"));
    waitIdle();
    ASSERT_TRUE(host().findByText("我要投票"));
    EXPECT_TRUE(host().findByText("查看结果"));
    ASSERT_TRUE(tapText("我要投票"));
    waitIdle();
    ASSERT_TRUE(pane->maskWindow());
    EXPECT_TRUE(pane->maskWindow()->isKeyWindow());
    EXPECT_EQ(pane->maskWindow()->frame(), kit::Screen::main().bounds());
    ASSERT_FALSE(pane->maskWindow()->subviews().empty());
    // The panel keeps to the pane's list, where the person tapped.
    auto onScreen = [](const kit::View& view) {
        const auto b = view.bounds();
        const auto origin = host::HeadlessHost::screenPoint(view, b.origin);
        return gfx::Rect{origin.x, origin.y, b.size.width, b.size.height};
    };
    const auto panel = onScreen(*pane->maskWindow()->subviews().front());
    const auto list = onScreen(pane->forumTableView());
    EXPECT_EQ(panel.size, TamvoForumRightVC_iPad::kVotePanel.size);
    EXPECT_TRUE(list.contains(panel)) << "a panel outside the pane's list";
    const auto sent = pages().size();
    pane->removeWindow();
    waitIdle();
    EXPECT_FALSE(pane->maskWindow());
    EXPECT_TRUE(window().isKeyWindow());
    EXPECT_EQ(pages().size(), sent + 1);
}

// The pane asks for the menu each time the tips are chosen; a menu with
// fewer boards that comes once a chooser is open rebuilds the bar and closes
// the chooser of a board that is gone.
TEST_P(ForumHomeTabletTest, AMenuWithFewerBoardsRebuildsTheBarAndClosesTheChooser) {
    server().hold(
        "POST", forumPath("menu.action"),
        testing_support::FakeReply::json(
            R"({"ResultStatus":200,"forums":[{"forumName":"拍照技巧","forumId":31,"oneType":[{"typeNmae":"人像","typeId":5}]}]})"));
    const auto asked = server().requests("POST", forumPath("menu.action")).size();
    base::NotificationCenter::defaultCenter().post("switchPlate", 2);
    ASSERT_TRUE(runUntil([&] { return server().requests("POST", forumPath("menu.action")).size() > asked; }));
    host().advance(0.5);
    ASSERT_TRUE(tapText("游戏")) << "the bar of the menu it had";
    host().advance(0.5);
    ASSERT_TRUE(pane->popView());
    server().release();
    ASSERT_TRUE(runUntil([&] { return pane->menuArray().size() == 1; }));
    waitIdle();
    ASSERT_TRUE(pane->segmentedControl());
    EXPECT_EQ(pane->segmentedControl()->buttonArray().size(), 1u);
    EXPECT_FALSE(host().findByText("游戏"));
    EXPECT_FALSE(pane->popView());
    ASSERT_TRUE(tapText("拍照技巧"));
    waitIdle();
    ASSERT_TRUE(pane->popView()) << "the remaining board opens its own chooser";
    EXPECT_TRUE(host().findByText("人像"));
}

// A tap on a chooser row past the last type (the list changed under the
// finger) filters nothing and keeps the chooser.
TEST_P(ForumHomeTabletTest, AChooserTapPastTheLastTypeFiltersNothing) {
    base::NotificationCenter::defaultCenter().post("switchPlate", 2);
    waitIdle();
    ASSERT_TRUE(tapText("系统"));
    waitIdle();
    ASSERT_TRUE(pane->popView());
    auto* types = pane->popView()->secondTableView();
    ASSERT_TRUE(types);
    ASSERT_EQ(types->numberOfRowsInSection(0), 1);
    const auto sent = pages().size();
    for (int row : {1, 5}) types->delegate()->didSelectRowAtIndexPath(*types, kit::IndexPath::forRow(row, 0));
    waitIdle();
    EXPECT_EQ(pages().size(), sent);
    EXPECT_TRUE(pane->popView());
}

// A board bar built from no titles has no button to highlight or select.
TEST_P(ForumHomeTabletTest, ABoardBarWithoutTitlesHasNothingToHighlight) {
    auto bar = std::make_shared<TamvoCustomSegmentView>();
    bar->setIsMore(true);
    bar->initBackImage(TamvoForumHome::kHighlightPicture, {0, 0, 64, 22});
    bar->initWithSectionTitles({}, {0, 0, 700, 30});
    EXPECT_TRUE(bar->buttonArray().empty());
    ASSERT_TRUE(bar->backImageView());
    EXPECT_TRUE(bar->backImageView()->isHidden());
    bar->closeArrow();
    kit::Button stray;
    bar->buttonClick(stray);
    EXPECT_EQ(bar->selectIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tablet, ForumHomeTabletTest, ::testing::Values(kit::Idiom::Tablet),
                         ::testing_support::IdiomTestName());

}  // namespace

}  // namespace forum_home_tablet_test
