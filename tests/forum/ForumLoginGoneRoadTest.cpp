// The member's forum lists when the server has forgotten the login (as after
// a time-out), on the sample server and both devices: a pull of my posts, my
// replies or my collections says "登录超时，请重新登录" and offers the login,
// as the shop does; no list is left standing as if the member had nothing,
// and the forum user centre shows the logged-out form.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CommunityRoadSteps.h"
#include "forum/TamvoCollectListVC.h"
#include "forum/TamvoPostVC.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "server/SampleServer.h"
#include "server/core/ServerContext.h"
#include "server/core/Sessions.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoSessionEnd.h"
#include "services/TamvoShopCartManager.h"
#include "social/KQAccountCell.h"
#include "social/TamvoForumUserCentre.h"
#include "support/ScreenWindow.h"
#include "ui/UITableViewPull.h"

namespace forum_login_gone_road_test {

namespace {

using forum_roads::findShown;

class ForumLoginGoneRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    // The demo member, logged in, on the user centre's entry `entry`.
    void openAsMember(const std::string& entry) {
        logIn(kDemoUser, kDemoPassword);
        openCommunity();
        // What the login showed (its toast, the progress display) has faded.
        host().advance(3);
        ASSERT_TRUE(idle());
        ASSERT_NO_FATAL_FAILURE(openUserCentreEntry(entry));
    }
    // The demo member, logged in, on the user centre, taps its entry `entry`
    // once the server forgot the login.
    void openAfterTheServerForgotTheLogin(const std::string& entry) {
        logIn(kDemoUser, kDemoPassword);
        openCommunity();
        host().advance(3);
        ASSERT_TRUE(idle());
        auto* toggle =
            buttonShowing(host().idiom() == kit::Idiom::Phone ? "VYRK_iPhone_forumpage_grzlbtn_n.png"
                                                              : "VYRK_iPhone_forumpage_bkbtn_n.png");
        ASSERT_TRUE(toggle && host().tap(*toggle)) << "the user centre's button";
        settleRoad();
        serverForgetsTheLogin();
        ASSERT_TRUE(tapText(entry)) << entry;
        settleRoad();
    }
    // The server forgets every session of the member.
    void serverForgetsTheLogin() { sampleServer().context().sessions.closeAll(memberIdOf(kDemoUser)); }
    // A pull-down on the table, as a finger makes it.
    void pull(UITableViewPull& table) {
        const auto top = host::HeadlessHost::screenPoint(table, {table.bounds().size.width / 2, 30});
        host().drag(top, {top.x, top.y + 200}, 0.5, 20);
        host().advance(1);
        settleRoad();
    }
    // The time-out alert with the login behind its button; the centre logged out, the list gone.
    template <class ListScreen>
    void expectLoginTimedOut(const std::string& what, bool listScreenGone = true) {
        const int offered = postCount("pushToLogin");
        auto alert = visibleAlert();
        ASSERT_TRUE(alert) << what << ": no message";
        EXPECT_EQ(alert->message, TamvoSessionEnd::kMessage) << what;
        EXPECT_EQ(waitingAlertCount(), 0u) << what << ": one alert";
        EXPECT_FALSE(TamvoLoginManager::shareManager()->isLogin()) << what;
        if (listScreenGone)
            EXPECT_FALSE(findShown<ListScreen>(root()))
                << what << ": the list stays as if the member had nothing";

        auto centre = findShown<TamvoForumUserCentre>(root());
        ASSERT_TRUE(centre) << what;
        auto account = std::dynamic_pointer_cast<KQAccountCell>(
            centre->optionTB().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
        ASSERT_TRUE(account) << what;
        EXPECT_FALSE(account->isLogin()) << what << ": the centre still shows the member";
        EXPECT_EQ(account->textLabel().text(), "登录账户") << what;

        ASSERT_TRUE(pressAlertButton(0));
        EXPECT_EQ(postCount("pushToLogin") - offered, 1) << what << ": the login is offered";
        settleRoad();
        EXPECT_TRUE(root()->presentedViewController()) << what << ": the login shows";
    }
};

TEST_P(ForumLoginGoneRoadTest, MyPostsPulledAfterTheServerForgotTheLoginOffersTheLogin) {
    ASSERT_NO_FATAL_FAILURE(openAsMember(TamvoPostVC::kTitle));
    auto posts = findShown<TamvoPostVC>(root());
    ASSERT_TRUE(posts);
    ASSERT_FALSE(posts->postSource()->dataArr().empty()) << "the demo member's threads";
    serverForgetsTheLogin();
    pull(posts->myPostTB());
    expectLoginTimedOut<TamvoPostVC>("my posts");
}

TEST_P(ForumLoginGoneRoadTest, MyRepliesPulledAfterTheServerForgotTheLoginOfferTheLogin) {
    ASSERT_NO_FATAL_FAILURE(openAsMember(TamvoPostVC::kTitle));
    auto posts = findShown<TamvoPostVC>(root());
    ASSERT_TRUE(posts);
    ASSERT_TRUE(host().tap(posts->myReplyBtn()));
    settleRoad();
    ASSERT_FALSE(posts->replySource()->dataArr().empty()) << "the demo member's replies";
    serverForgetsTheLogin();
    pull(posts->myPostTB());
    expectLoginTimedOut<TamvoPostVC>("my replies");
}

TEST_P(ForumLoginGoneRoadTest, CollectionsPulledAfterTheServerForgotTheLoginOfferTheLogin) {
    ASSERT_NO_FATAL_FAILURE(openAsMember("我的收藏"));
    auto collections = findShown<TamvoCollectListVC>(root());
    ASSERT_TRUE(collections);
    ASSERT_FALSE(collections->collectList().empty()) << "the demo member's collection";
    serverForgetsTheLogin();
    pull(collections->collectTB());
    expectLoginTimedOut<TamvoCollectListVC>("collections");
}

// The other lists of the member's forum login ask the server as they open.
TEST_P(ForumLoginGoneRoadTest, MessagesOpenedAfterTheServerForgotTheLoginOfferTheLogin) {
    ASSERT_NO_FATAL_FAILURE(openAfterTheServerForgotTheLogin("我的消息"));
    expectLoginTimedOut<kit::ViewController>("messages", /*listScreenGone=*/false);
}

TEST_P(ForumLoginGoneRoadTest, FriendsOpenedAfterTheServerForgotTheLoginOfferTheLogin) {
    ASSERT_NO_FATAL_FAILURE(openAfterTheServerForgotTheLogin("我的好友"));
    expectLoginTimedOut<kit::ViewController>("friends", /*listScreenGone=*/false);
}

// The centre's own unread counts meet the forgotten login first.
TEST_P(ForumLoginGoneRoadTest, TheUserCentreOpenedAfterTheServerForgotTheLoginShowsTheLoggedOutForm) {
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    host().advance(3);
    ASSERT_TRUE(idle());
    serverForgetsTheLogin();
    auto* toggle = buttonShowing(host().idiom() == kit::Idiom::Phone ? "VYRK_iPhone_forumpage_grzlbtn_n.png"
                                                                     : "VYRK_iPhone_forumpage_bkbtn_n.png");
    ASSERT_TRUE(toggle && host().tap(*toggle));
    settleRoad();
    expectLoginTimedOut<kit::ViewController>("the centre's counts", /*listScreenGone=*/false);
}

TAMVO_BOTH_IDIOMS(ForumLoginGoneRoadTest);

}  // namespace

}  // namespace forum_login_gone_road_test
