#pragma once
// Fixture of the checkout roads against the seeded sample server: the steps a
// buyer takes between the cart and a paid order, as the screens offer them.

#include <memory>
#include <string>
#include <vector>

#include "CheckoutScreenSupport.h"

#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "catalogue/TamvoCategoryVC_iPad.h"
#include "catalogue/TamvoProductFliterVC_iPad.h"
#include "catalogue/TamvoProductVC_iPad.h"
#include "catalogue/TamvoProductVC_iPhone.h"
#include "checkout/TamvoOrderPayViewController.h"
#include "checkout/TamvoRechargeVC.h"
#include "checkout/TamvoShopCartViewController.h"
#include "kit/ActionSheet.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/TableView.h"
#include "kit/TableViewCell.h"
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
        const auto lines = pickCartGoods(1, "手机配件");
        return lines.empty() ? TamvoShopCartItem() : lines.front();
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
    // 结算 on the cart tab, and the settlement the root presents for it.
    std::shared_ptr<TamvoOrderPayViewController> settleCart() {
        auto cart = cartTab();
        if (!cart || !host().tap(cart->settleButton())) return nullptr;
        idle();
        return settlement();
    }
    bool tapSheetButton(const std::string& title) { return checkout_test::tapSheetButton(host(), title); }

    bool tablet() const { return idiom() == kit::Idiom::Tablet; }
    // The 产品 tab, its button in the root's bar tapped.
    std::shared_ptr<kit::ViewController> productsTab() {
        auto* tab = host().findByText("产品");
        if (!tab || !host().tap(*tab) || !idle()) return nullptr;
        if (tablet()) return testing_support::findController<TamvoProductVC_iPad>(root());
        return testing_support::findController<TamvoProductVC_iPhone>(root());
    }
    // Where the goods list's pushes show: the tablet's pane, the phone's tab.
    static kit::NavigationController* goodsNavigation(kit::ViewController& products) {
        if (auto* pad = dynamic_cast<TamvoProductVC_iPad*>(&products))
            return pad->productList()->navigationController();
        return products.navigationController();
    }
    // The row of the products tab's category list, tapped where it shows.
    bool tapCategoryRow(kit::ViewController& products, int row) {
        auto* pad = dynamic_cast<TamvoProductVC_iPad*>(&products);
        auto* phone = dynamic_cast<TamvoProductVC_iPhone*>(&products);
        auto table = pad ? pad->leftViewController()->productTableView() : phone->productTableView();
        auto cell = table->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0));
        if (!cell || !host().tap(*cell)) return false;
        host().advance(1);
        return idle();
    }
    // 产品 → 话费充值: the tablet lays the form over the goods list, the phone
    // pushes it onto the tab.
    std::shared_ptr<TamvoRechargeVC> openRecharge() {
        auto products = productsTab();
        if (!products || !tapCategoryRow(*products, TamvoCategoryVC_iPad::kRechargeRow)) return nullptr;
        if (auto pad = std::dynamic_pointer_cast<TamvoProductVC_iPad>(products))
            return std::dynamic_pointer_cast<TamvoRechargeVC>(pad->leftViewController()->chargeVC());
        return std::dynamic_pointer_cast<TamvoRechargeVC>(goodsNavigation(*products)->topViewController());
    }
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
