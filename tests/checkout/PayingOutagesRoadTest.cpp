// Paying the cart from the balance as the demo member does it, on both
// devices, from the 购物车 tab: 结算, a coupon on the accessory, 确定 and
// 账户余额支付, while the sample server fails. The spinner shows over the
// settlement at once and leaves its 返回 live, more taps send nothing, and
// what the person is told is true. Refused or answered with an error page:
// no order was stored, and one is stored and paid once the server is back.
// Hung: the outcome is not known yet, then that it was not stored. Late (the
// server stores the order after the program gave up): never "not done";
// the program finds the order among the unpaid ones with the coupon spent,
// and neither stores a second order nor spends the coupon twice, whether
// the person tries again or left the settlement. Stopped and resumed (the
// server holds the look-ups and the screens' loads too, then carries all
// out at once, the look-ups first): a look-up read before the save proves
// nothing; she is told within seconds of the resume, where she is, that the
// order was stored, and no second save goes out.

#include <gtest/gtest.h>

#include "CheckoutRoadSupport.h"

#include <algorithm>
#include <memory>
#include <string>

#include "goods/TamvoGoodsVC.h"
#include "net/HttpClient.h"
#include "server/core/Database.h"
#include "services/TamvoUnsettledSends.h"
#include "support/GoodsDetailSteps.h"
#include "support/ServerRequestLog.h"
#include "support/TapOutcome.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoTourStops.h"

namespace paying_outages_road_test {

namespace {

constexpr const char* kCoupon = "C20001";
constexpr const char* kBalance = "账户余额支付";
// Real seconds a second request would have taken to reach the server.
constexpr double kSecondSendGrace = 0.3;

class PayingOutagesRoadTest : public checkout_test::CheckoutRoad {
  protected:
    void SetUp() override {
        CheckoutRoad::SetUp();
        logIn(kDemoUser, kDemoPassword);
        addToCart(accessoryLine());
        ordersBefore_ = ordersOfTheMember();
        balanceBefore_ = balanceOf(kDemoUser);
    }

    // 购物车 tab → 结算, the coupon chosen on the accessory line.
    std::shared_ptr<TamvoOrderPayViewController> settlementWithTheCoupon() {
        if (!tapTab(TamvoTourStop::cartTab)) return nullptr;
        auto cart = shownCart(root());
        if (!cart || !host().tap(cart->settleButton()) || !idle()) return nullptr;
        auto screen = settlement();
        if (!screen || !screen->model().address()) return nullptr;
        auto* couponButton = host().find<TamvoCustomOrderButton>(
            [](TamvoCustomOrderButton& b) { return host::HeadlessHost::isVisible(b); });
        if (!couponButton || !host().tap(*couponButton) || !idle()) return nullptr;
        auto* coupon = host().findByText(std::string("消费卷编号：") + kCoupon);
        if (!coupon || !host().tapAt(host::HeadlessHost::screenCenter(*coupon)) || !idle()) return nullptr;
        if (!screen->model().coupon()) return nullptr;
        billed_ = screen->model().total();
        return screen;
    }
    // The detail of goods 7 opened over what shows, its first variant taken
    // with 预定: the settlement of an order of that one goods.
    std::shared_ptr<TamvoOrderPayViewController> preOrderSettlement() {
        testing_support::GoodsDetailSteps goods(host());
        auto detail = std::dynamic_pointer_cast<TamvoGoodsVC>(
            open(testing_support::GoodsDetailSteps::registerGoods(idiom(), "7")));
        if (!detail || !idle()) return nullptr;
        goods.chooseVariant(*detail, "预定");
        if (!goods.tapView(*goods.button("预定"), *detail) || !idle()) return nullptr;
        auto screen = settlement();
        if (!screen || !screen->model().address()) return nullptr;
        return screen;
    }
    // 确定 and the balance in the sheet; the sheet gone.
    bool payFromTheBalance() {
        if (!confirm() || !tapSheetButton(kBalance)) return false;
        host().advance(0.5);
        return true;
    }

    // Server-side facts.
    int ordersOfTheMember() {
        return int(sampleServer()
                       .database()
                       .query("SELECT id FROM orders WHERE member_id = ? AND state != 'cancelled'",
                              {memberIdOf(kDemoUser)})
                       .size());
    }
    int newOrders() { return ordersOfTheMember() - ordersBefore_; }
    // 确定 again: the unsettled save goes again as it is, or the sheet asks
    // the way of paying once more.
    // A word over the screen may take her taps for a moment: she taps again
    // once it lets her.
    void confirmAgain() {
        bool tapped = confirm();
        for (int tries = 0; !tapped && tries < 6; ++tries) {
            host().advance(0.5);
            tapped = confirm();
        }
        ASSERT_TRUE(tapped) << "确定 cannot be tapped";
        tapSheetButton(kBalance);
        host().settle();
    }
    // The server stopped, then the program's wait given up; the look-up that
    // follows goes out while it is still stopped, and is held too. With
    // `stopsAt`, the server stops as that request is sent (what the save
    // reads first is answered).
    void payWhileStoppedAndGiveUp(TamvoOrderPayViewController& screen, bool leave = false,
                                  const std::string& stopsAt = {}) {
        suspendServerAtSendOf(stopsAt);
        ASSERT_TRUE(payFromTheBalance());
        host().settle();
        EXPECT_TRUE(tap_outcome::waitsOver(*screen.view()));
        ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() == 1; }));
        if (leave) {
            ASSERT_TRUE(checkout_test::tapButton(host(), "返回"));
            host().advance(1);
            EXPECT_FALSE(settlement()) << "返回 was taken during the wait";
        }
        tap_outcome::saidOnceGivenUp(host());
        pressAlertButton(0);
    }
    // Paid while stopped, the wait given up and its look-up held as well;
    // the server resumes with the look-ups first (the look-up reads before
    // the save is carried out) and she taps 确定 again at once: what she is
    // told in the 10 s after.
    std::vector<std::string> payStoppedThenRetryAtTheResume(TamvoOrderPayViewController& screen,
                                                            const testing_support::ServerRequestLog& log,
                                                            const std::string& stopsAt = {}) {
        const auto answered = log.size();
        payWhileStoppedAndGiveUp(screen, false, stopsAt);
        const auto held = sampleServer().heldRequests();
        host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
        EXPECT_TRUE(heldMoreThan(held)) << "the look-up did not go out";
        // Nothing since it stopped (the reads before the save were answered).
        EXPECT_EQ(stopsAt.empty() ? log.size() - answered : log.count(stopsAt, answered), 0u)
            << "a stopped server carries out nothing";
        resumeServer(server::ResumeOrder::lookUpsFirst);
        EXPECT_EQ(newOrders(), 1) << "the server stored the held save";
        EXPECT_TRUE(idle());
        confirmAgain();
        return toldWithin(10);
    }
    // Waits (real time) until the server holds more than `held` requests.
    bool heldMoreThan(std::size_t held) {
        return runUntil([&] {
            host().settle();
            return sampleServer().heldRequests() > held;
        });
    }
    std::vector<std::string> toldWithin(double seconds) {
        return tap_outcome::toldWithin(
            host(), seconds, [&] { ASSERT_TRUE(idle()); }, tap_outcome::Alerts::readAndClosed);
    }
    std::string couponState() {
        auto row =
            sampleServer().database().queryOne("SELECT status FROM coupons WHERE coupon_num = ?", {kCoupon});
        return row ? row->text("status") : "";
    }
    // How many of the words told say something was done.
    static int toldDone(const std::vector<std::string>& told) {
        return int(std::count_if(told.begin(), told.end(), [](const std::string& words) {
            return words.find("成功") != std::string::npos && !tap_outcome::saysNotDone(words);
        }));
    }
    // The order the member's newest unpaid orders show first.
    std::string newestUnpaid() {
        auto unpaid = ordersOfType(0);
        return unpaid.empty() ? "" : unpaid.front()->orderId();
    }

    int ordersBefore_ = 0;
    double balanceBefore_ = 0;
    double billed_ = 0;
};

// Refused and error pages: nothing was stored, which the settlement says;
// once the server answers, 确定 stores and pays one order.
TEST_P(PayingOutagesRoadTest, RefusedOrErringTheSettlementSaysNoOrderWasStoredAndPaysOnceTheServerIsBack) {
    enum class Fault { refused, errorPages };
    for (const auto fault : {Fault::refused, Fault::errorPages}) {
        SCOPED_TRACE(fault == Fault::refused ? "refused" : "error pages");
        backToTheTabs();
        ordersBefore_ = ordersOfTheMember();
        auto screen = settlementWithTheCoupon();
        ASSERT_TRUE(screen);
        if (fault == Fault::refused) {
            stopServer();
        } else {
            answerWithErrorPages();
        }
        ASSERT_TRUE(payFromTheBalance());
        ASSERT_TRUE(runUntil([&] {
            host().advance(0.1);
            return !screen->isPaying();
        }));
        host().settle();
        const auto words = tap_outcome::wordsShown();
        EXPECT_TRUE(tap_outcome::saysNotDone(words)) << words;
        EXPECT_NE(words.find(TamvoOrderPayViewController::kSaveDeed), std::string::npos) << words;
        EXPECT_EQ(settlement(), screen) << "the settlement stays for another try";
        host().advance(3);

        startServer();
        EXPECT_EQ(newOrders(), 0);
        EXPECT_EQ(couponState(), "2") << "the coupon is still hers";
        ASSERT_TRUE(payFromTheBalance()) << "a failed save leaves the payment ways to choose again";
        ASSERT_TRUE(idle());
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(visibleAlert()->message, "支付成功");
        EXPECT_EQ(newOrders(), 1);
        EXPECT_NE(couponState(), "2") << "spent";
        EXPECT_NEAR(balanceOf(kDemoUser), balanceBefore_ - billed_, 0.005);
        ASSERT_TRUE(pressAlertButton(0));
        idle();
        // The next round pays another accessory with a coupon of its own.
        sampleServer().database().run("UPDATE coupons SET status = 2, order_id = NULL WHERE coupon_num = ?",
                                      {kCoupon});
        addToCart(accessoryLine());
        balanceBefore_ = balanceOf(kDemoUser);
    }
}

// Hung: the outcome is not known; once the server answers the program looks
// and says the order was not stored; 确定 stores and pays one.
TEST_P(PayingOutagesRoadTest, HungTheOutcomeIsNotKnownThenFoundNotStoredAndAConfirmPaysOnce) {
    auto screen = settlementWithTheCoupon();
    ASSERT_TRUE(screen);
    hangServer();
    ASSERT_TRUE(payFromTheBalance());
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*screen->view()));
    net::HttpClient::timeOutEveryRequest();
    host().settle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_FALSE(words.empty()) << "a time-out is not swallowed in silence";
    EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    pressAlertButton(0);

    startServer();
    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(tap_outcome::answersIn(host()));
    // Not found once proves nothing yet: a second look-up must agree.
    host().advance(TamvoUnsettledSends::kSettle + 0.5);
    ASSERT_TRUE(tap_outcome::answersIn(host()));
    host().settle();
    // What was found stays in front until she closes it.
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message,
              TamvoUnsettledSends::wordsFor(TamvoOrderPayViewController::kSaveDeed,
                                            TamvoUnsettledSends::Outcome::notCarriedOut));
    EXPECT_EQ(newOrders(), 0);
    ASSERT_TRUE(pressAlertButton(0));

    ASSERT_TRUE(confirm());
    ASSERT_TRUE(idle());
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "支付成功");
    EXPECT_EQ(newOrders(), 1);
    EXPECT_NEAR(balanceOf(kDemoUser), balanceBefore_ - billed_, 0.005);
}

// Late, with two more taps during the wait and a try again after it: one
// order is stored and paid, the coupon spent once.
TEST_P(PayingOutagesRoadTest, LateARetryPaysTheStoredOrderAndStoresNoSecond) {
    auto screen = settlementWithTheCoupon();
    ASSERT_TRUE(screen);
    answerLate();
    ASSERT_TRUE(payFromTheBalance());
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*screen->view()));
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() == 1; }));
    EXPECT_TRUE(confirm());
    EXPECT_TRUE(confirm());
    EXPECT_FALSE(runUntil([&] { return sampleServer().heldRequests() > 1; }, kSecondSendGrace))
        << "only one save went out";

    net::HttpClient::timeOutEveryRequest();
    host().settle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find(TamvoOrderPayViewController::kSaveDeed), std::string::npos) << words;
    pressAlertButton(0);
    carryOutLateRequests();
    EXPECT_EQ(newOrders(), 1);
    EXPECT_NE(couponState(), "2") << "the stored order took the coupon";
    EXPECT_TRUE(cartList().lines.empty()) << "the order took the cart's lines";

    // Tried again before the program looked: it looks first and pays what
    // the server stored. What it found and the payment stay in front, in
    // one word, until she closes it.
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(idle());
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message,
              TamvoUnsettledSends::wordsFor(TamvoOrderPayViewController::kSaveDeed,
                                            TamvoUnsettledSends::Outcome::carriedOut) +
                  "，支付成功");
    ASSERT_TRUE(pressAlertButton(0));
    host().advance(2);
    EXPECT_FALSE(visibleAlert()) << "the order was told twice: " << tap_outcome::wordsShown();
    EXPECT_EQ(newOrders(), 1) << "the retry stored a second order";
    EXPECT_NEAR(balanceOf(kDemoUser), balanceBefore_ - billed_, 0.005);
    EXPECT_TRUE(isPaid(screen->model().orderId()));
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

// Late, and the person closed the settlement: the program looks on its own,
// says the order was stored, and it waits among the unpaid ones.
TEST_P(PayingOutagesRoadTest, LateAndClosedTheProgramFindsTheOrderAmongTheUnpaidOnes) {
    auto screen = settlementWithTheCoupon();
    ASSERT_TRUE(screen);
    answerLate();
    ASSERT_TRUE(payFromTheBalance());
    host().settle();
    // Taken by the server before the program gives up: else the late server
    // might carry it out only after the look-up read what it changes.
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() == 1; }));
    // The bar's 返回 is live while it waits.
    ASSERT_TRUE(checkout_test::tapButton(host(), "返回"));
    host().advance(1);
    EXPECT_FALSE(settlement()) << "返回 was taken during the wait";
    screen.reset();
    tap_outcome::saidOnceGivenUp(host());
    pressAlertButton(0);
    carryOutLateRequests();

    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(idle());
    host().settle();
    const auto found = tap_outcome::wordsShown();
    EXPECT_NE(found.find("提交订单已成功"), std::string::npos) << found;
    EXPECT_EQ(newOrders(), 1);
    const auto orderId = newestUnpaid();
    ASSERT_FALSE(orderId.empty());
    EXPECT_FALSE(isPaid(orderId)) << "nobody was there to pay it";
    EXPECT_DOUBLE_EQ(balanceOf(kDemoUser), balanceBefore_);
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

// Stopped, and resumed with the look-ups carried out before the save: the
// look-up asked while it was stopped reads the cart before the order took
// its lines, which proves nothing. 确定 right after the resume waits for a
// look-up that settles it; she is told the order was stored, it is paid,
// and no second save goes out.
TEST_P(PayingOutagesRoadTest, StoppedAndResumedLookUpsFirstTheOrderIsFoundAndARetryStoresNoSecond) {
    testing_support::ServerRequestLog log(sampleServer());
    auto screen = settlementWithTheCoupon();
    ASSERT_TRUE(screen);
    const int countsChanged = postCount("addOrderNum");
    const auto answered = log.size();
    std::vector<std::string> told;
    ASSERT_NO_FATAL_FAILURE(told = payStoppedThenRetryAtTheResume(*screen, log));
    EXPECT_TRUE(tap_outcome::anyHolds(told, "提交订单已成功")) << tap_outcome::joined(told);
    EXPECT_TRUE(tap_outcome::anyHolds(told, "支付成功")) << tap_outcome::joined(told);
    EXPECT_EQ(toldDone(told), 1) << "one order told more than once: " << tap_outcome::joined(told);
    for (const auto& words : told) EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_EQ(log.count("order!save.action", answered), 1u) << "the retry sent the order a second time";
    EXPECT_EQ(newOrders(), 1);
    EXPECT_NE(couponState(), "2") << "the stored order took the coupon";
    EXPECT_NEAR(balanceOf(kDemoUser), balanceBefore_ - billed_, 0.005);
    EXPECT_GT(postCount("addOrderNum"), countsChanged)
        << "the unpaid orders' count was not brought up to date";
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

// Stopped, and she taps 确定 again while it is still stopped, the look-up
// already held: once the server resumes (as the requests came), she is told
// the order was stored and that one is paid; the retry pays the stored
// order, never an order with no id (which the server took for a top-up).
TEST_P(PayingOutagesRoadTest, StoppedAndConfirmedAgainDuringTheWaitTheStoredOrderIsPaidOnce) {
    testing_support::ServerRequestLog log(sampleServer());
    auto screen = settlementWithTheCoupon();
    ASSERT_TRUE(screen);
    const auto answered = log.size();
    ASSERT_NO_FATAL_FAILURE(payWhileStoppedAndGiveUp(*screen));
    const auto held = sampleServer().heldRequests();
    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(heldMoreThan(held)) << "the look-up did not go out";
    ASSERT_NO_FATAL_FAILURE(confirmAgain());
    resumeServer(server::ResumeOrder::asTheyCame);
    const auto told = toldWithin(10);
    EXPECT_TRUE(tap_outcome::anyHolds(told, "提交订单已成功")) << tap_outcome::joined(told);
    EXPECT_TRUE(tap_outcome::anyHolds(told, "支付成功")) << tap_outcome::joined(told);
    EXPECT_EQ(toldDone(told), 1) << "one order told more than once: " << tap_outcome::joined(told);
    for (const auto& words : told) EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_FALSE(tap_outcome::anyHolds(told, "缺少参数")) << tap_outcome::joined(told);
    EXPECT_EQ(log.count("order!save.action", answered), 1u) << "the retry sent the order a second time";
    EXPECT_EQ(newOrders(), 1);
    EXPECT_NEAR(balanceOf(kDemoUser), balanceBefore_ - billed_, 0.005);
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

// Stopped long enough for the look-ups to wait their longest, and she went
// back to 购物车 during the wait: once the server resumes (in either order)
// and answers the cart she reloads, she is told there within seconds that
// the order was stored, and the cart shows that it took the line.
TEST_P(PayingOutagesRoadTest, StoppedAndLeftForTheCartSheIsToldThereOnceTheServerResumes) {
    for (const auto order : {server::ResumeOrder::lookUpsFirst, server::ResumeOrder::asTheyCame}) {
        SCOPED_TRACE(order == server::ResumeOrder::lookUpsFirst ? "look-ups first" : "as they came");
        backToTheTabs();
        ordersBefore_ = ordersOfTheMember();
        auto screen = settlementWithTheCoupon();
        ASSERT_TRUE(screen);
        payWhileStoppedAndGiveUp(*screen, true);
        screen.reset();
        auto cart = shownCart(root());
        ASSERT_TRUE(cart) << "返回 leads back to the cart";
        // Each look-up is held and given up in turn; the next waits longer.
        for (double wait = TamvoUnsettledSends::kFirstLook; wait < TamvoUnsettledSends::kLongestWait;
             wait *= 2) {
            const auto held = sampleServer().heldRequests();
            host().advance(wait + 0.5);
            ASSERT_TRUE(heldMoreThan(held)) << "the look-up did not go out";
            net::HttpClient::timeOutEveryRequest();
            host().settle();
        }
        // The cart asked again, held as well: the first answer after the resume.
        const auto held = sampleServer().heldRequests();
        auto* reload = host().findByText("重新加载");
        ASSERT_TRUE(reload) << "the cart says its list could not be loaded";
        ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(*reload)));
        ASSERT_TRUE(heldMoreThan(held));

        resumeServer(order);
        const auto told = toldWithin(10);
        EXPECT_TRUE(tap_outcome::anyHolds(told, "提交订单已成功")) << tap_outcome::joined(told);
        for (const auto& words : told) EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
        EXPECT_EQ(shownCart(root()), cart) << "she is where she went";
        EXPECT_TRUE(cart->model().isEmpty()) << "the cart still lists the line the order took";
        EXPECT_EQ(newOrders(), 1);
        EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
        // The next round orders another accessory with the coupon afresh.
        sampleServer().database().run("UPDATE coupons SET status = 2, order_id = NULL WHERE coupon_num = ?",
                                      {kCoupon});
        addToCart(accessoryLine());
    }
}

// The same for an order of one goods (预定 on its detail), which has no cart
// line to stop a second order. The server stops as the save is sent, once
// the unpaid orders it reads first were answered: the look-up asked while
// it was stopped reads the unpaid orders before the save is carried out;
// 确定 right after the resume stores nothing twice, and she is told the
// order was stored.
TEST_P(PayingOutagesRoadTest, StoppedAndResumedLookUpsFirstAnOrderOfOneGoodsIsFoundAndStoredOnce) {
    testing_support::ServerRequestLog log(sampleServer());
    auto screen = preOrderSettlement();
    ASSERT_TRUE(screen);
    ordersBefore_ = ordersOfTheMember();
    const auto answered = log.size();
    std::vector<std::string> told;
    ASSERT_NO_FATAL_FAILURE(told = payStoppedThenRetryAtTheResume(*screen, log, "order!savePreOrder.action"));
    EXPECT_TRUE(tap_outcome::anyHolds(told, "提交订单已成功")) << tap_outcome::joined(told);
    for (const auto& words : told) EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_EQ(log.count("order!savePreOrder.action", answered), 1u)
        << "the retry sent the order a second time";
    EXPECT_EQ(newOrders(), 1);
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

// She already holds an unpaid order of the same goods (her balance did not
// cover it). Her next 预定 of it gets no answer while the server is stopped,
// and the goods sell out before it resumes, so the server refuses the held
// save. The look-ups find only the older order, which is not this one: she
// is told the order was not stored, and the older one is not paid for her.
TEST_P(PayingOutagesRoadTest, AnOlderUnpaidOrderOfTheSameGoodsIsNotTakenForAPreOrderNeverStored) {
    auto& database = sampleServer().database();
    database.run("UPDATE members SET balance = 0 WHERE username = ?", {kDemoUser});
    auto first = preOrderSettlement();
    ASSERT_TRUE(first);
    ASSERT_TRUE(payFromTheBalance());
    ASSERT_TRUE(idle());
    while (visibleAlert()) pressAlertButton(0);
    const auto older = newestUnpaid();
    ASSERT_FALSE(older.empty());
    first.reset();
    backToTheTabs();
    database.run("UPDATE members SET balance = ? WHERE username = ?", {balanceBefore_, kDemoUser});
    ordersBefore_ = ordersOfTheMember();

    auto screen = preOrderSettlement();
    ASSERT_TRUE(screen);
    ASSERT_NO_FATAL_FAILURE(payWhileStoppedAndGiveUp(*screen, false, "order!savePreOrder.action"));
    const auto held = sampleServer().heldRequests();
    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    EXPECT_TRUE(heldMoreThan(held)) << "the look-up did not go out";
    database.run("UPDATE product SET stock = 0 WHERE goods_id = 7");
    resumeServer(server::ResumeOrder::asTheyCame);
    const auto told = toldWithin(10);
    EXPECT_TRUE(tap_outcome::anyHolds(told, "提交订单未成功")) << tap_outcome::joined(told);
    EXPECT_FALSE(tap_outcome::anyHolds(told, "支付成功")) << tap_outcome::joined(told);
    EXPECT_FALSE(tap_outcome::anyHolds(told, "提交订单已成功")) << tap_outcome::joined(told);
    EXPECT_EQ(newOrders(), 0);
    EXPECT_EQ(newestUnpaid(), older) << "the older order was paid for this one";
    EXPECT_DOUBLE_EQ(balanceOf(kDemoUser), balanceBefore_);
}

TAMVO_BOTH_IDIOMS(PayingOutagesRoadTest);

}  // namespace

}  // namespace paying_outages_road_test
