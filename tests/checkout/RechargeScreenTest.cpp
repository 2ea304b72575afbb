// The recharge screen of both idioms against the scripted server: the
// carrier of the number, the checks before the sheet, and one pay request
// per recharge.

#include <gtest/gtest.h>

#include "CheckoutScreenSupport.h"

#include <functional>
#include <memory>
#include <string>

#include "checkout/CheckoutParts.h"
#include "checkout/CheckoutScreens.h"
#include "checkout/TamvoRechargeVC.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/TextField.h"
#include "net/HttpClient.h"
#include "support/ScreenTest.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace recharge_screen_test {

namespace {

constexpr const char* kRechargePaymentAction = "payment_config!list.action";
constexpr const char* kRechargePayAction = "order!pay.action";

class RechargeScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerCheckoutScreens();
        replyShop(
            "GET", kRechargePaymentAction,
            R"({"ResultStatus":200,"list":[{"id":1,"name":"余额支付"},{"id":2,"name":"手机客户端支付"}]})");
    }
    void TearDown() override {
        kit::ActionSheet::resetAll();
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    std::shared_ptr<TamvoRechargeVC> showRecharge() {
        auto screen = std::dynamic_pointer_cast<TamvoRechargeVC>(createScreen(
            idiom() == kit::Idiom::Tablet ? "TamvoRechargeVC_iPad" : "TamvoRechargeVC_iPhone", "手机充值"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        show(screen, true);
        // As the products tab shows it: no bar of the navigation's own.
        navigation()->setNavigationBarHidden(true);
        host().settle();
        // The payment methods answered, not only asked for: a recharge
        // tapped before they arrive says there is none.
        runUntil([&] {
            host().advance(0.25);
            return !shopRequests("GET", kRechargePaymentAction).empty() &&
                   net::HttpClient::requestsUnderWay() == 0;
        });
        host().advance(0.5);
        return screen;
    }
    // Types `number` into the emptied field; the keyboard stays up.
    void typeNumber(TamvoRechargeVC& screen, const std::string& number) {
        host().tap(screen.numberTF());
        host().settle();
        screen.numberTF().setText("");
        host().typeText(number);
        host().settle();
    }
    void endEditing(TamvoRechargeVC& screen) {
        screen.view()->endEditing(true);
        host().settle();
    }
    bool tapSheetButton(const std::string& title) { return checkout_test::tapSheetButton(host(), title); }
};

// The carrier row names the carrier of the number in the field as it is
// typed, the keyboard still up, and keeps it when the typing ends; a number
// that is not a whole valid one names none.
TEST_P(RechargeScreenTest, TheCarrierFollowsTheNumberAsItIsTyped) {
    auto screen = showRecharge();
    ASSERT_TRUE(screen);
    struct Case {
        const char* number;
        int type;
        const char* shown;
    } cases[] = {
        {"13800138000", 1, "中国移动"},
        {"13000000000", 2, "中国联通"},
        {"13300000000", 3, "中国电信"},
        {"13490000000", 3, "中国电信"},
        {"15200000000", 2, "中国联通"},
        {"14700000000", 0, ""},
        {"1330000", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        typeNumber(*screen, c.number);
        ASSERT_TRUE(screen->numberTF().isFirstResponder());
        EXPECT_EQ(screen->numberType(), c.type);
        EXPECT_EQ(screen->typeNameLabel().text(), c.shown);
        EXPECT_EQ(screen->typeImageView().image() != nullptr, c.type != 0);
        endEditing(*screen);
        EXPECT_EQ(screen->numberType(), c.type);
        EXPECT_EQ(screen->typeNameLabel().text(), c.shown);
    }
    // An eleven-digit field takes no twelfth digit, but a deletion.
    typeNumber(*screen, "130000000001");
    EXPECT_EQ(screen->numberTF().text(), "13000000000");
    host().deleteBackward();
    EXPECT_EQ(screen->numberTF().text(), "1300000000");
}

TEST_P(RechargeScreenTest, TheButtonJudgesTheNumberItSendsAndRechargesOnce) {
    logIn();
    auto screen = showRecharge();
    ASSERT_TRUE(screen);
    typeNumber(*screen, "13000000000");
    endEditing(*screen);
    // Changed to a Mobile number with the keyboard still up: refused, not sent as Unicom.
    typeNumber(*screen, "13800138000");
    ASSERT_TRUE(host().tap(screen->rechargeButton()));
    host().settle();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title, TamvoRechargeVC::kMobileRefused);
    pressAlertButton(0);
    EXPECT_TRUE(kit::ActionSheet::visibleSheets().empty());

    typeNumber(*screen, "13000000000");
    endEditing(*screen);
    ASSERT_TRUE(host().tap(*screen->priceBtns()[2]));
    EXPECT_EQ(screen->typeNameLabel().text(), "中国联通");
    keepScreenshot("checkout-recharge-" + idiomName() + ".png");
    server().hold("POST", shopPath(kRechargePayAction),
                  testing_support::FakeReply::json(
                      R"({"ResultStatus":200,"paymentType":"deposit","paymentStatus":"success"})"));
    ASSERT_TRUE(host().tap(screen->rechargeButton()));
    ASSERT_TRUE(tapSheetButton("余额支付"));
    EXPECT_TRUE(screen->isRecharging());
    // While the request is under way no further sheet opens.
    host().tap(screen->rechargeButton());
    host().settle();
    EXPECT_TRUE(kit::ActionSheet::visibleSheets().empty());
    server().waitForRequests(2);
    server().release();
    runUntil([&] {
        host().advance(0.25);
        return !screen->isRecharging();
    });
    auto pays = shopRequests("POST", kRechargePayAction);
    ASSERT_EQ(pays.size(), 1u);
    EXPECT_EQ(pays[0].formValue("phone"), "13000000000");
    EXPECT_EQ(pays[0].formValue("price"), "50.00");
    EXPECT_EQ(pays[0].formValue("paymentConfig.id"), "1");
    EXPECT_EQ(pays[0].formValue("id"), "");
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, checkout_parts::kPaidMessage);
    pressAlertButton(0);
    EXPECT_EQ(screen->numberTF().text(), "13000000000");  // the screen stays
}

// However the pay request fails without doing anything (705, a server out
// of reach, a payment-client hand-off that cannot start) the spinner ends,
// the screen keeps the number and a second recharge is sent. (One that got
// no answer may have been carried out: it is not sent again.)
TEST_P(RechargeScreenTest, EveryFailedPayEndsTheSpinnerAndAllowsAnotherRecharge) {
    logIn();
    auto screen = showRecharge();
    ASSERT_TRUE(screen);
    struct Case {
        const char* name;
        std::function<void()> script;
        bool reachesTheServer;
        const char* alert;    // the message shown in an alert, or empty
        const char* hudText;  // the HUD's text afterwards, or empty
    };
    const Case cases[] = {
        {"balance too low", [&] { replyShopStatus("POST", kRechargePayAction, 705); }, true, "余额不足", ""},
        {"out of reach", [&] { server().refuseConnections(); }, false, "",
         "未能连接到服务器，未能充值，请稍后重试"},
        // No merchant key in the test settings: the hand-off cannot be signed.
        {"payment client hand-off refused",
         [&] {
             replyShop("POST", kRechargePayAction,
                       R"({"ResultStatus":200,"paymentType":"mobile","paymentStatus":"ready",
                           "paymentParams":{"out_trade_no":"77","subject":"充值","total_fee":"50.00"}})");
         },
         true, "", "无法发起支付，请稍后再试"},
    };
    typeNumber(*screen, "13000000000");
    endEditing(*screen);
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        ASSERT_TRUE(host().tap(screen->rechargeButton()));
        ASSERT_TRUE(tapSheetButton("余额支付"));
        if (c.reachesTheServer) ++sent;
        ASSERT_TRUE(runUntil([&] {
            host().advance(0.25);
            return shopRequests("POST", kRechargePayAction).size() == sent && !screen->isRecharging();
        }));
        server().acceptConnections();
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner);
        if (*c.hudText) EXPECT_EQ(hud().text, c.hudText);
        if (*c.alert) {
            ASSERT_TRUE(visibleAlert());
            EXPECT_EQ(visibleAlert()->message, c.alert);
        }
        while (visibleAlert()) pressAlertButton(0);
        EXPECT_EQ(screen->numberTF().text(), "13000000000");
        host().advance(2);
    }
    // After all of them the button still recharges.
    replyShop("POST", kRechargePayAction,
              R"({"ResultStatus":200,"paymentType":"deposit","paymentStatus":"success"})");
    ASSERT_TRUE(host().tap(screen->rechargeButton()));
    ASSERT_TRUE(tapSheetButton("余额支付"));
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.25);
        return visibleAlert().has_value();
    }));
    EXPECT_EQ(visibleAlert()->message, checkout_parts::kPaidMessage);
    EXPECT_EQ(shopRequests("POST", kRechargePayAction).size(), sent + 1);
}

TEST_P(RechargeScreenTest, LoggedOutOnlyAsksForALoginAndAnInvalidNumberIsRefused) {
    auto screen = showRecharge();
    ASSERT_TRUE(screen);
    typeNumber(*screen, "138 0013 800");
    ASSERT_TRUE(host().tap(screen->rechargeButton()));
    host().settle();
    EXPECT_EQ(postCount("pushToLogin"), 1);
    EXPECT_FALSE(visibleAlert());

    logIn();
    ASSERT_TRUE(host().tap(screen->rechargeButton()));
    host().settle();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title, TamvoRechargeVC::kInvalidNumber);
    EXPECT_TRUE(shopRequests("POST", kRechargePayAction).empty());
}

}  // namespace

TAMVO_BOTH_IDIOMS(RechargeScreenTest);

}  // namespace recharge_screen_test
