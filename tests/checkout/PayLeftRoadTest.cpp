// A pay she left during its wait, on both devices against the sample
// server: 购物车 → 结算 → 确定/去支付 → 账户余额支付 while the server is
// stopped; she gives up waiting, goes back to the cart, which still lists
// the line while it asks the stopped server again, and settles it once more.
// Once the server resumes, the program finds the order stored: the second
// settlement gives up the line the order took (it would send the order
// again, to be refused), and she is told, in front of the cart, that the
// order was stored and is not yet paid, with 去支付 to her unpaid orders on
// 更多. The order waits there unpaid, her balance untouched: nothing paid it
// for her, and nothing was sent twice.

#include <gtest/gtest.h>

#include "CheckoutRoadSupport.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/NavigationController.h"
#include "member/TamvoMoreMenu.h"
#include "member/TamvoMoreViewController.h"
#include "orders/TamvoOrderListViewController.h"
#include "services/TamvoUnsettledSends.h"
#include "support/ServerRequestLog.h"
#include "support/TapOutcome.h"
#include "ui/TamvoTapWait.h"
#include "ui/TamvoTourStops.h"

namespace pay_left_road_test {

namespace {

class PayLeftRoadTest : public checkout_test::CheckoutRoad {
  protected:
    void SetUp() override {
        CheckoutRoad::SetUp();
        logIn(kDemoUser, kDemoPassword);
        addToCart(accessoryLine());
        balanceBefore_ = balanceOf(kDemoUser);
        for (const auto& order : ordersOfType(0)) unpaidBefore_.insert(order->orderId());
    }
    // The unpaid orders stored since the test began.
    TamvoShopCartManager::Lines newUnpaid() {
        TamvoShopCartManager::Lines added;
        for (const auto& order : ordersOfType(0))
            if (!unpaidBefore_.count(order->orderId())) added.push_back(order);
        return added;
    }

    // Waits (real time) until the stopped server holds more than `held` requests.
    bool heldMoreThan(std::size_t held) {
        return runUntil([&] {
            host().settle();
            return sampleServer().heldRequests() > held;
        });
    }
    // The alert that offers a way on, within `seconds` of the clock; any
    // other alert before it is read and closed. Its words, or none.
    std::optional<testing_support::ShownAlert> followUpWithin(double seconds,
                                                              std::vector<std::string>& told) {
        for (double passed = 0; passed < seconds; passed += 0.25) {
            host().advance(0.25);
            idle();
            auto shown = visibleAlert();
            if (!shown) continue;
            if (shown->tag == TamvoTapWait::kFollowUpTag) return shown;
            told.push_back(shown->message);
            pressAlertButton(0);
        }
        return std::nullopt;
    }
    // The order list 更多 shows: on the phone the tab's top screen, on the
    // tablet the hub pane's.
    std::shared_ptr<TamvoOrderListViewController> ordersOnMore() {
        auto more = std::dynamic_pointer_cast<TamvoMoreViewController>(tabScreen(TamvoTourStop::moreTab));
        if (!more) return nullptr;
        auto* stack = tablet() ? dynamic_cast<kit::NavigationController*>(
                                     more->childViewControllers()[std::size_t(TamvoMoreMenu::hubPane)].get())
                               : more->navigationController();
        auto list = std::dynamic_pointer_cast<TamvoOrderListViewController>(stack ? stack->topViewController()
                                                                                  : nullptr);
        return list && host::HeadlessHost::isVisible(*list->view()) ? list : nullptr;
    }

    double balanceBefore_ = 0;
    std::set<std::string> unpaidBefore_;
};

TEST_P(PayLeftRoadTest, APayLeftDuringItsWaitIsToldStoredAndUnpaidWithTheWayToPayIt) {
    testing_support::ServerRequestLog log(sampleServer());
    ASSERT_TRUE(tapTab(TamvoTourStop::cartTab));
    auto cart = shownCart(root());
    ASSERT_TRUE(cart);
    ASSERT_TRUE(host().tap(cart->settleButton()) && idle());
    auto first = settlement();
    ASSERT_TRUE(first && first->model().address());
    const auto answered = log.size();

    suspendServer();
    ASSERT_TRUE(confirm() && tapSheetButton("账户余额支付"));
    host().advance(0.5);
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() == 1; }));
    tap_outcome::saidOnceGivenUp(host());
    ASSERT_TRUE(pressAlertButton(0));
    // She goes back to the cart: it asks the stopped server again and lists the line meanwhile.
    ASSERT_TRUE(checkout_test::tapButton(host(), "返回"));
    host().advance(1);
    EXPECT_FALSE(settlement()) << "返回 was taken during the wait";
    first.reset();
    ASSERT_EQ(shownCart(root()), cart);
    const auto held = sampleServer().heldRequests();
    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(heldMoreThan(held)) << "the look-up did not go out";
    ASSERT_FALSE(cart->model().isEmpty());
    ASSERT_TRUE(host().tap(cart->settleButton()));
    host().advance(1);
    auto second = settlement();
    ASSERT_TRUE(second) << "结算 again";
    ASSERT_EQ(second->model().lines().size(), 1u);

    resumeServer(server::ResumeOrder::asTheyCame);
    std::vector<std::string> toldBefore;
    const auto found = followUpWithin(10, toldBefore);
    ASSERT_TRUE(found) << "not told what is left of the order: " << tap_outcome::joined(toldBefore);
    for (const auto& words : toldBefore) EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    const auto unpaid = newUnpaid();
    ASSERT_EQ(unpaid.size(), 1u);
    const auto& order = *unpaid.front();
    EXPECT_EQ(found->message, "已为您核对：提交订单已成功（订单号：" + order.orderSn() + "），订单尚未支付");
    EXPECT_EQ(found->buttons, (std::vector<std::string>{"确定", "去支付"}));
    EXPECT_FALSE(settlement()) << "the second settlement still lists the line the order took";
    EXPECT_FALSE(isPaid(order.orderId())) << "paid though she left before paying";
    EXPECT_DOUBLE_EQ(balanceOf(kDemoUser), balanceBefore_);
    EXPECT_EQ(log.count("order!save.action", answered), 1u) << "the order was sent again";
    EXPECT_EQ(log.count("order!pay.action", answered), 0u);
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);

    // 去支付: her unpaid orders on 更多, this one among them.
    ASSERT_TRUE(pressAlertButton(1));
    ASSERT_TRUE(idle());
    host().advance(1);
    auto list = ordersOnMore();
    ASSERT_TRUE(list) << "去支付 did not open the unpaid orders";
    EXPECT_EQ(list->orderViewType(), 0);
    ASSERT_FALSE(list->model().orders().empty());
    EXPECT_EQ(list->model().orders().front()->orderId(), order.orderId()) << "the newest first";
    EXPECT_TRUE(everyControlTappable());
}

TAMVO_BOTH_IDIOMS(PayLeftRoadTest);

}  // namespace

}  // namespace pay_left_road_test
