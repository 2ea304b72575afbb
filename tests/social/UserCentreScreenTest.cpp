// The forum user centre against the scripted server, on both idioms: the
// logged-out rows and their login prompts, the member's rows and badges, the
// rows' screens, and count answers that come late or after a logout.

#include <gtest/gtest.h>

#include "SocialScreenSupport.h"

#include "base/NotificationCenter.h"
#include "forum/TamvoCollectListVC.h"
#include "forum/TamvoPostVC.h"
#include "kit/Label.h"
#include "kit/TableView.h"
#include "services/TamvoLoginManager.h"
#include "social/KQAccountCell.h"
#include "social/TamvoForumUserCentre.h"
#include "social/TamvoFriendListVC.h"
#include "social/TamvoMsgCenter.h"

namespace user_centre_screen_test {

namespace {

// Each test reads the centre's table by row: 0 is the account cell, 1 messages, 2 collections, 3
// posts and 4 friends, as the taps below and the screens they open show.
class UserCentreScreenTest : public social_test::SocialScreenTest {
  protected:
    // Returns through EXPECT_TRUE rather than ASSERT_TRUE because an ASSERT_* macro can only be
    // used in a function returning void.
    std::shared_ptr<TamvoForumUserCentre> showCentre() {
        auto screen = push<TamvoForumUserCentre>(phone() ? "TamvoRightViewController_iPhone"
                                                         : "TamvoForumUserMsgVC_iPad");
        EXPECT_TRUE(screen);
        quiet();
        return screen;
    }
    // These three values are what the member's account cell is checked against; the test that
    // expects dashes calls logIn() without them.
    void logInMember() {
        logIn();
        auto login = TamvoLoginManager::shareManager();
        login->setUserNickName("演示会员");
        login->setAddressString("北京市朝阳区");
        login->setSignString("喜欢逛逛");
    }
    // Only section 0; null when the table gives no cell for that row.
    kit::TableViewCell* row(TamvoForumUserCentre& centre, int row) {
        return centre.optionTB().cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0)).get();
    }
    // The badge text of a row, or none when no badge shows.
    std::optional<std::string> badge(TamvoForumUserCentre& centre, int rowIndex, int tag) {
        auto* cell = row(centre, rowIndex);
        auto* shown = cell ? cell->contentView()->viewWithTag(tag) : nullptr;
        // A missing and a hidden badge view both give no value, so EXPECT_FALSE on the result
        // covers either case.
        if (!shown || shown->isHidden()) return std::nullopt;
        // The badge's text is read from the first subview of the tagged view, which must be a
        // label.
        auto* label = dynamic_cast<kit::Label*>(shown->subviews().front().get());
        return label ? std::optional(label->text()) : std::nullopt;
    }
};

// Logged out, the centre sends no count request and shows the login prompt in the account row.
TEST_P(UserCentreScreenTest, LoggedOutRowsAskToLogInFirst) {
    auto centre = showCentre();
    EXPECT_TRUE(forumRequests("POST", "getCount.action").empty());
    auto* account = dynamic_cast<KQAccountCell*>(row(*centre, 0));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->textLabel().text(), "登录账户");
    EXPECT_EQ(account->detailTextLabel()->text(), "以获取更多相关资料");
    EXPECT_EQ(account->accessoryType(), kit::TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_FALSE(badge(*centre, 1, kMessagesBadgeTag));
    EXPECT_FALSE(badge(*centre, 4, kFriendsBadgeTag));

    // The account row posts pushToLogin at once; the other rows first ask through an alert.
    ASSERT_TRUE(host().tap(*account));
    EXPECT_EQ(postCount("pushToLogin"), 1);
    ASSERT_TRUE(host().tap(*row(*centre, 4)));
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "您尚未登录，是否现在登录？");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"取消", "确定"}));
    // The first button cancels: the count of pushToLogin posts stays at 1.
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_EQ(postCount("pushToLogin"), 1);
    // The collections row asks the same way; its second button posts pushToLogin a second time,
    // and the centre is still on top afterwards.
    ASSERT_TRUE(host().tap(*row(*centre, 2)));
    ASSERT_TRUE(pressAlertButton(1));
    EXPECT_EQ(postCount("pushToLogin"), 2);
    EXPECT_EQ(top(), centre.get());
}

TEST_P(UserCentreScreenTest, TheMembersRowsShowBadgesAndOpenTheirScreens) {
    logInMember();
    // Routed before the screen shows, so the first count request gets 2 messages and 1 friend.
    replyForum("POST", "getCount.action", R"({"ResultStatus":200,"count_message":2,"count_frient":1})");
    auto centre = showCentre();
    auto* account = dynamic_cast<KQAccountCell*>(row(*centre, 0));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->textLabel().text(), "演示会员");
    // Region and signature are shown after fixed prefixes.
    EXPECT_EQ(account->detailTextLabel()->text(), "所在地区:北京市朝阳区");
    EXPECT_EQ(account->signLabel().text(), "个性签名:喜欢逛逛");
    EXPECT_FALSE(account->signLabel().isHidden());
    EXPECT_EQ(badge(*centre, 1, kMessagesBadgeTag), "2");
    EXPECT_EQ(badge(*centre, 4, kFriendsBadgeTag), "1");
    EXPECT_NE(host().findByText("我的收藏"), nullptr);

    ASSERT_TRUE(host().tap(*account));
    EXPECT_EQ(top(), centre.get()) << "the account row opens nothing";
    ASSERT_TRUE(host().tap(*row(*centre, 1)));
    host().advance(0.5);
    EXPECT_TRUE(dynamic_cast<TamvoMsgCenter*>(top()));
    // Each opened screen is popped without animation, and quiet() is waited on before the next
    // tap, so every tap starts from the centre.
    navigation()->popViewControllerAnimated(false);
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(host().tap(*row(*centre, 4)));
    host().advance(0.5);
    EXPECT_TRUE(dynamic_cast<TamvoFriendListVC*>(top()));
    navigation()->popViewControllerAnimated(false);
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(host().tap(*row(*centre, 2)));
    host().advance(0.5);
    EXPECT_TRUE(dynamic_cast<TamvoCollectListVC*>(top())) << "the forum's collections";
    navigation()->popViewControllerAnimated(false);
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(host().tap(*row(*centre, 3)));
    host().advance(0.5);
    EXPECT_TRUE(dynamic_cast<TamvoPostVC*>(top())) << "the forum's posts and replies";
}

TEST_P(UserCentreScreenTest, AMemberWithoutRegionOrSignatureReadsDashes) {
    logIn();
    TamvoLoginManager::shareManager()->setUserNickName("新会员");
    replyForum("POST", "getCount.action", R"({"ResultStatus":200,"count_message":0,"count_frient":0})");
    auto centre = showCentre();
    auto* account = dynamic_cast<KQAccountCell*>(row(*centre, 0));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->textLabel().text(), "新会员");
    // With no region or signature set, both read "--" after their prefixes.
    EXPECT_EQ(account->detailTextLabel()->text(), "所在地区:--");
    EXPECT_EQ(account->signLabel().text(), "个性签名:--");
}

TEST_P(UserCentreScreenTest, OnlyTheLatestCountAnswerAndNoneAfterALogoutSetTheBadges) {
    logInMember();
    // 250 messages are expected to show as "...", and zero friends as no badge at all.
    replyForum("POST", "getCount.action", R"({"ResultStatus":200,"count_message":250,"count_frient":0})");
    auto centre = showCentre();
    EXPECT_EQ(badge(*centre, 1, kMessagesBadgeTag), "...");
    EXPECT_FALSE(badge(*centre, 4, kFriendsBadgeTag));

    // A count on its way when the member logs out must not bring their badges back.
    server().hold(
        "POST", forumPath("getCount.action"),
        testing_support::FakeReply::json(R"({"ResultStatus":200,"count_message":7,"count_frient":3})"));
    // The held route is the newest, so the refresh this post triggers hangs; waitForRequests(2)
    // also counts the centre's first count request.
    base::NotificationCenter::defaultCenter().post("updataReadInfo");
    ASSERT_TRUE(server().waitForRequests(2));
    // The member logs out and host time moves on before the 7/3 answer is released, so that answer
    // arrives after the logout.
    TamvoLoginManager::shareManager()->setIsLogin(false);
    base::NotificationCenter::defaultCenter().post("userLogout");
    host().advance(0.5);
    server().release();
    ASSERT_TRUE(quiet());
    EXPECT_FALSE(badge(*centre, 1, kMessagesBadgeTag));
    EXPECT_FALSE(badge(*centre, 4, kFriendsBadgeTag));
    EXPECT_EQ(dynamic_cast<KQAccountCell*>(row(*centre, 0))->textLabel().text(), "登录账户");
}

TEST_P(UserCentreScreenTest, AnOlderCountAnswerArrivingLastIsDropped) {
    logInMember();
    // Installed before the screen, so the screen's first count request hangs on the 9/9 answer.
    server().hold(
        "POST", forumPath("getCount.action"),
        testing_support::FakeReply::json(R"({"ResultStatus":200,"count_message":9,"count_frient":9})"));
    // showCentre() is not used: it calls quiet() while that first request is still held.
    auto centre =
        push<TamvoForumUserCentre>(phone() ? "TamvoRightViewController_iPhone" : "TamvoForumUserMsgVC_iPad");
    ASSERT_TRUE(server().waitForRequests("POST", forumPath("getCount.action"), 1));
    // This later route wins, so the second request, sent on updataReadInfo, is answered at once
    // with 1 message.
    replyForum("POST", "getCount.action", R"({"ResultStatus":200,"count_message":1,"count_frient":0})");
    base::NotificationCenter::defaultCenter().post("updataReadInfo");
    ASSERT_TRUE(server().waitForRequests("POST", forumPath("getCount.action"), 2));
    // Polls in 0.05-second steps until the newer answer has set the badge, so it lands before the
    // older one.
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.05);
        return badge(*centre, 1, kMessagesBadgeTag).has_value();
    }));
    // Only now does the older 9/9 answer arrive; the badges must keep the newer counts.
    server().release();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(badge(*centre, 1, kMessagesBadgeTag), "1");
    EXPECT_FALSE(badge(*centre, 4, kFriendsBadgeTag));
}

TEST_P(UserCentreScreenTest, ALogoutClosesTheScreensOpenedFromTheTabletPane) {
    if (phone()) GTEST_SKIP() << "the phone's screens lie on the community stack (road test)";
    logInMember();
    replyForum("POST", "getCount.action", R"({"ResultStatus":200,"count_message":2,"count_frient":1})");
    // The messages screen's own load is answered with an empty list.
    replyForum("POST", "message.action", R"({"ResultStatus":200,"list":[]})");
    auto centre = showCentre();
    ASSERT_TRUE(host().tap(*row(*centre, 1)));
    ASSERT_TRUE(quiet());
    // The messages screen now lies above the centre.
    ASSERT_NE(top(), centre.get());
    TamvoLoginManager::shareManager()->setIsLogin(false);
    base::NotificationCenter::defaultCenter().post("userlogout");
    ASSERT_TRUE(quiet());
    // After the logout post, the centre is back on top with its badge gone.
    EXPECT_EQ(top(), centre.get());
    EXPECT_FALSE(badge(*centre, 1, kMessagesBadgeTag));
}

}  // namespace

// Runs every TEST_P above once for each idiom, which phone() reports.
TAMVO_BOTH_IDIOMS(UserCentreScreenTest);

}  // namespace user_centre_screen_test
