// The vote screen against the scripted forum server, both idioms: its
// options and count, ticking, the vote sent once however often 投票 is
// pressed, and how a vote taken, a vote refused and 取消 close the overlay.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ForumScreenRegistry.h"
#include "ForumTaps.h"
#include "forum/ForumScreens.h"
#include "forum/TamvoVoteViewController.h"
#include "kit/ClassRegistry.h"
#include "kit/Label.h"
#include "net/HttpClient.h"
#include "services/TamvoVoteItem.h"
#include "support/ScreenTest.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoScreens.h"

namespace vote_screen_test {

namespace {

using testing_support::FakeReply;

// Counts each removeWindow call the vote screen makes on its delegate, so a test can check how
// often the overlay asked to close; a fresh fixture starts it at 0.
class CountingPresenter : public VoteDelegate {
  public:
    void removeWindow() override { ++closed; }
    int closed = 0;
};

class VoteScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The shared class registry is cleared and then refilled with the forum and neighbouring
        // screens before openVote's createScreen call looks a screen up.
        kit::ClassRegistry::shared().clear();
        forum_test::registerForumAndNeighbourScreens();
        // One option's count arrives as the string "2". The first test expects 已有投票数：6, which is 4
        // + 2 + 0, so a count given as a string must still be added as a number.
        replyForum("GET", "voteItemList.action", R"({"ResultStatus":200,"list":[
            {"count":4,"item":"星河 X","itemid":31},{"count":"2","item":"星河 Y","itemid":32},
            {"count":0,"item":"都不选","itemid":33}]})");
    }
    void openVote() {
        // The phone or tablet class is chosen by the idiom the test runs under. The cast fails the
        // test if the made screen is not a TamvoVoteViewController.
        auto made = createScreen(
            idiom() == kit::Idiom::Phone ? "TamvoVoteViewController_iPhone" : "TamvoVoteViewController_iPad",
            "");
        screen = std::dynamic_pointer_cast<TamvoVoteViewController>(made);
        ASSERT_TRUE(screen);
        // Topic, title and delegate are set before show. The first test expects the option list
        // request to carry topicid 6006.
        screen->setTopicId(6006);
        screen->setPostTitle("你最想要哪一款");
        screen->setVoteDelegate(presenter);
        show(screen, false);
        waitIdle();
    }
    // Lets what is under way answer (however loaded the machine) and the screen settle.
    void waitIdle() {
        // Each of the three rounds waits up to two seconds for requests to drain, then runs the
        // loop a little longer so late replies are handled. A held request never drains, so with
        // one held the wait simply times out.
        for (int round = 0; round < 3; ++round) {
            settle();
            // Held requests stay under way: two seconds at most.
            runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, 2.0);
            // The predicate never holds, so this only runs the loop for 0.05 seconds.
            runUntil([] { return false; }, 0.05);
            settle();
        }
        host().advance(1);
        host().settle();
    }
    bool tapText(const std::string& text) { return forum_taps::tapText(host(), text); }

    std::shared_ptr<CountingPresenter> presenter = std::make_shared<CountingPresenter>();
    std::shared_ptr<TamvoVoteViewController> screen;
};

TEST_P(VoteScreenTest, ShowsTheOptionsAndTicksOneAtATime) {
    openVote();
    EXPECT_EQ(forumRequests("GET", "voteItemList.action").at(0).queryValue("topicid"), "6006");
    EXPECT_EQ(screen->titleLable().text(), "你最想要哪一款");
    EXPECT_EQ(screen->postNumLable().text(), "已有投票数：6");
    ASSERT_TRUE(host().findByText("1、星河 X"));
    ASSERT_TRUE(host().findByText("3、都不选"));

    // Nothing ticked: nothing is sent.
    ASSERT_TRUE(tapText("投票"));
    // With no option ticked, 投票 shows 请选择投票 and no vote.action request is sent.
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "请选择投票");
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_TRUE(forumRequests("GET", "vote.action").empty());

    // The tick follows the last tap: selectIndex goes to 1, then 0, and only the ticked row's cell
    // carries the kTickTag view.
    ASSERT_TRUE(tapText("2、星河 Y"));
    EXPECT_EQ(screen->selectIndex(), 1);
    ASSERT_TRUE(tapText("1、星河 X"));
    EXPECT_EQ(screen->selectIndex(), 0);
    EXPECT_TRUE(screen->questions()[0]->isSelect());
    EXPECT_FALSE(screen->questions()[1]->isSelect()) << "the tick moves";
    auto cell = screen->voteTable().cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->contentView()->viewWithTag(TamvoVoteViewController::kTickTag));
    EXPECT_FALSE(screen->voteTable().cellForRowAtIndexPath({0, 1})->contentView()->viewWithTag(
        TamvoVoteViewController::kTickTag));
}

TEST_P(VoteScreenTest, ASecondPressWhileTheVoteIsUnderWayIsIgnored) {
    // vote.action is held until release, so the second 投票 press comes while the first request is
    // under way. Exactly one request must go out, with itemid 33 for 都不选, and the overlay stays
    // open until the reply.
    server().hold("GET", forumPath("vote.action"), FakeReply::json(R"({"ResultStatus":200})"));
    openVote();
    ASSERT_TRUE(tapText("3、都不选"));
    ASSERT_TRUE(tapText("投票"));
    ASSERT_TRUE(tapText("投票"));
    waitIdle();
    const auto votes = forumRequests("GET", "vote.action");
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_EQ(votes[0].queryValue("topicid"), "6006");
    EXPECT_EQ(votes[0].queryValue("itemid"), "33");
    EXPECT_EQ(presenter->closed, 0);
    server().release();
    waitIdle();
    EXPECT_EQ(presenter->closed, 1) << "a vote taken closes the overlay";
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

TEST_P(VoteScreenTest, CancelledWhileTheVoteIsUnderWayTheSpinnerGoesWithTheOverlay) {
    server().hold("GET", forumPath("vote.action"), FakeReply::json(R"({"ResultStatus":200})"));
    openVote();
    ASSERT_TRUE(tapText("3、都不选"));
    ASSERT_TRUE(tapText("投票"));
    waitIdle();
    ASSERT_NE(hud().kind, ProgressHUD::Kind::hidden);
    ASSERT_TRUE(tapText("取消"));
    EXPECT_EQ(presenter->closed, 1);
    // Dropping the test's own reference leaves the overlay to the presenter; a second later the
    // spinner must be gone while the vote is still held.
    screen.reset();  // the presenter let go of the overlay
    host().advance(1);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden) << "no spinner over what shows next";
    server().release();
    waitIdle();
}

TEST_P(VoteScreenTest, ARefusedVoteKeepsThePhonesScreenAndClosesTheTablets) {
    // Status 1021 is the refusal. The tablet closes at once (closed is 1); the phone keeps its
    // screen and tick until 取消.
    replyForumStatus("GET", "vote.action", 1021);
    openVote();
    ASSERT_TRUE(tapText("1、星河 X"));
    ASSERT_TRUE(tapText("投票"));
    waitIdle();
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "你已经投过票了");
    EXPECT_EQ(presenter->closed, idiom() == kit::Idiom::Tablet ? 1 : 0);
    EXPECT_EQ(screen->selectIndex(), 0) << "the tick stays";
    ASSERT_TRUE(pressAlertButton(0));
    if (idiom() == kit::Idiom::Phone) {
        // The member may vote again or cancel.
        ASSERT_TRUE(tapText("取消"));
        EXPECT_EQ(presenter->closed, 1);
        EXPECT_FALSE(screen->view()->superview());
    }
}

// Runs each test above under both the phone and the tablet idiom.
TAMVO_BOTH_IDIOMS(VoteScreenTest);

}  // namespace

}  // namespace vote_screen_test
