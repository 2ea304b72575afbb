// Phone recharge against the seeded sample server, the number taken from
// the contacts: a Unicom number paid from the balance and through the
// payment client, a Mobile number refused.

#include <gtest/gtest.h>

#include "CheckoutRoadSupport.h"

#include <fstream>
#include <memory>
#include <string>

#include "base/Folders.h"
#include "checkout/TamvoRechargeVC.h"
#include "kit/Label.h"
#include "kit/TableViewCell.h"
#include "server/core/Database.h"
#include "sys/Contacts.h"

namespace recharge_road_test {

namespace {

constexpr const char* kRechargeRoadUnicom = "18612345678";

class RechargeRoadTest : public checkout_test::CheckoutRoad {
  protected:
    void SetUp() override {
        CheckoutRoad::SetUp();
        std::ofstream(base::documentsDir() / sys::Contacts::fileName())
            << "BEGIN:VCARD\nVERSION:3.0\nFN:李联通\nTEL;TYPE=CELL:" << kRechargeRoadUnicom << "\nEND:VCARD\n"
            << "BEGIN:VCARD\nVERSION:3.0\nFN:王移动\nTEL;TYPE=CELL:13800138000\nEND:VCARD\n";
    }
    std::shared_ptr<TamvoRechargeVC> rechargeScreen() {
        return std::dynamic_pointer_cast<TamvoRechargeVC>(
            open(idiom() == kit::Idiom::Tablet ? "TamvoRechargeVC_iPad" : "TamvoRechargeVC_iPhone"));
    }
    // 通讯录, then the person's row in the picker.
    bool pickContact(const std::string& name) {
        if (!checkout_test::tapButton(host(), "通讯录")) return false;
        host().advance(kit::ViewController::modalDuration);
        auto* cell = host().find<kit::TableViewCell>(
            [&](kit::TableViewCell& c) { return c.textLabel().displayedText() == name; });
        if (!cell || !host().tapAt(host::HeadlessHost::screenCenter(*cell))) return false;
        host().advance(1);
        return true;
    }
    // 立即充值 and the payment method's button.
    bool recharge(const std::string& method) {
        if (!checkout_test::tapButton(host(), "立即充值")) return false;
        return tapSheetButton(method) && idle();
    }
    double paidPhoneTrades(const std::string& method) {
        const auto row = sampleServer().database().queryOne(
            "SELECT COALESCE(SUM(amount), 0) AS total FROM trades WHERE phone = ? AND method = ? AND state = "
            "'paid'",
            {std::string(kRechargeRoadUnicom), method});
        return row ? row->real("total") : -1;
    }
};

TEST_P(RechargeRoadTest, AUnicomContactIsRechargedAndAMobileOneRefused) {
    logIn(kDemoUser, kDemoPassword);
    auto screen = rechargeScreen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(everyControlTappable());
    const double before = balanceOf(kDemoUser);

    ASSERT_TRUE(pickContact("李联通"));
    EXPECT_EQ(screen->numberTF().text(), kRechargeRoadUnicom);
    EXPECT_EQ(screen->typeNameLabel().text(), "中国联通");
    ASSERT_TRUE(checkout_test::tapButton(host(), "50.00"));
    ASSERT_TRUE(recharge("账户余额支付"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "支付成功");
    EXPECT_NEAR(balanceOf(kDemoUser), before - 50.00, 0.005);
    EXPECT_NEAR(paidPhoneTrades("deposit"), 50.00, 0.005);
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_TRUE(screen->view()->window()) << "the screen stays after paying";

    ASSERT_TRUE(pickContact("王移动"));
    EXPECT_EQ(screen->typeNameLabel().text(), "中国移动");
    ASSERT_TRUE(checkout_test::tapButton(host(), "立即充值"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title, "暂不支持移动用户充值");
    EXPECT_TRUE(kit::ActionSheet::visibleSheets().empty());
    ASSERT_TRUE(pressAlertButton(0));

    // Through the payment client: the balance stays, the service pays the 50.00.
    ASSERT_TRUE(pickContact("李联通"));
    ASSERT_TRUE(recharge("手机客户端支付"));
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return postCount("alipaysuccess") > 0;
    }));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "订购成功");
    EXPECT_NEAR(paidPhoneTrades("mobile"), 50.00, 0.005);
    EXPECT_NEAR(balanceOf(kDemoUser), before - 50.00, 0.005);
}

}  // namespace

TAMVO_BOTH_IDIOMS(RechargeRoadTest);

}  // namespace recharge_road_test
