// A cart line's quantity change whose answer never came, on the seeded
// sample server: the server set it and closed the connection before its
// answer. The cart reads the server's quantity again, 结算 waits until the
// change is looked up, and the settlement bills what the server orders.

#include <gtest/gtest.h>

#include "CheckoutRoadSupport.h"

#include <string>

#include "services/TamvoShopCartManager.h"
#include "services/TamvoUnsettledSends.h"

namespace cart_change_road_test {

namespace {

class CartChangeRoadTest : public checkout_test::CheckoutRoad {};

TEST_P(CartChangeRoadTest, AQuantityCutAfterTheWorkIsSettledAndChargedAsTheServerHoldsIt) {
    logIn(kDemoUser, kDemoPassword);
    const auto goods = pickCartGoods(1);
    ASSERT_EQ(goods.size(), 1u);
    const auto id = goods.front().goodsId();
    addToCart(goods.front());
    const double balanceBefore = balanceOf(kDemoUser);
    auto cart = cartTab();
    ASSERT_TRUE(cart && cart->model().line(id));
    ASSERT_EQ(cart->model().line(id)->goodsNum(), 1);

    // + : the server sets 2, and the connection closes before its answer.
    sampleServer().setAnswerFate(server::AnswerFate::carriedOutUnanswered, "cart_item!edit");
    ASSERT_TRUE(checkout_test::tapCartLine(host(), *cart, id, "edit"));
    ASSERT_TRUE(checkout_test::tapCartLine(host(), *cart, id, "+"));
    ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
    EXPECT_NE(visibleAlert()->message.find("暂不知道修改数量是否成功"), std::string::npos)
        << visibleAlert()->message;
    ASSERT_TRUE(pressAlertButton(0));
    // The cart reads the server's quantity rather than showing the one it last took.
    ASSERT_TRUE(runUntil([&] { return cart->model().line(id) && cart->model().line(id)->goodsNum() == 2; }))
        << "the cart still shows " << (cart->model().line(id) ? cart->model().line(id)->goodsNum() : 0);

    // 结算 before the change was looked up: nothing is settled on a figure not known yet.
    ASSERT_TRUE(host().tap(cart->settleButton()));
    EXPECT_EQ(hud().text, TamvoShopCartManager::kCartLinesUnknownMessage);
    EXPECT_FALSE(settlement());
    // The look-up, asked at once, finds the change made and says so.
    ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
    EXPECT_EQ(visibleAlert()->message,
              TamvoUnsettledSends::wordsFor(TamvoShopCartManager::kQuantityDeed,
                                            TamvoUnsettledSends::Outcome::carriedOut));
    ASSERT_TRUE(pressAlertButton(0));
    idle();
    EXPECT_EQ(cart->model().line(id)->goodsNum(), 2);

    // The settlement shows what the server orders, and the server charges what it showed.
    ASSERT_TRUE(host().tap(cart->settleButton()));
    idle();
    auto screen = settlement();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->model().pieces(), 2);
    const double billed = screen->model().total();
    ASSERT_TRUE(confirmAndPay("账户余额支付"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "支付成功");
    EXPECT_NEAR(balanceOf(kDemoUser), balanceBefore - billed, 0.005);
    // Billed for the two the server holds.
    EXPECT_NEAR(billed - screen->model().postage(), 2 * goods.front().goodsPrice(), 0.005);
}

TAMVO_BOTH_IDIOMS(CartChangeRoadTest);

}  // namespace

}  // namespace cart_change_road_test
