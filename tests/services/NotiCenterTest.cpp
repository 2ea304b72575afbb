/*
 * Tests the notification center's mapping from server status codes to messages, and how each
 * message is shown. Passing true to showAlertWithStatusCode opens an alert; passing false shows an
 * error HUD for one second. A code missing from the table shows nothing. A status table that fails
 * to load is reported once, and from then on nothing is shown for any code. The center is shared
 * for the process, so its table is looked for only once.
 */
#include <gtest/gtest.h>

#include "base/Folders.h"
#include "services/TamvoNotiCenter.h"
#include "support/ServicesTest.h"

namespace noti_center_test {

using testing_support::LogCapture;
using testing_support::ServicesTest;

namespace {

using NotiCenterTest = ServicesTest;

TEST_F(NotiCenterTest, EveryStatusOfTheTableShowsItsMessageAsAnAlert) {
    auto center = TamvoNotiCenter::shareCenter();
    // Codes present in the table; each one must give a non-empty message.
    for (int code : {401, 601, 705, 999, 1024}) {
        SCOPED_TRACE(code);
        auto message = center->messageForStatusCode(code);
        ASSERT_TRUE(message);
        EXPECT_FALSE(message->empty());
        center->showAlertWithStatusCode(code, true);
        auto alert = visibleAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "提示");
        EXPECT_EQ(alert->message, *message);
        EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
        EXPECT_FALSE(alert->hasDelegate);
        // Dismissed, so the next loop pass finds only its own alert.
        pressAlertButton(0);
    }
    EXPECT_EQ(center->messageForStatusCode(999), "系统错误,请联系管理员");
}

TEST_F(NotiCenterTest, WithoutAlertTheMessageIsAnErrorHudForOneSecond) {
    auto center = TamvoNotiCenter::shareCenter();
    center->showAlertWithStatusCode(601, false);
    auto shown = hud();
    EXPECT_EQ(shown.kind, ProgressHUD::Kind::error);
    EXPECT_EQ(shown.text, "商品库存不足");
    EXPECT_FALSE(visibleAlert());
    // At 0.9 seconds the HUD still shows; after the full second plus the fade animation it is
    // hidden.
    advance(0.9);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::error);
    advance(0.1 + ProgressHUD::kAnimationDuration);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

TEST_F(NotiCenterTest, AStatusMissingFromTheTableShowsNothing) {
    auto center = TamvoNotiCenter::shareCenter();
    // 777 is not in the table, so neither kind of display appears.
    EXPECT_FALSE(center->messageForStatusCode(777));
    center->showAlertWithStatusCode(777, true);
    center->showAlertWithStatusCode(777, false);
    EXPECT_FALSE(visibleAlert());
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

TEST_F(NotiCenterTest, Status401IsLoggedBesidesItsMessage) {
    LogCapture log;
    TamvoNotiCenter::shareCenter()->showAlertWithStatusCode(401, true);
    // The log line carries the code, in addition to the alert.
    EXPECT_TRUE(log.contains("401"));
    ASSERT_TRUE(visibleAlert());
}

TEST_F(NotiCenterTest, AMissingTableIsReportedOnceAndLaterStatusesShowNothing) {
    // Points resources at a missing folder before the center is first created, so loading the
    // table fails.
    base::setResourcesDir(tempDir() / "no-resources");
    auto center = TamvoNotiCenter::shareCenter();
    EXPECT_FALSE(center->hasTable());
    auto shown = hud();
    EXPECT_EQ(shown.kind, ProgressHUD::Kind::error);
    EXPECT_EQ(shown.text, "未能获得状态码表");
    // Waits out the one-second error HUD and its fade, so the checks below see a hidden HUD.
    advance(1.0 + ProgressHUD::kAnimationDuration);

    center->showAlertWithStatusCode(999, true);
    center->showAlertWithStatusCode(999, false);
    EXPECT_FALSE(visibleAlert());
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    // The same instance for the process: the table is not looked for again.
    EXPECT_EQ(TamvoNotiCenter::shareCenter(), center);
}

}  // namespace

}  // namespace noti_center_test
