// Paying and deleting an unpaid order from the order list as the demo member
// does it, by taps from the 更多 tab on both devices, while the sample server
// fails. The spinner shows over the list and a second tap sends nothing.
// Late (the server does it after the program gave up): the outcome is not
// known yet, never "not done"; the program looks once the server answers,
// and paying again charges nothing more. A payment the server refuses is
// told in the server's words; a deletion that could not reach it says it
// was not done.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MoreTabSteps.h"
#include "kit/TableView.h"
#include "net/HttpClient.h"
#include "orders/OrderCardFigures.h"
#include "server/core/Database.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoUnsettledSends.h"
#include "support/TapOutcome.h"
#include "ui/TamvoCustomOrderButton.h"

namespace order_pay_outages_road_test {

namespace {

// Real seconds a second request would have taken to reach the server.
constexpr double kSecondSendGrace = 0.3;

class OrderPayOutagesRoadTest : public orders_steps::MoreTabRoadTest {
  protected:
    void SetUp() override {
        MoreTabRoadTest::SetUp();
        logIn(kDemoUser, kDemoPassword);
        list_ = openOrders(0);
        ASSERT_TRUE(list_);
        // The order the balance can pay.
        const double balance = balanceOf(kDemoUser);
        for (const auto& order : list_->model().orders()) {
            double amount = order->postPrice();
            for (const auto& line : *order->orderArray())
                amount += base::json::doubleValue(line, "producttotalprice");
            if (amount <= balance) {
                orderId_ = order->orderId();
                amount_ = amount;
            }
        }
        ASSERT_FALSE(orderId_.empty());
    }
    // A button of the order's card: "付款", or the delete button without a title.
    TamvoCustomOrderButton* cardButton(const std::string& title) {
        const auto& orders = list_->model().orders();
        for (std::size_t i = 0; i < orders.size(); ++i) {
            if (orders[i]->orderId() == orderId_)
                list_->orderTable().scrollToRowAtIndexPath(kit::IndexPath::forRow(int(i), 0),
                                                           kit::TableViewScrollPosition::Top, false);
        }
        host().advance(0.1);
        return host().find<TamvoCustomOrderButton>([&](TamvoCustomOrderButton& b) {
            return b.orderId() == orderId_ && b.currentTitle() == title && host::HeadlessHost::isVisible(b);
        });
    }
    bool tapCard(const std::string& title) {
        auto* button = cardButton(title);
        return button && host().tap(*button);
    }
    std::string orderState() {
        auto row = sampleServer().database().queryOne("SELECT state FROM orders WHERE id = ?",
                                                      {std::stoll(orderId_)});
        return row ? row->text("state") : std::string();
    }
    // The request reached the late server, and no second one follows.
    void expectOneHeld() {
        ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() == 1; }));
    }
    void expectNoSecondSend() {
        EXPECT_FALSE(runUntil([&] { return sampleServer().heldRequests() > 1; }, kSecondSendGrace))
            << "a second tap sent again";
    }
    // The program gives up; what it says is not "not done".
    void giveUpAndExpectNotKnown(const std::string& deed) {
        net::HttpClient::timeOutEveryRequest();
        host().settle();
        const auto words = tap_outcome::wordsShown();
        EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
        EXPECT_NE(words.find(deed), std::string::npos) << words;
        pressAlertButton(0);
    }

    std::shared_ptr<TamvoOrderListViewController> list_;
    std::string orderId_;
    double amount_ = 0;
};

TEST_P(OrderPayOutagesRoadTest, LateAPaymentIsFoundPaidAndATapAgainChargesNothingMore) {
    const double before = balanceOf(kDemoUser);
    answerLate();
    ASSERT_TRUE(tapCard("付款"));
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*list_->view()));
    expectOneHeld();
    ASSERT_TRUE(tapCard("付款"));
    expectNoSecondSend();
    giveUpAndExpectNotKnown(TamvoOrderListViewController::kPayDeed);
    carryOutLateRequests();
    EXPECT_EQ(orderState(), "paid");
    EXPECT_NEAR(balanceOf(kDemoUser), before - amount_, 0.005);

    // Paid again before the program looked: it looks first, says it is
    // paid, in one word, and charges nothing.
    ASSERT_TRUE(tapCard("付款"));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message,
              TamvoUnsettledSends::wordsFor(TamvoOrderListViewController::kPayDeed,
                                            TamvoUnsettledSends::Outcome::carriedOut));
    EXPECT_NEAR(balanceOf(kDemoUser), before - amount_, 0.005);
    ASSERT_TRUE(pressAlertButton(0));
    host().advance(2);
    EXPECT_FALSE(visibleAlert()) << "the payment was told twice: " << tap_outcome::wordsShown();
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

TEST_P(OrderPayOutagesRoadTest, APaymentTheServerRefusesIsToldInItsWords) {
    // Paid meanwhile (another device): the card still shows it unpaid.
    sampleServer().database().run("UPDATE orders SET state = 'paid', paid_at = datetime('now') WHERE id = ?",
                                  {std::stoll(orderId_)});
    ASSERT_TRUE(tapCard("付款"));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "该订单无需支付");
}

TEST_P(OrderPayOutagesRoadTest, ADeletionRefusedSaysSoAndALateOneIsFoundDone) {
    stopServer();
    ASSERT_TRUE(tapCard(""));
    ASSERT_TRUE(pressAlertButton(0));  // 确定
    ASSERT_TRUE(runUntil([&] {
        host().settle();
        return !list_->isPayUnderWay();
    }));
    host().settle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_TRUE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find(TamvoOrderListViewController::kDeleteDeed), std::string::npos) << words;
    EXPECT_TRUE(cardButton("")) << "the card stays";
    host().advance(3);
    startServer();
    EXPECT_EQ(orderState(), "unpaid");

    answerLate();
    ASSERT_TRUE(tapCard(""));
    ASSERT_TRUE(pressAlertButton(0));
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*list_->view()));
    expectOneHeld();
    giveUpAndExpectNotKnown(TamvoOrderListViewController::kDeleteDeed);
    carryOutLateRequests();
    EXPECT_EQ(orderState(), "cancelled");
    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(idle());
    host().settle();
    const auto found = tap_outcome::wordsShown();
    EXPECT_NE(found.find("删除订单已成功"), std::string::npos) << found;
    ASSERT_TRUE(settleRoad());
    for (const auto& order : list_->model().orders()) EXPECT_NE(order->orderId(), orderId_);
}

TAMVO_BOTH_IDIOMS(OrderPayOutagesRoadTest);

}  // namespace

}  // namespace order_pay_outages_road_test
