// The thread view against the scripted forum server, both idioms, driven by
// taps: floors paged by pull-ups, the only-author toggle, an answer a
// restart overtook, floor 0 of a vote thread, the login prompt of every
// action, reply and quote handed to the composer, the user pop-up, the
// collect star and back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ForumScreenRegistry.h"
#include "ForumTaps.h"
#include "RecordingForumScreens.h"
#include "forum/ForumScreens.h"
#include "forum/TamvoPostContentViewController_Twins.h"
#include "forum/TamvoVoteView.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "net/HttpClient.h"
#include "services/TamvoPostItem.h"
#include "support/ScreenTest.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoScreens.h"
#include "ui/UITableViewPull.h"

namespace thread_screen_test {

namespace {

using forum_recording::RecordingMessageComposer;
using forum_recording::RecordingReplyComposer;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

// Id of the thread's starter. Floors 0, 5, …, 40 carry it, so of the 45 scripted floors nine are
// the starter's, the count the only-author toggle expects.
constexpr int kStarter = 700;

// Floor n of the scripted thread: the starter writes every fifth, floor 1 has a picture.
nlohmann::json scriptedFloor(int n) {
    // Floors other than every fifth get user 800 + n, so floor 2 is user 802 and floor 3 is user
    // 803, the ids the pop-up test checks in its requests.
    const int user = n % 5 == 0 ? kStarter : 800 + n;
    // Floor 3 has an empty username, the poster without a name. The day is n % 9 + 1, so it stays
    // one digit: n = 8 gives "05-09" and n = 9 wraps to "05-01".
    return {{"content", "<p>第" + std::to_string(n) + "层</p>"},
            {"isFirst", n == 0},
            {"userid", user},
            {"username", n == 3 ? "" : "用户" + std::to_string(user)},
            {"headimg", "avatars/" + std::to_string(user) + ".png"},
            {"imgurl", n == 1 ? "upload/f.jpg" : ""},
            {"createtime", "05-0" + std::to_string(n % 9 + 1)},
            {"postType", 2}};
}

// Each test runs once per idiom through TAMVO_BOTH_IDIOMS, so expectations branch on idiom()
// wherever phone and tablet differ.
class ThreadScreenTest : public testing_support::ScreenTest {
  protected:
    // The registry is cleared before registering so that only this suite's screens and the
    // recording composers resolve. The floor list is computed per request from its query. The vote
    // list and the collect state get harmless defaults, which tests replace with replyForum before
    // openThread.
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        forum_test::registerForumAndNeighbourScreens();
        RecordingReplyComposer::install();
        RecordingMessageComposer::install();
        server().handle("GET", forumPath("topicInfo.action"), [this](const RecordedRequest& request) {
            return FakeReply::json(floorPage(request));
        });
        replyForum("GET", "voteItemList.action", R"({"ResultStatus":200,"list":[]})");
        replyForum("GET", "isExistsColl.action", R"({"ResultStatus":200,"iscollect":false})");
    }

    // Pages are 1-based. Floors are counted only after the starter filter, because the continue
    // comes before matched++. With size 20 and 45 floors, page 3 gets matches 40..44, a short page
    // of five.
    std::string floorPage(const RecordedRequest& request) const {
        const int page = std::stoi(request.queryValue("pageNo"));
        const int size = std::stoi(request.queryValue("pageSize"));
        // Any non-empty userid switches to the starter's floors, whatever its value. All nine then
        // fit on page 1.
        const bool starter = !request.queryValue("userid").empty();
        nlohmann::json list = nlohmann::json::array();
        int matched = 0;
        for (int n = 0; n < floorTotal; ++n) {
            if (starter && n % 5 != 0) continue;
            if (matched++ / size == page - 1) list.push_back(scriptedFloor(n));
        }
        return nlohmann::json{{"ResultStatus", 200}, {"list", list}}.dump();
    }

    // The thread as a home opens it, pushed over a first screen.
    void openThread(bool isVote = false) {
        // The class name is chosen by idiom and resolved through the registry that SetUp filled. A
        // name that does not resolve to this controller type fails at the ASSERT below.
        auto screen = createScreen(idiom() == kit::Idiom::Phone ? "TamvoPostContentViewController_iPhone"
                                                                : "TamvoPostContentViewController_iPad",
                                   "");
        thread = std::dynamic_pointer_cast<TamvoPostContentViewController>(screen);
        ASSERT_TRUE(thread);
        thread->setPostId(4242);
        thread->setPostTitle("四十五层的帖");
        thread->setForumId(2);
        thread->setIsVote(isVote);
        thread->setSectionString("热帖");
        // A plain first screen goes under the thread, so the stack is two deep and back can pop to
        // one.
        show(std::make_shared<kit::ViewController>(), true);
        navigation()->pushViewController(thread, false);
        waitIdle();
    }
    // Lets what is under way answer (however loaded the machine) and the screen settle.
    void waitIdle() {
        // Three rounds because an answer can start further requests, such as the vote list or the
        // collect state, that need their own round to finish.
        for (int round = 0; round < 3; ++round) {
            settle();
            // Held requests stay under way: two seconds at most.
            runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, 2.0);
            // The predicate is never true, so this only spends 0.05 s letting queued callbacks
            // run.
            runUntil([] { return false; }, 0.05);
            settle();
        }
        host().advance(1);
        host().settle();
    }
    void pull(bool up) {
        if (up)
            thread->tableViewNeedLoadNextPageData();
        else
            thread->tableViewNeedLoadNewData();
        // Advancing by the refresh delay first lets the deferred load start before waitIdle looks
        // for requests under way.
        host().advance(TamvoPostContentViewController::kRefreshDelay);
        waitIdle();
    }
    // Counts floors in the model, not table cells, so rows need not be on screen.
    std::size_t rows() const { return thread->model().floors().size(); }
    std::vector<RecordedRequest> floorRequests() const { return forumRequests("GET", "topicInfo.action"); }
    // The cell of floor `row`, scrolled into view.
    TamvoPostContentCell& cellOf(int row) {
        // The cell is scrolled to the top and laid out so that the table has a live cell for that
        // row before it is looked up.
        auto& table = thread->postTableView();
        table.scrollToRowAtIndexPath({0, row}, kit::TableViewScrollPosition::Top, false);
        table.layoutIfNeeded();
        host().settle();
        auto cell = std::dynamic_pointer_cast<TamvoPostContentCell>(table.cellForRowAtIndexPath({0, row}));
        EXPECT_TRUE(cell);
        return *cell;
    }
    bool tapText(const std::string& text) { return forum_taps::tapText(host(), text); }
    // The alert's buttons are ordered 确定 then 取消, so button index 0 confirms the login and index 1
    // cancels it.
    void expectLoginPrompt(const char* what) {
        auto alert = visibleAlert();
        ASSERT_TRUE(alert) << what;
        EXPECT_EQ(alert->message, "您还没有登录，请登录") << what;
        EXPECT_EQ(alert->tag, 401) << what;
        EXPECT_EQ(alert->buttons, (std::vector<std::string>{"确定", "取消"})) << what;
    }

    // 45 floors make pages of 20, 20 and 5. The short third page is what stops paging.
    int floorTotal = 45;
    std::shared_ptr<TamvoPostContentViewController> thread;
};

TEST_P(ThreadScreenTest, PullUpsPageTheFloorsAndOnlyAuthorPagesAgain) {
    openThread();
    // The first page holds 20 floors, matching the pageSize the request sent.
    ASSERT_EQ(rows(), 20u);
    ASSERT_EQ(floorRequests().size(), 1u);
    EXPECT_EQ(floorRequests()[0].queryValue("topicid"), "4242");
    EXPECT_EQ(floorRequests()[0].queryValue("pageSize"), "20");
    EXPECT_EQ(thread->sectionLable().text(), idiom() == kit::Idiom::Phone ? "热帖" : "[热帖]");
    EXPECT_EQ(thread->topTitle().text(), "四十五层的帖");
    // The first five rows are labelled 楼主, 沙发, 板凳, 地板, then "5楼". Only row 0 shows the only-author
    // button.
    for (auto [row, name] : {std::pair{0, "楼主"}, {1, "沙发"}, {2, "板凳"}, {3, "地板"}, {4, "5楼"}}) {
        auto& cell = cellOf(row);
        EXPECT_EQ(cell.originLable().text(), name);
        EXPECT_EQ(cell.onlyScan().isHidden(), row != 0);
        EXPECT_EQ(cell.postContent().text(), "第" + std::to_string(row) + "层");
    }
    EXPECT_FALSE(cellOf(1).contentImage().isHidden()) << "floor 1's picture";
    EXPECT_TRUE(cellOf(2).contentImage().isHidden());

    pull(true);
    EXPECT_EQ(rows(), 40u);
    EXPECT_EQ(floorRequests().back().queryValue("pageNo"), "2");
    pull(true);
    // 20 + 20 + 5 = 45 after the second pull-up.
    EXPECT_EQ(rows(), 45u);
    const auto sent = floorRequests().size();
    // A page shorter than pageSize ends paging, so this third pull-up sends no request and must
    // leave neither the table reloading nor the HUD up.
    pull(true);
    EXPECT_EQ(floorRequests().size(), sent) << "the last page was short";
    EXPECT_FALSE(thread->postTableView().reloading());
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);

    // Only the starter's floors: nine of them, in one page; back to all pages again.
    thread->postTableView().scrollToRowAtIndexPath({0, 0}, kit::TableViewScrollPosition::Top, false);
    host().settle();
    // The toggle sits on floor 0's cell, which the scroll above brought back into view.
    ASSERT_TRUE(tapText("只看楼主"));
    waitIdle();
    EXPECT_EQ(floorRequests().back().queryValue("userid"), std::to_string(kStarter));
    EXPECT_EQ(floorRequests().back().queryValue("pageNo"), "1");
    EXPECT_EQ(rows(), 9u);
    EXPECT_EQ(cellOf(0).onlyScan().titleLabel().text(), "查看全部");
    ASSERT_TRUE(tapText("查看全部"));
    waitIdle();
    EXPECT_TRUE(floorRequests().back().queryValue("userid").empty());
    EXPECT_EQ(rows(), 20u);
    // Leaving only-author mode restarts from page 1, and paging must work again after that
    // restart.
    pull(true);
    EXPECT_EQ(rows(), 40u) << "every restart opens paging again";
}

TEST_P(ThreadScreenTest, AnAnswerThatARestartOvertookIsDropped) {
    openThread();
    // Page 2 and then page 1 again are under way; both answer with the same twenty floors.
    nlohmann::json list = nlohmann::json::array();
    for (int n = 0; n < 20; ++n) list.push_back(scriptedFloor(100 + n));
    // Every thread request from here is held, and each answers with floors 100..119 once released.
    server().hold("GET", forumPath("topicInfo.action"),
                  FakeReply::json(nlohmann::json{{"ResultStatus", 200}, {"list", list}}.dump()));
    // A pull-up asks for page 2, then a pull-down asks for page 1. Three requests counts these two
    // plus the one that opened the thread.
    pull(true);
    pull(false);
    ASSERT_EQ(floorRequests().size(), 3u);
    // Both answers arrive. Only page 1's is kept, replacing the rows, so the count stays at 20
    // rather than 40.
    server().release();
    waitIdle();
    EXPECT_EQ(rows(), 20u) << "the page the pull-down overtook is not appended";
    EXPECT_EQ(cellOf(0).postContent().text(), "第100层");
    // Row 0 is labelled 楼主 although floor 100 has isFirst false.
    EXPECT_EQ(cellOf(0).originLable().text(), "楼主");
}

TEST_P(ThreadScreenTest, FloorZeroOfAVoteIsAsTallAsThePanelItCarries) {
    // Two-line options: the panel is taller than 25 a row plus 40.
    const std::string name(260, 'x');
    replyForum("GET", "voteItemList.action",
               nlohmann::json{{"ResultStatus", 200},
                              {"list",
                               {{{"count", 2}, {"item", name}, {"itemid", 1}},
                                {{"count", 1}, {"item", name}, {"itemid", 2}},
                                {{"count", 0}, {"item", name}, {"itemid", 3}}}}}
                   .dump());
    openThread(true);
    auto& cell = cellOf(0);
    auto* panel = cell.votePanel();
    ASSERT_TRUE(panel);
    EXPECT_GT(panel->frame().size.height, 25 * 3 + 40);
    const double height = thread->heightForRowAtIndexPath(thread->postTableView(), {0, 0});
    EXPECT_EQ(cell.contentView()->frame().size.height, height);
    EXPECT_LE(panel->frame().maxY(), cell.referenceBtn().frame().minY())
        << "the panel leaves the quote button free";
    EXPECT_LE(cell.referenceBtn().frame().maxY(), height);
    // 2 + 1 + 0 = 3 voters take part.
    EXPECT_TRUE(host().findByText("已经有3人参与"));
    // The first option has 2 of 3 votes, 66.67 %, shown as 66.
    EXPECT_TRUE(host().findByText("66％"));
    EXPECT_FALSE(cellOf(7).votePanel()) << "other floors carry none";
}

TEST_P(ThreadScreenTest, LoggedOutEveryActionAsksForALogin) {
    openThread();
    struct Step {
        const char* what;
        std::function<void()> tap;
    };
    const std::vector<Step> steps = {
        {"star", [&] { host().tap(thread->collectButton()); }},
        {"reply", [&] { ASSERT_TRUE(tapText("回复")); }},
        {"quote", [&] { host().tap(cellOf(2).referenceBtn()); }},
        {"friend",
         [&] {
             host().tap(cellOf(1).picButton());
             ASSERT_TRUE(tapText("加为好友"));
         }},
        {"message",
         [&] {
             host().tap(cellOf(1).picButton());
             ASSERT_TRUE(tapText("发私信"));
         }},
    };
    int confirmed = 0;
    for (const auto& step : steps) {
        step.tap();
        expectLoginPrompt(step.what);
        // Steps 1, 3 and 5 press 确定 (index 0). Steps 2 and 4 press 取消.
        const bool confirm = confirmed++ % 2 == 0;
        ASSERT_TRUE(pressAlertButton(confirm ? 0 : 1));
        // Only 确定 posts pushToLogin. After k steps that is (k + 1) / 2: 1, 1, 2, 2, 3.
        EXPECT_EQ(postCount("pushToLogin"), (confirmed + 1) / 2) << step.what;
    }
    EXPECT_TRUE(forumRequests("GET", "addColl.action").empty());
    EXPECT_TRUE(forumRequests("GET", "applyFrind.action").empty());
    EXPECT_EQ(navigation()->topViewController(), thread);

    // A login asks for the collected mark again.
    const auto asked = forumRequests("GET", "isExistsColl.action").size();
    // Logging in makes the thread ask for its collected state again, one more isExistsColl
    // request.
    base::NotificationCenter::defaultCenter().post("userLogin");
    waitIdle();
    EXPECT_EQ(forumRequests("GET", "isExistsColl.action").size(), asked + 1);
}

TEST_P(ThreadScreenTest, ReplyAndQuoteHandTheComposerTheirFloor) {
    // Logged in, 回复 opens the composer instead of the login prompt.
    logIn();
    openThread();
    ASSERT_TRUE(tapText("回复"));
    waitIdle();
    auto composer =
        idiom() == kit::Idiom::Phone
            ? std::dynamic_pointer_cast<RecordingReplyComposer>(navigation()->topViewController())
            : std::dynamic_pointer_cast<RecordingReplyComposer>(thread->presentedViewController());
    ASSERT_TRUE(composer) << "pushed on the phone, presented on the tablet";
    EXPECT_EQ(composer->postId, 4242);
    EXPECT_EQ(composer->postTitle, "四十五层的帖");
    // The board id 2 is the one openThread set.
    EXPECT_EQ(composer->forumId, 2) << "floor 0's board";
    // A plain reply carries no floor and no quote flag.
    EXPECT_FALSE(composer->postItem);
    EXPECT_FALSE(composer->isYinYong);
    if (idiom() == kit::Idiom::Phone)
        navigation()->popViewControllerAnimated(false);
    else
        thread->dismissViewControllerAnimated(false);
    waitIdle();

    // Quoting floor 6 hands the composer that floor's item. Its content reads without the <p>
    // markup.
    host().tap(cellOf(6).referenceBtn());
    waitIdle();
    composer = idiom() == kit::Idiom::Phone
                   ? std::dynamic_pointer_cast<RecordingReplyComposer>(navigation()->topViewController())
                   : std::dynamic_pointer_cast<RecordingReplyComposer>(thread->presentedViewController());
    ASSERT_TRUE(composer);
    ASSERT_TRUE(composer->postItem);
    EXPECT_EQ(composer->postItem->postContent(), "第6层");
    EXPECT_TRUE(composer->isYinYong);
}

TEST_P(ThreadScreenTest, ThePopUpSendsAFriendRequestOrOpensTheMessageComposer) {
    // The member's own id is kStarter, so floor 0 is their own floor.
    logIn("1001", kStarter);
    replyForum("GET", "applyFrind.action", R"({"ResultStatus":200})");
    openThread();
    // The member's own floor: no message to oneself.
    host().tap(cellOf(0).picButton());
    ASSERT_TRUE(thread->friendView().superview());
    ASSERT_TRUE(tapText("发私信"));
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "不能给自己发送消息");
    ASSERT_TRUE(pressAlertButton(0));

    // Another poster's floor: the pop-up sits beside the avatar; a scroll takes it away.
    auto& cell = cellOf(2);
    host().tap(cell.picButton());
    const auto beside = cell.picButton().convertRect(cell.picButton().bounds(), thread->view().get());
    // The pop-up's origin is the avatar's right edge and top, in the thread view's coordinates.
    EXPECT_EQ(thread->friendView().frame().origin.x, beside.maxX());
    EXPECT_EQ(thread->friendView().frame().origin.y, beside.minY());
    thread->scrollViewDidScroll(thread->postTableView());
    EXPECT_FALSE(thread->friendView().superview());

    host().tap(cellOf(2).picButton());
    ASSERT_TRUE(tapText("加为好友"));
    waitIdle();
    ASSERT_EQ(forumRequests("GET", "applyFrind.action").size(), 1u);
    // Floor 2's poster is 800 + 2.
    EXPECT_EQ(forumRequests("GET", "applyFrind.action")[0].queryValue("userid"), "802");
    alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "好友申请成功");
    ASSERT_TRUE(pressAlertButton(0));

    // A poster without a name: the composer gets the id alone.
    host().tap(cellOf(3).picButton());
    ASSERT_TRUE(tapText("发私信"));
    waitIdle();
    auto composer = std::dynamic_pointer_cast<RecordingMessageComposer>(navigation()->topViewController());
    // The message composer is pushed on both idioms, unlike the reply composer.
    ASSERT_TRUE(composer) << "pushed on both devices";
    ASSERT_TRUE(composer->userItem);
    // Floor 3 has no name, so only its id 803 is sent.
    EXPECT_EQ(*composer->userItem, (nlohmann::json{{"frienduserid", 803}}));
}

TEST_P(ThreadScreenTest, TheStarCollectsAndUncollectsOneRequestAtATime) {
    logIn();
    replyForum("GET", "addColl.action", R"({"ResultStatus":200})");
    // Uncollecting is held, so a second tap comes while the first request is still under way.
    server().hold("GET", forumPath("delColl.action"), FakeReply::json(R"({"ResultStatus":200})"));
    openThread();
    auto& star = thread->collectButton();
    // The star's tag is 0 when not collected and 1 when collected.
    EXPECT_EQ(star.tag(), 0);
    host().tap(star);
    waitIdle();
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "收藏成功");
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_EQ(star.tag(), 1);
    EXPECT_EQ(forumRequests("GET", "addColl.action")[0].queryValue("topicid"), "4242");

    host().tap(star);
    host().tap(star);
    waitIdle();
    // Two taps send a single delColl request.
    EXPECT_EQ(forumRequests("GET", "delColl.action").size(), 1u) << "the second tap waits for the answer";
    server().release();
    waitIdle();
    alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "取消收藏");
    EXPECT_EQ(star.tag(), 0);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

TEST_P(ThreadScreenTest, BackLeavesTheThreadAndTheTabletTellsThePaneFirst) {
    openThread();
    ASSERT_TRUE(tapText("返回"));
    waitIdle();
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    // Only the tablet posts closePostContent, once, and it does so on back.
    EXPECT_EQ(postCount("closePostContent"), idiom() == kit::Idiom::Tablet ? 1 : 0);
}

// Instantiates every test for both phone and tablet idioms.
TAMVO_BOTH_IDIOMS(ThreadScreenTest);

}  // namespace

}  // namespace thread_screen_test
