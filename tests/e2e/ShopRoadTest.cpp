// The shopping roads with the member's balance: a cart filled before login
// that the login merges into the member's cart, and a cart order paid from
// the balance, as the screens drive the managers.

#include <algorithm>
#include <map>
#include <numeric>
#include <string>

#include "base/Json.h"
#include "server/core/Database.h"
#include "services/ShopCartStore.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoCommon.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "support/SampleServerTest.h"

namespace shop_road_test {

using namespace testing_support;

namespace {

// Product id → quantity of the cart's lines.
std::map<std::string, int> quantities(const ShopCartList& list) {
    std::map<std::string, int> byProduct;
    // operator[] starts each product at 0, so lines of the same goods add up; two lines of 1 give
    // 2.
    for (const auto& line : list.lines) byProduct[line->goodsId()] += line->goodsNum();
    return byProduct;
}

// True when any order in the list carries the given id.
bool holdsOrder(const TamvoShopCartManager::Lines& orders, const std::string& orderId) {
    return std::any_of(orders.begin(), orders.end(),
                       [&](const auto& order) { return order->orderId() == orderId; });
}

}  // namespace

// The fixture adds nothing, so logIn, cartList, addToCart and the rest come from SampleServerTest.
class ShopRoadTest : public SampleServerTest {};

TEST_F(ShopRoadTest, CartFilledLoggedOutIsMergedIntoTheMembersCartAtLogin) {
    const auto goods = pickCartGoods(2);
    ASSERT_EQ(goods.size(), 2u);
    // The first goods is added twice, as two taps on the goods detail do.
    addToCart(goods[0]);
    // Adding the same goods twice must raise its quantity to 2, giving the expected map below.
    addToCart(goods[0]);
    addToCart(goods[1]);

    const auto device = cartList();
    EXPECT_EQ(device.source, ShopCartList::Source::device);
    const std::map<std::string, int> expected{{goods[0].goodsId(), 2}, {goods[1].goodsId(), 1}};
    EXPECT_EQ(quantities(device), expected);
    // The whole logged-out cart must be built on the device, without a single request to the
    // scripted server.
    EXPECT_EQ(server().requests().size(), 0u) << "the scripted server must stay unused";

    // The login screen's road: the login completes once the points came in.
    auto login = TamvoLoginManager::shareManager();
    auto completed = Pending<nlohmann::json>::make();
    std::string pointsAtCompletion;
    login->loginWithUserName(
        {{"member.username", kDemoUser}, {"member.password", TamvoCommon::MD5StringFrom(kDemoPassword)}},
        [completed, &pointsAtCompletion, login](const nlohmann::json& reply) {
            // The points are read at the moment the completion callback runs, to show the login
            // completes only after they arrived.
            pointsAtCompletion = login->credits();
            completed->value = reply;
        },
        completed->failure());
    ASSERT_TRUE(await(completed));
    ASSERT_TRUE(completed->value);
    EXPECT_TRUE(login->isLogin());
    EXPECT_EQ(login->userID(), std::to_string(memberIdOf(kDemoUser)));
    auto points = sampleServer().database().queryOne("SELECT shop_points FROM members WHERE username = ?",
                                                     {std::string(kDemoUser)});
    ASSERT_TRUE(points);
    // The points shown must match the member's shop_points in the server database.
    EXPECT_EQ(pointsAtCompletion, std::to_string(points->integer("shop_points")));

    // The cart screen reloads on the merge's notice.
    ASSERT_TRUE(runUntil([&] { return postCount("reloadShopChart") == 1 && !login->isCartMergeUnderWay(); }));
    // After the merge the device cart is emptied, so the lines are not merged a second time.
    EXPECT_TRUE(TamvoShopCartManager::shopCartManager()->deviceCart().lines().empty());

    const auto merged = cartList();
    EXPECT_EQ(merged.source, ShopCartList::Source::server);
    // The merged quantities must match what the device held: goods 0 at 2, goods 1 at 1.
    EXPECT_EQ(quantities(merged), expected);
    for (const auto& line : merged.lines) {
        EXPECT_FALSE(line->cartid().empty());
        const auto& pick = line->goodsId() == goods[0].goodsId() ? goods[0] : goods[1];
        EXPECT_EQ(line->goodsName(), pick.goodsName());
        // The line total is the unit price times the quantity; a price of 15 with quantity 2 gives
        // 30.
        EXPECT_DOUBLE_EQ(line->totalPrice(), pick.goodsPrice() * line->goodsNum());
    }
    // The profile came from the forum side with the same session; its reply
    // is not part of the login, so it is waited for on its own.
    ASSERT_TRUE(runUntil([&] { return postCount("updataPersonInfo") >= 1; }));
    EXPECT_FALSE(login->userNickName().empty());
    // The streamed message is evaluated only when an alert is visible, which is exactly when this
    // check fails.
    EXPECT_FALSE(visibleAlert()) << visibleAlert()->message;
}

TEST_F(ShopRoadTest, CartOrderPaidFromTheBalance) {
    logIn(kDemoUser, kDemoPassword);
    const auto goods = pickCartGoods(2);
    ASSERT_EQ(goods.size(), 2u);
    for (const auto& line : goods) addToCart(line);
    const auto cart = cartList();
    ASSERT_EQ(cart.lines.size(), 2u);

    auto shop = TamvoShopCartManager::shopCartManager();
    auto addresses = Pending<TamvoShopCartManager::Addresses>::make();
    shop->getAddressList(addresses->shopSuccess(), addresses->failure());
    ASSERT_TRUE(await(addresses));
    ASSERT_TRUE(addresses->value && !addresses->value->empty());
    // The result is dereferenced without a check, so the sample data must give the member a
    // default address.
    const auto address = *std::find_if(addresses->value->begin(), addresses->value->end(),
                                       [](const auto& a) { return a->isdefual(); });

    const auto countsBefore = orderCounts();
    const double balanceBefore = balanceOf(kDemoUser);

    std::string cartIds;
    double goodsAmount = 0;
    for (const auto& line : cart.lines) {
        // The cart ids are joined with commas and no trailing one: "a" then "a,b".
        cartIds += (cartIds.empty() ? "" : ",") + line->cartid();
        goodsAmount += line->totalPrice();
    }
    net::Params form{{"receiver.id", address->opertionId()}, {"cartItems", cartIds}};
    form.add("paymentConfig.id", paymentMethodId("deposit")).add("isSaveReceiver", false);
    auto saved = Pending<std::string>::make();
    shop->saveOrder(form, saved->shopSuccess(), saved->failure());
    ASSERT_TRUE(await(saved));
    ASSERT_TRUE(saved->value) << (visibleAlert() ? visibleAlert()->message : "no alert");
    const std::string orderId = *saved->value;
    EXPECT_FALSE(orderId.empty());
    EXPECT_TRUE(cartList().lines.empty()) << "the ordered lines leave the cart";
    // Saving the order raises the unpaid count by exactly one.
    EXPECT_EQ(base::json::intValue(orderCounts(), "unPaidCount"),
              base::json::intValue(countsBefore, "unPaidCount") + 1);
    EXPECT_TRUE(holdsOrder(ordersOfType(0), orderId));

    auto paid = Pending<nlohmann::json>::make();
    shop->payOrder({{"id", orderId}}, paid->shopSuccess(), paid->failure());
    ASSERT_TRUE(await(paid));
    ASSERT_TRUE(paid->value);
    EXPECT_EQ(base::json::stringValue(*paid->value, "paymentType"), "deposit");
    EXPECT_EQ(base::json::stringValue(*paid->value, "paymentStatus"), "success");

    // The balance drops by the goods plus the address's delivery fee; 100 less 30 in goods less 10
    // in fees leaves 60.
    EXPECT_NEAR(balanceOf(kDemoUser), balanceBefore - goodsAmount - address->postPrice(), 0.001);
    // Once paid, the order moves from the unpaid list (type 0) to the paid one (type 2).
    EXPECT_FALSE(holdsOrder(ordersOfType(0), orderId));
    const auto paidOrders = ordersOfType(2);
    ASSERT_TRUE(holdsOrder(paidOrders, orderId));
    const auto order = *std::find_if(paidOrders.begin(), paidOrders.end(),
                                     [&](const auto& o) { return o->orderId() == orderId; });
    EXPECT_EQ(order->orderKind(), "normal");
    EXPECT_EQ(order->userName(), address->name());
    ASSERT_TRUE(order->orderArray());
    // Both cart lines end up in the one order.
    EXPECT_EQ(order->orderArray()->size(), 2u);
    EXPECT_DOUBLE_EQ(order->postPrice(), address->postPrice());
    // After the payment the whole counts object matches the one taken before the order was saved.
    EXPECT_EQ(orderCounts(), countsBefore);
    EXPECT_FALSE(visibleAlert());
}

}  // namespace shop_road_test
