#pragma once
// Fixture of the checkout roads against the seeded sample server: the steps a
// buyer takes between the cart and a paid order, as the screens offer them.

#include <memory>
#include <string>
#include <vector>

#include "CheckoutScreenSupport.h"

#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "checkout/TamvoOrderPayViewController.h"
#include "checkout/TamvoShopCartViewController.h"
#include "kit/ActionSheet.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "services/TamvoProductManager.h"
#include "services/TamvoShopCartItem.h"
#include "support/ScreenRoadTest.h"

namespace checkout_test {

class CheckoutRoad : public testing_support::ScreenRoadTest {
  protected:
    void SetUp() override {
        ScreenRoadTest::SetUp();
        // The payment service's key, with which the program checks the payment client's answers.
        addSetting(base::setting::kRsaPublicKey, testing_support::testKey("payment-service-public.pem"));
    }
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
    // The settlement the root presented over whatever showed.
    std::shared_ptr<TamvoOrderPayViewController> settlement() {
        for (auto shown = root()->presentedViewController(); shown;
             shown = shown->presentedViewController()) {
            if (auto screen = std::dynamic_pointer_cast<TamvoOrderPayViewController>(shown)) return screen;
        }
        return nullptr;
    }
    bool tapSheetButton(const std::string& title) { return checkout_test::tapSheetButton(host(), title); }
    // The settlement's confirm: 确定 on the phone's bar, 去支付 on the tablet.
    bool confirm() {
        return checkout_test::tapButton(host(), idiom() == kit::Idiom::Tablet ? "去支付" : "确定");
    }
    // Confirms the settlement and pays with the method titled `method`.
    bool confirmAndPay(const std::string& method) {
        if (!confirm() || !tapSheetButton(method)) return false;
        return idle();
    }
    // Whether the order `orderId` is among the paid orders.
    bool isPaid(const std::string& orderId) {
        for (const auto& order : ordersOfType(2))
            if (order->orderId() == orderId) return true;
        return false;
    }
};

}  // namespace checkout_test
