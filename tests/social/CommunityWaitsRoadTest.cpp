// Waits of the community's lists that must not read as "nothing here", on
// the sample server and both devices, reached by taps while the server
// hangs: 我的回复 asked again over the rows it shows, the shop's 消息中心 on
// its way, and the user centre opened again after its counts could not
// come. Each shows its spinner over its own screen and nothing of an
// earlier answer or failure while it waits.

#include <gtest/gtest.h>

#include <memory>

#include "base/NotificationCenter.h"
#include "forum/CommunityRoadSteps.h"
#include "forum/ForumNotifications.h"
#include "forum/TamvoPostVC.h"
#include "kit/Button.h"
#include "member/TamvoCustomMoreButton.h"
#include "member/TamvoMoreMenu.h"
#include "member/TamvoMoreViewController.h"
#include "net/HttpClient.h"
#include "social/TamvoForumUserCentre.h"
#include "social/TamvoMessageViewController.h"
#include "support/TapOutcome.h"
#include "ui/TamvoLoadMoreFooter.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/UITableViewPull.h"

namespace community_waits_road_test {

namespace {

using forum_roads::findShown;

// A hung server's requests give up after this much real time.
constexpr double kTimeout = 1.5;

class CommunityWaitsRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    void SetUp() override {
        CommunityRoadTest::SetUp();
        shortenTimeouts(kTimeout);
    }
    // Until the hung server's requests gave up and what they show settled.
    void waitOutTheServer() {
        ASSERT_TRUE(runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }));
        host().advance(0.5);
    }
};

TEST_P(CommunityWaitsRoadTest, MyRepliesAskedAgainShowTheSpinnerOverTheRowsTheyKeep) {
    openCommunityAsDemoMember();
    openUserCentreEntry(TamvoPostVC::kTitle);
    auto posts = findShown<TamvoPostVC>(root());
    ASSERT_TRUE(posts);
    ASSERT_TRUE(host().tap(posts->myReplyBtn()));
    settleRoad();
    const auto rows = posts->replySource()->dataArr().size();
    ASSERT_GT(rows, 0u);

    hangServer();
    // A reply saved elsewhere asks the list again: no pull shows that wait.
    base::NotificationCenter::defaultCenter().post(forum_notifications::kReplyPosted);
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*posts->view())) << "asked again with nothing to show the wait";
    EXPECT_EQ(posts->replySource()->dataArr().size(), rows) << "the rows stay under the spinner";
    waitOutTheServer();
    EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner);
    startServer();
}

TEST_P(CommunityWaitsRoadTest, TheShopsMessageCentreShowsNoFooterWhileItsFirstPageIsOnItsWay) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(tapText("更多"));
    settleRoad();
    auto page = findShown<TamvoMoreViewController>(root());
    ASSERT_TRUE(page);
    hangServer();
    ASSERT_TRUE(host().tap(page->hubButton(TamvoMoreMenu::messagesButton)));
    host().advance(0.5);
    auto messages = findShown<TamvoMessageViewController>(root());
    ASSERT_TRUE(messages);
    EXPECT_TRUE(tap_outcome::waitsOver(*messages->view()));
    EXPECT_TRUE(messages->footer().view().isHidden()) << "上拉即可更新 over a list still on its way";
    waitOutTheServer();
    EXPECT_FALSE(messages->noNetworkView().isHidden());
    EXPECT_TRUE(messages->footer().view().isHidden());
    startServer();
}

TEST_P(CommunityWaitsRoadTest, TheUserCentreOpenedAgainWaitsWithoutItsEarlierNoNetworkView) {
    openCommunityAsDemoMember();
    hangServer();
    ASSERT_TRUE(userCentreToggle() && host().tap(*userCentreToggle()));
    host().advance(0.5);
    auto centre = findShown<TamvoForumUserCentre>(root());
    ASSERT_TRUE(centre);
    waitOutTheServer();
    ASSERT_TRUE(centre->noNetworkView()) << "the counts that could not come are said";

    // Out of sight and back: on the phone its own way back and the toggle
    // again; the tablet's pane shows again after a row's screen.
    if (idiom() == kit::Idiom::Phone) {
        auto* back = host().find<kit::Button>([&](kit::Button& b) {
            return b.imageForState(kit::ControlStateNormal) && b.isDescendantOf(centre->view().get()) &&
                   host::HeadlessHost::isVisible(b) && b.frame().size.width == 37;
        });
        ASSERT_TRUE(back && host().tap(*back));
        host().advance(1);
        ASSERT_TRUE(userCentreToggle() && host().tap(*userCentreToggle()));
    } else {
        ASSERT_TRUE(tapText("我的好友"));
        host().advance(1);
        ASSERT_TRUE(tapText("返回"));
    }
    // The words of the counts that could not come are read first (a load's
    // spinner never covers a message); then its wait shows.
    host().advance(3);
    EXPECT_TRUE(tap_outcome::waitsOver(*centre->view()));
    EXPECT_FALSE(centre->noNetworkView()) << "the spinner stands over the earlier no-network view";
    waitOutTheServer();
    EXPECT_TRUE(centre->noNetworkView());
    startServer();
}

TAMVO_BOTH_IDIOMS(CommunityWaitsRoadTest);

}  // namespace

}  // namespace community_waits_road_test
