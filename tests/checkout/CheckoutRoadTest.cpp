// Roads through the cart and the settlement against the seeded sample
// server, as the demo member: goods in the cart, 结算, the settlement with
// the default address, paid from the balance with a coupon on the accessory,
// and the order paid and gone from the cart; and settling while logged out.

#include <gtest/gtest.h>

#include "CheckoutScreenSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>

#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "checkout/TamvoOrderPayViewController.h"
#include "checkout/TamvoPayView.h"
#include "checkout/TamvoShopCartViewController.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/TableViewCell.h"
#include "services/TamvoProductManager.h"
#include "services/TamvoShopCartItem.h"
#include "support/ScreenRoadTest.h"
#include "ui/TamvoCustomOrderButton.h"

namespace checkout_road_test {

namespace {

class CheckoutRoadTest : public testing_support::ScreenRoadTest {
  protected:
    void TearDown() override {
        kit::ActionSheet::resetAll();
        ScreenRoadTest::TearDown();
    }
    // The first goods of 手机配件, as the goods detail puts one unit into the cart.
    TamvoShopCartItem accessoryLine() {
        namespace json = base::json;
        auto product = TamvoProductManager::shareManager();
        auto categories = testing_support::Pending<nlohmann::json>::make();
        product->getProductCategoryInfo(categories->complete());
        EXPECT_TRUE(await(categories));
        TamvoShopCartItem line;
        if (!categories->value) return line;
        for (const auto& category : *categories->value) {
            if (json::stringValue(category, "name") != "手机配件") continue;
            auto goods = testing_support::Pending<nlohmann::json>::make();
            product->getProductInfoListWithId({{"goodsCategory.id", json::stringValue(category, "id")},
                                               {"goodsCategory.path", json::stringValue(category, "path")},
                                               {"page.pageSize", "10"},
                                               {"page.pageNumber", "1"}},
                                              goods->complete(), goods->failure());
            EXPECT_TRUE(await(goods));
            for (const auto& summary : json::arrayValue(*goods->value, "goodsList")) {
                auto detail = testing_support::Pending<nlohmann::json>::make();
                product->getProductDetailInfoWithID(json::stringValue(summary, "goodsId"), detail->complete(),
                                                    detail->failure());
                EXPECT_TRUE(await(detail));
                const auto& products = json::arrayValue(*detail->value, "prodlist");
                if (products.empty()) continue;
                line.setGoodsId(json::stringValue(products.front(), "productId"));
                line.setGoodsName(json::stringValue(products.front(), "productName"));
                line.setGoodsPrice(std::stod(json::stringValue(products.front(), "price")));
                line.setGoodsNum(1);
                line.setTotalPrice(line.goodsPrice());
                return line;
            }
        }
        return line;
    }
    // The cart tab, as the root shows it once goods went into the cart.
    std::shared_ptr<TamvoShopCartViewController> cartTab() {
        base::NotificationCenter::defaultCenter().post("AddNewItemToShopCartSuc");
        idle();
        return shownCart(root());
    }
    static std::shared_ptr<TamvoShopCartViewController> shownCart(
        const std::shared_ptr<kit::ViewController>& at) {
        if (!at) return nullptr;
        if (auto cart = std::dynamic_pointer_cast<TamvoShopCartViewController>(at)) {
            if (cart->isViewLoaded() && host::HeadlessHost::isVisible(*cart->view())) return cart;
        }
        std::vector<std::shared_ptr<kit::ViewController>> inner = at->childViewControllers();
        if (auto* tabs = dynamic_cast<kit::TabBarController*>(at.get())) inner = tabs->viewControllers();
        if (auto* navigation = dynamic_cast<kit::NavigationController*>(at.get()))
            inner = navigation->viewControllers();
        for (const auto& child : inner) {
            if (auto cart = shownCart(child)) return cart;
        }
        return nullptr;
    }
    std::shared_ptr<TamvoOrderPayViewController> settlement() {
        auto presented = root()->presentedViewController();
        return std::dynamic_pointer_cast<TamvoOrderPayViewController>(presented);
    }
    bool tapSheetButton(const std::string& title) { return checkout_test::tapSheetButton(host(), title); }
    bool confirm() {
        return checkout_test::tapButton(host(), idiom() == kit::Idiom::Tablet ? "去支付" : "确定");
    }
};

// Paid from the balance with a coupon on the accessory line: the balance falls by
// max(0, goods − coupon) + postage, the order is paid and its lines leave the cart.
TEST_P(CheckoutRoadTest, TheCartSettledAndPaidFromTheBalance) {
    logIn(kDemoUser, kDemoPassword);
    for (const auto& line : pickCartGoods(2)) addToCart(line);
    addToCart(accessoryLine());
    const double before = balanceOf(kDemoUser);
    const auto unpaidBefore = ordersOfType(0).size();

    auto cart = cartTab();
    ASSERT_TRUE(cart);
    ASSERT_EQ(cart->model().lines().size(), 3u);
    ASSERT_TRUE(host().tap(cart->settleButton()));
    ASSERT_TRUE(host().tap(cart->settleButton()));  // a double tap
    idle();
    auto screen = settlement();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->model().lines().size(), 3u);
    ASSERT_TRUE(screen->model().address());
    EXPECT_FALSE(screen->presentedViewController());

    auto* couponButton = host().find<TamvoCustomOrderButton>(
        [](TamvoCustomOrderButton& b) { return host::HeadlessHost::isVisible(b); });
    ASSERT_NE(couponButton, nullptr);
    ASSERT_TRUE(host().tap(*couponButton));
    idle();
    if (screen->couponPicker() && screen->couponPicker()->superview()) {
        auto cells = host().findAll<kit::TableViewCell>([&](kit::TableViewCell& c) {
            return c.isDescendantOf(screen->couponPicker().get()) && host::HeadlessHost::isVisible(c);
        });
        ASSERT_FALSE(cells.empty());
        ASSERT_TRUE(host().tap(*cells.front()));
        idle();
    }
    const double billed = screen->model().total();
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(tapSheetButton("账户余额支付"));
    idle();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "支付成功");
    EXPECT_NEAR(balanceOf(kDemoUser), before - billed, 0.005);
    EXPECT_EQ(ordersOfType(0).size(), unpaidBefore);
    ASSERT_TRUE(pressAlertButton(0));
    idle();
    EXPECT_FALSE(root()->presentedViewController());
    EXPECT_TRUE(cartList().lines.empty());
}

TEST_P(CheckoutRoadTest, SettlingLoggedOutAsksForALogin) {
    for (const auto& line : pickCartGoods(1)) addToCart(line);
    auto cart = cartTab();
    ASSERT_TRUE(cart);
    ASSERT_EQ(cart->model().lines().size(), 1u);
    ASSERT_TRUE(host().tap(cart->settleButton()));
    idle();
    EXPECT_EQ(postCount("pushToLogin"), 1);
    EXPECT_EQ(postCount("saveOrderView"), 0);
}

}  // namespace

TAMVO_BOTH_IDIOMS(CheckoutRoadTest);

}  // namespace checkout_road_test
