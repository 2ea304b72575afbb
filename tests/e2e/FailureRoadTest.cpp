// What a person meets when things go wrong on the way: a mistyped
// password, an order the balance cannot pay, and a session the server ended
// while the program still shows the member logged in.

#include <algorithm>
#include <string>
#include <vector>

#include "base/Json.h"
#include "server/core/ServerContext.h"
#include "server/core/Sessions.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoCommon.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoSessionEnd.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "support/SampleServerTest.h"

namespace failure_road_test {

using namespace testing_support;

// The fixture adds nothing of its own, so logIn, await, settle, visibleAlert and the other helpers
// used below all come from SampleServerTest and its sample server.
class FailureRoadTest : public SampleServerTest {};

TEST_F(FailureRoadTest, WrongPasswordShowsTheRefusalAndStaysLoggedOut) {
    auto login = TamvoLoginManager::shareManager();
    // The failure callback of this pending is what the refusal should reach; the completion
    // callback staying unused is checked through value below.
    auto refused = Pending<nlohmann::json>::make();
    // The wrong password is hashed the same way as a right one, so only its value differs from
    // what the server holds for kDemoUser.
    login->loginWithUserName(
        {{"member.username", kDemoUser}, {"member.password", TamvoCommon::MD5StringFrom("demo124")}},
        refused->complete(), refused->failure());
    // await only tells that the request ended; failed and value then tell which way it ended.
    ASSERT_TRUE(await(refused));
    EXPECT_TRUE(refused->failed);
    EXPECT_FALSE(refused->value);
    // The refusal alert is looked for only after settle, because it is not expected to be on
    // screen the moment the failure callback returns.
    settle();
    const auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "提示");
    EXPECT_EQ(alert->message, "用户名或密码错误");
    EXPECT_FALSE(login->isLogin());
    // A login still marked as under way would keep a second attempt from being made.
    EXPECT_FALSE(login->isLoginUnderWay()) << "a corrected password can be tried again";

    // The refusal alert is closed with its first button before the retry, so the next login starts
    // with no alert open.
    pressAlertButton(0);
    logIn(kDemoUser, kDemoPassword);
    EXPECT_TRUE(login->isLogin());
}

TEST_F(FailureRoadTest, OrderBeyondTheBalanceStaysUnpaid) {
    logIn(kSecondUser, kSecondPassword);
    const auto goods = pickCartGoods(1);
    ASSERT_EQ(goods.size(), 1u);
    addToCart(goods[0]);
    const auto cart = cartList();
    ASSERT_EQ(cart.lines.size(), 1u);
    const double balance = balanceOf(kSecondUser);
    // The test does not set the price or the balance; the sample data must hold a goods line
    // dearer than kSecondUser's balance, or the test stops here.
    ASSERT_GT(cart.lines[0]->totalPrice(), balance) << "the goods must cost more than the balance";

    auto shop = TamvoShopCartManager::shopCartManager();
    auto addresses = Pending<TamvoShopCartManager::Addresses>::make();
    shop->getAddressList(addresses->shopSuccess(), addresses->failure());
    ASSERT_TRUE(await(addresses));
    ASSERT_TRUE(addresses->value && !addresses->value->empty());
    net::Params form{{"receiver.id", addresses->value->front()->opertionId()},
                     {"cartItems", cart.lines[0]->cartid()}};
    // The deposit method takes the payment from the balance, the same kind ShopRoadTest pays
    // successfully.
    form.add("paymentConfig.id", paymentMethodId("deposit")).add("isSaveReceiver", false);
    auto saved = Pending<std::string>::make();
    shop->saveOrder(form, saved->shopSuccess(), saved->failure());
    ASSERT_TRUE(await(saved));
    ASSERT_TRUE(saved->value);

    // The pay screen fails first; the alert comes up after it.
    auto pay = Pending<nlohmann::json>::make();
    // It starts true, so if the failure callback never ran, the check that it is false still
    // fails.
    bool alertBeforeFailure = true;
    shop->payOrder({{"id", *saved->value}}, pay->shopSuccess(),
                   [pay, &alertBeforeFailure](const net::Request*, const net::Error*) {
                       alertBeforeFailure = kit::AlertView::visibleAlert() != nullptr;
                       pay->failed = true;
                   });
    ASSERT_TRUE(await(pay));
    EXPECT_TRUE(pay->failed);
    // False proves the pay failure reached the caller before any alert was shown.
    EXPECT_FALSE(alertBeforeFailure);
    settle();
    const auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "");
    EXPECT_EQ(alert->message, "余额不足");

    // The refused payment must leave the balance exactly as it was read before the order.
    EXPECT_DOUBLE_EQ(balanceOf(kSecondUser), balance);
    // Type 0 lists the unpaid orders; the saved order has to remain among them.
    const auto unpaid = ordersOfType(0);
    EXPECT_TRUE(std::any_of(unpaid.begin(), unpaid.end(),
                            [&](const auto& o) { return o->orderId() == *saved->value; }));
    // Running short of balance does not end the session, unlike the expiry in the next test.
    EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
}

TEST_F(FailureRoadTest, SessionEndedOnTheServerLeadsBackToLogin) {
    logIn(kDemoUser, kDemoPassword);
    const auto goods = pickCartGoods(1);
    ASSERT_EQ(goods.size(), 1u);
    auto login = TamvoLoginManager::shareManager();
    ASSERT_TRUE(login->isLogin());

    // Ending every server session of the member leaves the program still marked as logged in,
    // which is the state this test needs.
    sampleServer().context().sessions.closeAll(memberIdOf(kDemoUser));
    // Only notices posted after this count are inspected, so those from the earlier login are
    // ignored.
    const auto before = posted().size();

    auto added = Pending<Nothing>::make();
    // Starts true so that a callback that never runs cannot pass the check that it is false.
    bool loggedInAtFailure = true;
    TamvoShopCartManager::shopCartManager()->addGoodsToShopCart(
        goods[0], 1, added->shopDone(),
        [added, &loggedInAtFailure, login](const net::Request* request, const net::Error* error) {
            loggedInAtFailure = login->isLogin();
            // The test requires this failure to arrive with neither a request nor an error object.
            EXPECT_EQ(request, nullptr);
            EXPECT_EQ(error, nullptr);
            added->failed = true;
        });
    ASSERT_TRUE(await(added));
    EXPECT_TRUE(added->failed);
    // False proves the client had logged out before the failure callback ran.
    EXPECT_FALSE(loggedInAtFailure);
    EXPECT_FALSE(login->isLogin());
    EXPECT_TRUE(login->userID().empty()) << "the member's data is cleared";

    std::vector<std::string> sinceExpiry;
    for (auto i = before; i < posted().size(); ++i) sinceExpiry.push_back(posted()[i].name);
    const auto orderNumChange = std::find(sinceExpiry.begin(), sinceExpiry.end(), "orderNumChange");
    const auto userLogout = std::find(sinceExpiry.begin(), sinceExpiry.end(), "userLogout");
    ASSERT_NE(orderNumChange, sinceExpiry.end());
    ASSERT_NE(userLogout, sinceExpiry.end());
    // Iterators into the same vector compare by position, so this checks that orderNumChange was
    // posted before userLogout.
    EXPECT_LT(orderNumChange, userLogout);
    // The position inside sinceExpiry is mapped back into posted() by adding before; with before 5
    // and orderNumChange at position 2, this reads posted()[7].
    const auto& change = posted()[before + (orderNumChange - sinceExpiry.begin())];
    ASSERT_NE(change.objectAs<int>(), nullptr);
    // The order count is reset to 0 as the member's data is cleared.
    EXPECT_EQ(*change.objectAs<int>(), 0);

    settle();
    const auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "登录超时，请重新登录");
    EXPECT_EQ(alert->tag, TamvoSessionEnd::kAlertTag);
    // Only the timeout alert is shown, with none left queued behind it.
    EXPECT_EQ(waitingAlertCount(), 0u);
    pressAlertButton(0);
    // Its first button leads to the login screen exactly once.
    EXPECT_EQ(postCount("pushToLogin"), 1);

    // Logged out now, the same tap keeps the goods on the device.
    addToCart(goods[0]);
    const auto device = cartList();
    // Now logged out, the tap keeps the goods in the cart on the device.
    EXPECT_EQ(device.source, ShopCartList::Source::device);
    ASSERT_EQ(device.lines.size(), 1u);
    EXPECT_EQ(device.lines[0]->goodsId(), goods[0].goodsId());
}

}  // namespace failure_road_test
