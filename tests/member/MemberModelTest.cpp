// The member centre's models without their screens: the waiting-order
// count (on the fake server), the tablet more page's panes, the settings'
// shapes and switches, and the feature pages' paging.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/Folders.h"
#include "base/NotificationCenter.h"
#include "base/PropertyList.h"
#include "member/TamvoFunctionViewController_iPad.h"
#include "member/TamvoMoreMenu.h"
#include "member/TamvoOrderCount.h"
#include "member/TamvoSettingsModel.h"
#include "services/TamvoLoginManager.h"
#include "support/ServicesTest.h"

namespace member_model_test {

namespace {

// The shop action that answers the waiting-order count, scripted per case through `replyShop`.
constexpr const char* kCountAction = "order!getOrderNumber.action";

// `count_` is the one model that `countShownFor` loads, so repeated calls in a test reuse it.
class MemberModelTest : public testing_support::ServicesTest {
  protected:
    // Asks once and waits for the answer; the count shown, or -1 when nothing was shown.
    int countShownFor(const std::string& reply) {
        // The reply is scripted before the load, so the one request gets it.
        replyShop("GET", kCountAction, reply);
        // Stays -1 if the callback never runs, which is how a refused or unreadable reply is told
        // apart from a count of 0.
        int shown = -1;
        count_.load([&shown](int count) { shown = count; });
        EXPECT_TRUE(runUntil([&] { return !count_.isLoading(); }));
        return shown;
    }
    TamvoOrderCount count_;
};

// The count shown is unpaid plus pre-orders: 60 + 40 gives 100. Numeric strings are read as
// numbers, so "2" + "1" gives 3. An array, an object or a missing field counts as 0. A refused or
// unreadable reply gives no callback at all.
TEST_F(MemberModelTest, TheCountIsUnpaidPlusPreOrdersOfAnAcceptedReply) {
    logIn();
    const struct {
        const char* reply;
        int shown;
    } cases[] = {
        {R"({"ResultStatus":200,"unPaidCount":60,"preCount":40})", 100},
        {R"({"ResultStatus":200,"unPaidCount":0,"preCount":0})", 0},
        {R"({"ResultStatus":200,"unPaidCount":99,"preCount":0})", 99},
        {R"({"ResultStatus":200,"unPaidCount":"2","preCount":"1"})", 3},
        {R"({"ResultStatus":200,"unPaidCount":[1],"preCount":{}})", 0},
        {R"({"ResultStatus":200})", 0},
        // Refused or unreadable: nothing is shown, the badge keeps its value.
        {R"({"ResultStatus":401,"unPaidCount":5})", -1},
        {"not json", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(countShownFor(c.reply), c.shown) << c.reply;
}

// Logged out, `load` sends no request and never calls back.
TEST_F(MemberModelTest, LoggedOutNothingIsAsked) {
    EXPECT_EQ(countShownFor(R"({"ResultStatus":200,"unPaidCount":4})"), -1);
    EXPECT_TRUE(shopRequests("GET", kCountAction).empty());
}

// A reply counts only while it is the latest and the member is still logged in.
TEST_F(MemberModelTest, ALateReplyChangesNothing) {
    // In every case the held reply of 7 arrives last and must not be shown. It is beaten by a
    // newer request answered with 3, by the flag being cleared, or by `forget`.
    enum class Late { newerRequest, loggedOutMeanwhile, forgottenAtLogout };
    for (auto late : {Late::newerRequest, Late::loggedOutMeanwhile, Late::forgottenAtLogout}) {
        SCOPED_TRACE(int(late));
        logIn();
        TamvoOrderCount count;
        int shown = -1;
        // Clears the log so that `waitForRequests(1)` counts only this pass's request.
        server().clearLog();
        server().hold(
            "GET", shopPath(kCountAction),
            testing_support::FakeReply::json(R"({"ResultStatus":200,"unPaidCount":7,"preCount":0})"));
        count.load([&shown](int n) { shown = n; });
        ASSERT_TRUE(server().waitForRequests(1));
        if (late == Late::newerRequest) {
            replyShop("GET", kCountAction, R"({"ResultStatus":200,"unPaidCount":3,"preCount":0})");
            count.load([&shown](int n) { shown = n; });
            // The newer request is answered while the first is still held, so the later release
            // delivers the stale 7 after the 3.
            ASSERT_TRUE(runUntil([&] { return shown == 3; }));
        } else if (late == Late::loggedOutMeanwhile) {
            TamvoLoginManager::shareManager()->setIsLogin(false);
        } else {
            // The time-out road: the logout is announced before the flag is cleared.
            count.forget();
        }
        server().release();
        // Waiting for the load to end makes sure the stale reply was processed before `shown` is
        // checked.
        ASSERT_TRUE(runUntil([&] { return !count.isLoading(); }));
        EXPECT_EQ(shown, late == Late::newerRequest ? 3 : -1);
    }
}

// The panes start on the hub. `switchTo` gives a false value for the pane already shown and for
// indexes out of range (-1 or `paneCount`), and gives the new pane on a real change.
TEST_F(MemberModelTest, PanesSwitchOnceAndALogoutKeepsOnlySettings) {
    TamvoMorePanes panes;
    EXPECT_EQ(panes.selectedIndex(), TamvoMoreMenu::hubPane);
    EXPECT_FALSE(panes.switchTo(TamvoMoreMenu::hubPane)) << "the pane on show";
    EXPECT_FALSE(panes.switchTo(TamvoMoreMenu::paneCount));
    EXPECT_FALSE(panes.switchTo(-1));
    EXPECT_EQ(panes.switchTo(*TamvoMoreMenu::paneOfRow(TamvoMoreMenu::settings)),
              TamvoMoreMenu::settingsPane);
    EXPECT_FALSE(panes.switchTo(*TamvoMoreMenu::paneOfRow(TamvoMoreMenu::settings))) << "the same row again";
    // A logout keeps the settings pane only when it is the one selected; from any other pane it
    // goes back to the hub.
    EXPECT_EQ(panes.paneAfterLogout(), TamvoMoreMenu::settingsPane);
    for (int pane : {TamvoMoreMenu::profilePane, TamvoMoreMenu::feedbackPane, TamvoMoreMenu::aboutPane}) {
        panes.switchTo(pane);
        EXPECT_EQ(panes.paneAfterLogout(), TamvoMoreMenu::hubPane) << pane;
    }
    // After a rebuild the selection is back on the hub, whatever was selected before.
    panes.rebuilt();
    EXPECT_EQ(panes.selectedIndex(), TamvoMoreMenu::hubPane);

    EXPECT_EQ(TamvoMoreMenu::paneOfRow(TamvoMoreMenu::terms), TamvoMoreMenu::termsPane);
    EXPECT_EQ(TamvoMoreMenu::paneOfRow(TamvoMoreMenu::about), TamvoMoreMenu::aboutPane);
    // Rows that present a screen or leave the program have no pane.
    EXPECT_FALSE(TamvoMoreMenu::paneOfRow(TamvoMoreMenu::feature)) << "presented";
    EXPECT_FALSE(TamvoMoreMenu::paneOfRow(TamvoMoreMenu::store)) << "leaves the program";
    EXPECT_STREQ(TamvoMoreMenu::paneScreen(TamvoMoreMenu::profilePane), "TamvoPersonViewController_iPad");
    // The picture name is the prefix plus a piece chosen by position: top for row 0, middle for
    // inner rows, bottom for the last. A trailing "_p" marks the pressed state. For example, row 3
    // of 5 pressed gives "x_mid_bar_p.png".
    EXPECT_EQ(TamvoMoreMenu::rowPicture("x_", 0, 5, false), "x_top_bar.png");
    EXPECT_EQ(TamvoMoreMenu::rowPicture("x_", 3, 5, true), "x_mid_bar_p.png");
    EXPECT_EQ(TamvoMoreMenu::rowPicture("x_", 4, 5, false), "x_bottom_bar.png");
}

// Logged out the settings have 1 section of 4 rows. Logged in they have 2 sections: 5 rows, then 1
// row for the logout. The last row of section 0 always ends with "bottom_bar".
TEST_F(MemberModelTest, SettingsHaveFourRowsLoggedOutAndFivePlusLogoutLoggedIn) {
    const struct {
        bool loggedIn;
        int sections, rows0, rows1;
        const char* lastPiece;
    } shapes[] = {{false, 1, 4, 0, "bottom_bar"}, {true, 2, 5, 1, "bottom_bar"}};
    for (const auto& s : shapes) {
        EXPECT_EQ(TamvoSettingsModel::sections(s.loggedIn), s.sections);
        EXPECT_EQ(TamvoSettingsModel::rows(0, s.loggedIn), s.rows0);
        EXPECT_EQ(TamvoSettingsModel::rows(1, s.loggedIn), s.rows1);
        EXPECT_EQ(TamvoSettingsModel::piece(s.rows0 - 1, s.rows0), s.lastPiece);
    }
    // 清除缓存 closes the list logged out, sits in the middle logged in.
    EXPECT_EQ(TamvoSettingsModel::piece(TamvoSettingsModel::clearCacheRow, 4), "bottom_bar");
    EXPECT_EQ(TamvoSettingsModel::piece(TamvoSettingsModel::clearCacheRow, 5), "mid_bar");
}

TEST_F(MemberModelTest, ASwitchIsInTheSettingsFileTheMomentItChanges) {
    // Flags 0, 1 and 2 are stored as "needFastFlag", "needVoiceFlag" and "needpictureFlag", as the
    // file checks below show.
    TamvoSettingsModel settings;
    settings.load();
    // As the application's seed file has them.
    EXPECT_FALSE(settings.flag(0));
    EXPECT_TRUE(settings.flag(1));
    EXPECT_TRUE(settings.flag(2));
    // Each `setFlag` writes the file straight away, so the file is read next with no save call.
    // Flag 1 is untouched and keeps its seeded true.
    settings.setFlag(0, true);
    settings.setFlag(2, false);
    settings.setFlag(7, true);  // no such switch: nothing stored
    const auto stored = base::plist::readFile(base::documentsDir() / "systemConfig.plist");
    ASSERT_TRUE(stored);
    EXPECT_TRUE((*stored)["needFastFlag"].boolValue());
    EXPECT_TRUE((*stored)["needVoiceFlag"].boolValue());
    EXPECT_FALSE((*stored)["needpictureFlag"].boolValue());
    // A second model loading the same file sees the changes. The unknown flag 7 reads false.
    TamvoSettingsModel again;
    again.load();
    EXPECT_TRUE(again.flag(0));
    EXPECT_FALSE(again.flag(2));
    EXPECT_FALSE(again.flag(7));
}

TEST_F(MemberModelTest, FeaturePagesFollowTheWholePointsOfTheOffset) {
    const struct {
        double offset;
        int page;
    } cases[] = {{0, 0}, {763.9, 0}, {764, 1}, {1527, 1}, {1527.9, 1}, {3 * 764, 3}, {-20, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TamvoFunctionViewController_iPad::pageForOffset(c.offset), c.page) << c.offset;
}

}  // namespace

}  // namespace member_model_test
