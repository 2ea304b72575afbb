// Phone recharge against the seeded sample server, reached by taps from the
// 产品 tab and the number taken from the sample contacts: a Unicom number
// paid from the balance and through the payment client, a Mobile number
// refused, contact numbers stored with blanks, dashes, brackets and a country
// prefix, the contacts picker cancelled, the tablet's 返回, and the form
// emptied for the next member.

#include <gtest/gtest.h>

#include "CheckoutRoadSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "checkout/TamvoRechargeVC.h"
#include "kit/Label.h"
#include "kit/SearchBar.h"
#include "kit/TableView.h"
#include "kit/TableViewCell.h"
#include "net/HttpClient.h"
#include "server/core/Database.h"
#include "support/ScreenWindow.h"
#include "support/TapOutcome.h"

namespace recharge_road_test {

namespace {

// 周杰 and 王小明 of the sample contacts.
constexpr const char* kRechargeRoadUnicom = "13012345678";

class RechargeRoadTest : public checkout_test::CheckoutRoad {
  protected:
    // 通讯录, then the person's row in the picker, dragged into sight first
    // where the book is longer than the screen.
    bool pickContact(TamvoRechargeVC& screen, const std::string& name) {
        if (!checkout_test::tapButton(host(), "通讯录")) return false;
        host().advance(kit::ViewController::modalDuration);
        auto picker = screen.presentedViewController();
        if (!picker) return false;
        for (int drags = 0; drags < 3; ++drags) {
            auto* cell = host().find<kit::TableViewCell>([&](kit::TableViewCell& c) {
                return c.textLabel().displayedText() == name && host::HeadlessHost::isVisible(c);
            });
            if (cell && host().tap(*cell)) {
                host().advance(1);
                return true;
            }
            auto* book = host().find<kit::TableView>(
                [&](kit::TableView& t) { return t.isDescendantOf(picker->view().get()); });
            if (!book) return false;
            const auto centre = host::HeadlessHost::screenCenter(*book);
            host().drag(centre, {centre.x, centre.y - 200});
            host().advance(1);
        }
        return false;
    }
    // Types `number` into the emptied field and puts the keyboard away.
    void typeNumber(TamvoRechargeVC& screen, const std::string& number) {
        ASSERT_TRUE(host().tap(screen.numberTF()));
        host().settle();
        screen.numberTF().setText("");
        ASSERT_TRUE(host().typeText(number));
        screen.view()->endEditing(true);
        host().settle();
    }
    // The payment sheet closed without a choice: 取消 on the phone, a tap
    // beside the box on the tablet (whose sheet has no 取消).
    bool cancelSheet(TamvoRechargeVC& screen) {
        if (kit::ActionSheet::visibleSheets().empty()) return false;
        if (tablet()) {
            const auto corner = screen.view()->bounds().size;
            host().advance(0.5);
            if (!host().tapAt(host::HeadlessHost::screenPoint(*screen.view(), {10, corner.height - 10})))
                return false;
        } else if (!tapSheetButton("取消")) {
            return false;
        }
        host().advance(1);
        return kit::ActionSheet::visibleSheets().empty();
    }
    // 立即充值 and the payment method's button.
    bool recharge(const std::string& method) {
        if (!checkout_test::tapButton(host(), "立即充值")) return false;
        return tapSheetButton(method) && idle();
    }
    // Every top-up of the number the server took, paid or not.
    int phoneTrades() {
        const auto row = sampleServer().database().queryOne(
            "SELECT COUNT(*) AS count FROM trades WHERE phone = ?", {std::string(kRechargeRoadUnicom)});
        return row ? int(row->integer("count")) : -1;
    }
    double paidPhoneTrades(const std::string& method) {
        const auto row = sampleServer().database().queryOne(
            "SELECT COALESCE(SUM(amount), 0) AS total FROM trades WHERE phone = ? AND method = ? AND state = "
            "'paid'",
            {std::string(kRechargeRoadUnicom), method});
        return row ? row->real("total") : -1;
    }
    // The tablet's category rows marked as showing in the pane beside.
    std::vector<int> markedRows(TamvoProductVC_iPad& products) {
        std::vector<int> rows;
        for (const auto& path :
             products.leftViewController()->productTableView()->indexPathsForSelectedRows())
            rows.push_back(path.row);
        return rows;
    }
    // The form is off the screen and the goods list under it takes taps again.
    void expectGoodsListShown(TamvoProductVC_iPad& products, TamvoRechargeVC& form) {
        EXPECT_FALSE(form.view()->window()) << "the form still shows";
        EXPECT_TRUE(host::HeadlessHost::isVisible(*products.productList()->view()));
        EXPECT_TRUE(everyControlTappable());
    }
};

TEST_P(RechargeRoadTest, AUnicomContactIsRechargedAndAMobileOneRefused) {
    logIn(kDemoUser, kDemoPassword);
    auto screen = openRecharge();
    ASSERT_TRUE(screen);
    // The form's own tree: on the tablet it covers the goods list's head.
    EXPECT_TRUE(testing_support::everyControlTappable(screen->view().get()));
    const double before = balanceOf(kDemoUser);

    ASSERT_TRUE(pickContact(*screen, "周杰"));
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

    ASSERT_TRUE(pickContact(*screen, "王小明"));
    EXPECT_EQ(screen->typeNameLabel().text(), "中国移动");
    ASSERT_TRUE(checkout_test::tapButton(host(), "立即充值"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title, "暂不支持移动用户充值");
    EXPECT_TRUE(kit::ActionSheet::visibleSheets().empty());
    ASSERT_TRUE(pressAlertButton(0));

    // Through the payment client: the balance stays, the service pays the 50.00.
    ASSERT_TRUE(pickContact(*screen, "周杰"));
    ASSERT_TRUE(recharge("手机客户端支付"));
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return postCount("alipaysuccess") > 0;
    }));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "订购成功");
    EXPECT_NEAR(paidPhoneTrades("mobile"), 50.00, 0.005);
    EXPECT_NEAR(balanceOf(kDemoUser), before - 50.00, 0.005);
    ASSERT_TRUE(pressAlertButton(0));

    // After paying, 返回 leaves the form as it does on a fresh start.
    ASSERT_TRUE(checkout_test::tapButton(host(), "返回"));
    host().advance(1);
    EXPECT_FALSE(screen->view()->window()) << "返回 left the form on screen";
    EXPECT_TRUE(everyControlTappable());
}

// From the balance, a recharge the server carries out after the program
// gave up: the outcome is not known, never "not done". Nothing the member
// can read shows a top-up or her balance, so the same number and amount are
// not sent again unasked: each try asks her first, saying it may have been
// paid; 取消 sends nothing, 仍要充值 sends it. Another amount goes at once.
TEST_P(RechargeRoadTest, FromTheBalanceALateRechargeMayHaveBeenPaidAndGoesAgainOnlyByHerChoice) {
    logIn(kDemoUser, kDemoPassword);
    auto screen = openRecharge();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(pickContact(*screen, "周杰"));
    ASSERT_TRUE(checkout_test::tapButton(host(), "50.00"));
    answerLate();
    ASSERT_TRUE(checkout_test::tapButton(host(), "立即充值"));
    ASSERT_TRUE(tapSheetButton("账户余额支付"));
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*screen->view()));
    // The sheet gone.
    host().advance(0.5);
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() == 1; }));
    EXPECT_TRUE(checkout_test::tapButton(host(), "立即充值"));
    EXPECT_TRUE(kit::ActionSheet::visibleSheets().empty())
        << "a second 立即充值 while it waits offers nothing";

    net::HttpClient::timeOutEveryRequest();
    host().settle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find(TamvoRechargeVC::kRechargeDeed), std::string::npos) << words;
    ASSERT_TRUE(pressAlertButton(0));
    host().advance(0.5);
    carryOutLateRequests();
    EXPECT_NEAR(paidPhoneTrades("deposit"), 50.00, 0.005);

    // The same again, twice: she is asked each time; 取消 sends nothing.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(recharge("账户余额支付"));
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(visibleAlert()->message, TamvoRechargeVC::kMayHaveBeenPaidMessage);
        ASSERT_TRUE(pressAlertButton(0));  // 取消
        ASSERT_TRUE(idle());
        EXPECT_FALSE(visibleAlert());
        EXPECT_EQ(phoneTrades(), 1) << "a top-up went out without her choice";
    }
    // 仍要充值: it goes, once.
    ASSERT_TRUE(recharge("账户余额支付"));
    ASSERT_TRUE(visibleAlert());
    ASSERT_EQ(visibleAlert()->message, TamvoRechargeVC::kMayHaveBeenPaidMessage);
    ASSERT_TRUE(pressAlertButton(1));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "支付成功");
    EXPECT_NEAR(paidPhoneTrades("deposit"), 100.00, 0.005);
    EXPECT_EQ(phoneTrades(), 2);
    ASSERT_TRUE(pressAlertButton(0));

    // Answered, the same goes again without a question; so does another amount.
    ASSERT_TRUE(recharge("账户余额支付"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "支付成功");
    ASSERT_TRUE(pressAlertButton(0));
    ASSERT_TRUE(checkout_test::tapButton(host(), "30.00"));
    ASSERT_TRUE(recharge("账户余额支付"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "支付成功");
    EXPECT_NEAR(paidPhoneTrades("deposit"), 180.00, 0.005);
}

// Through the payment client, a recharge whose connection closed after the
// server set up its trade, or that a gateway answered 504: the client never
// got the trade, so nothing was paid, and she is told so (never that it may
// have arrived). The same number and amount go again at once, unasked, and
// are paid once.
TEST_P(RechargeRoadTest, ThroughThePaymentClientAnUnansweredRechargeWasNotPaidAndGoesAgain) {
    enum class Fault { closedAfterTheWork, gatewayPage };
    logIn(kDemoUser, kDemoPassword);
    auto screen = openRecharge();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(pickContact(*screen, "周杰"));
    const double balance = balanceOf(kDemoUser);
    double paid = 0;
    for (const auto fault : {Fault::closedAfterTheWork, Fault::gatewayPage}) {
        SCOPED_TRACE(fault == Fault::closedAfterTheWork ? "closed after the work" : "a gateway's 504");
        const int tradesBefore = phoneTrades();
        if (fault == Fault::closedAfterTheWork)
            closeUnanswered(true);
        else
            answerWithGatewayPages();
        ASSERT_TRUE(recharge("手机客户端支付"));
        ASSERT_TRUE(runUntil([&] {
            host().settle();
            return !screen->isRecharging();
        }));
        ASSERT_TRUE(visibleAlert());
        const auto words = visibleAlert()->message;
        EXPECT_NE(words.find("未付任何款项"), std::string::npos) << words;
        EXPECT_EQ(words.find("可能"), std::string::npos) << words;
        EXPECT_EQ(words.find("暂不知道"), std::string::npos) << words;
        ASSERT_TRUE(pressAlertButton(0));
        EXPECT_EQ(phoneTrades(), tradesBefore + 1) << "the server set up the trade";
        EXPECT_NEAR(paidPhoneTrades("mobile"), paid, 0.005) << "nothing was paid";

        startServer();
        const int paidBefore = postCount("alipaysuccess");
        ASSERT_TRUE(recharge("手机客户端支付"));
        ASSERT_TRUE(runUntil([&] {
            host().advance(0.1);
            return postCount("alipaysuccess") > paidBefore;
        })) << "the same recharge did not go to the payment client";
        paid += 20.00;
        EXPECT_NEAR(paidPhoneTrades("mobile"), paid, 0.005);
        EXPECT_EQ(phoneTrades(), tradesBefore + 2);
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(visibleAlert()->message, "订购成功");
        ASSERT_TRUE(pressAlertButton(0));
    }
    EXPECT_NEAR(balanceOf(kDemoUser), balance, 0.005);
}

// An address book stores numbers as people write them; the form takes the
// digits, as if they were typed. A number typed by hand stays as typed.
TEST_P(RechargeRoadTest, AContactsNumberKeepsOnlyItsDigitsATypedOneStaysAsTyped) {
    logIn(kDemoUser, kDemoPassword);
    auto screen = openRecharge();
    ASSERT_TRUE(screen);
    const struct {
        const char* person;  // stored as
        const char* number;
        const char* carrier;
    } cases[] = {
        {"李华", "18622334455", "中国联通"},  // 186 2233 4455
        {"吴刚", "13012345670", "中国联通"},  // +86 130-1234-5670
        {"郑爽", "13311112223", "中国电信"},  // 0086 (133) 1111-2223
        {"何伟", "18912340001", "中国电信"},  // (+86) 189-1234-0001
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.person);
        ASSERT_TRUE(pickContact(*screen, c.person));
        EXPECT_EQ(screen->numberTF().text(), c.number);
        EXPECT_EQ(screen->typeNameLabel().text(), c.carrier);
        // Goes on to the payment methods, not to "请输入合法的手机号码".
        ASSERT_TRUE(checkout_test::tapButton(host(), "立即充值"));
        EXPECT_FALSE(visibleAlert());
        ASSERT_TRUE(cancelSheet(*screen));
    }

    typeNumber(*screen, "1301234-567");
    EXPECT_EQ(screen->numberTF().text(), "1301234-567");
    ASSERT_TRUE(checkout_test::tapButton(host(), "立即充值"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title, TamvoRechargeVC::kInvalidNumber);
    ASSERT_TRUE(pressAlertButton(0));
}

// A contact's number replaced by a typed one: the carrier row follows the
// field at each key, never naming the contact's carrier for the typed number.
TEST_P(RechargeRoadTest, TheCarrierFollowsATypedNumberThatReplacedAContacts) {
    logIn(kDemoUser, kDemoPassword);
    auto screen = openRecharge();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(pickContact(*screen, "郑爽"));
    ASSERT_EQ(screen->typeNameLabel().text(), "中国电信");
    ASSERT_TRUE(host().tap(screen->numberTF()));
    host().settle();
    ASSERT_TRUE(screen->numberTF().isFirstResponder());
    host().deleteBackward();
    EXPECT_EQ(screen->typeNameLabel().text(), "") << "the field no longer holds a Telecom number";
    while (!screen->numberTF().text().empty()) host().deleteBackward();
    ASSERT_TRUE(host().typeText(kRechargeRoadUnicom));
    host().settle();
    EXPECT_TRUE(screen->numberTF().isFirstResponder());
    EXPECT_EQ(screen->typeNameLabel().text(), "中国联通");
    EXPECT_EQ(screen->numberType(), 2);
    ASSERT_TRUE(checkout_test::tapButton(host(), "立即充值"));
    EXPECT_FALSE(visibleAlert());
    EXPECT_EQ(screen->typeNameLabel().text(), "中国联通");
    EXPECT_TRUE(cancelSheet(*screen));
}

// On the tablet the picker shows over the goods list's pane, under the
// root's search bar: its 取消 lies where a tap reaches it.
TEST_P(RechargeRoadTest, TheContactsPickerIsCancelledAndTheTypedNumberStays) {
    auto screen = openRecharge();
    ASSERT_TRUE(screen);
    typeNumber(*screen, kRechargeRoadUnicom);
    ASSERT_TRUE(checkout_test::tapButton(host(), "通讯录"));
    host().advance(kit::ViewController::modalDuration);
    ASSERT_TRUE(screen->presentedViewController());
    // The picker's own tree: on the tablet it covers the goods list's head.
    EXPECT_TRUE(testing_support::everyControlTappable(screen->presentedViewController()->view().get()));
    ASSERT_TRUE(checkout_test::tapButton(host(), "取消")) << "取消 takes no tap at its centre";
    host().advance(1);
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_TRUE(host::HeadlessHost::isVisible(*screen->view()));
    EXPECT_EQ(screen->numberTF().text(), kRechargeRoadUnicom);
    EXPECT_EQ(screen->typeNameLabel().text(), "中国联通");
}

// The form laid over the goods list goes with its 返回, a search or another
// category, and the category whose goods show is marked again.
TEST_P(RechargeRoadTest, TheTabletFormGoesWithItsBackASearchOrAnotherCategory) {
    if (!tablet()) GTEST_SKIP() << "the phone pushes the form and pops it";
    auto productsTab = this->productsTab();
    auto products = std::dynamic_pointer_cast<TamvoProductVC_iPad>(productsTab);
    ASSERT_TRUE(products);
    EXPECT_EQ(markedRows(*products), std::vector<int>{0});
    ASSERT_TRUE(tapCategoryRow(*products, 1));
    const std::string tablets = products->productList()->list().categoryId();
    EXPECT_EQ(markedRows(*products), std::vector<int>{1});

    auto form = openRecharge();
    ASSERT_TRUE(form);
    EXPECT_EQ(markedRows(*products), std::vector<int>{TamvoCategoryVC_iPad::kRechargeRow});
    ASSERT_TRUE(checkout_test::tapButton(host(), "返回"));
    expectGoodsListShown(*products, *form);
    EXPECT_EQ(markedRows(*products), std::vector<int>{1});
    EXPECT_EQ(products->productList()->list().categoryId(), tablets);

    // A search typed over the form shows its goods, not the form.
    ASSERT_EQ(openRecharge(), form);
    auto* searchBar =
        host().find<kit::SearchBar>([](kit::SearchBar& s) { return host::HeadlessHost::isVisible(s); });
    ASSERT_TRUE(searchBar);
    ASSERT_TRUE(host().tap(*searchBar));
    ASSERT_TRUE(host().typeText("蓝鲸"));
    ASSERT_TRUE(host().pressReturn());
    ASSERT_TRUE(idle());
    expectGoodsListShown(*products, *form);
    EXPECT_EQ(products->productList()->list().keyWords(), "蓝鲸");
    EXPECT_TRUE(markedRows(*products).empty()) << "a search shows no category's goods";

    // Another category, also while the form's contacts picker covers it.
    ASSERT_EQ(openRecharge(), form);
    ASSERT_TRUE(checkout_test::tapButton(host(), "通讯录"));
    host().advance(kit::ViewController::modalDuration);
    ASSERT_TRUE(tapCategoryRow(*products, 3));
    EXPECT_FALSE(form->presentedViewController());
    expectGoodsListShown(*products, *form);
    EXPECT_EQ(markedRows(*products), std::vector<int>{3});
}

// One member's number is not left for the next.
TEST_P(RechargeRoadTest, ALogoutEmptiesTheFormForTheNextMember) {
    logIn(kDemoUser, kDemoPassword);
    auto screen = openRecharge();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(pickContact(*screen, "周杰"));
    ASSERT_TRUE(checkout_test::tapButton(host(), "50.00"));
    ASSERT_EQ(screen->typeNameLabel().text(), "中国联通");

    logOut();
    logIn(kSecondUser, kSecondPassword);
    ASSERT_TRUE(idle());
    EXPECT_EQ(screen->numberTF().text(), "");
    EXPECT_EQ(screen->typeNameLabel().text(), "");
    EXPECT_FALSE(screen->typeImageView().image());
    EXPECT_EQ(screen->priceIndex(), 0u);
    ASSERT_TRUE(checkout_test::tapButton(host(), "立即充值"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title, TamvoRechargeVC::kInvalidNumber);
    ASSERT_TRUE(pressAlertButton(0));

    // A number typed before logging in stays for the member who logs in.
    logOut();
    typeNumber(*screen, kRechargeRoadUnicom);
    logIn(kSecondUser, kSecondPassword);
    EXPECT_EQ(screen->numberTF().text(), kRechargeRoadUnicom);
}

}  // namespace

TAMVO_BOTH_IDIOMS(RechargeRoadTest);

}  // namespace recharge_road_test
