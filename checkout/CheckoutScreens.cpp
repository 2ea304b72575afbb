/*
 * Registers each cart, checkout and payment screen class with the class registry under its own
 * class name, and adds the tour stops for settlement, recharge and the buyer form. The tour's
 * settlement screen is a template subclass of each idiom's order-pay controller. On load it
 * fetches the cart. If the cart is empty, it goes once through categories, then the goods list,
 * then the goods detail, adds one piece to the cart, and fetches the cart again. Each step holds
 * the screen only weakly, so a closed screen ends the chain. Every failure or dead end falls back
 * to showing the cart as it stands.
 */
#include "checkout/CheckoutScreens.h"

#include "base/Json.h"
#include "checkout/TamvoChangeAddressViewController_iPhone.h"
#include "checkout/TamvoFillUserInfoVC_Twins.h"
#include "checkout/TamvoOrderPayViewController_iPad.h"
#include "checkout/TamvoOrderPayViewController_iPhone.h"
#include "checkout/TamvoRechargeVC_Twins.h"
#include "checkout/TamvoShopCartViewController_iPad.h"
#include "checkout/TamvoShopCartViewController_iPhone.h"
#include "kit/ClassRegistry.h"
#include "services/TamvoProductManager.h"
#include "services/TamvoShopCartManager.h"
#include "ui/TamvoTourStops.h"
#include "ui/WeakCalls.h"

namespace {

// The tour's settlement: the logged-in member's cart lines, as settling the
// cart hands them over. A member with an empty cart first gets the first
// goods on sale of the first category, so the screen has a line to show.
template <class Twin>
class CheckoutTourSettlement : public Twin {
  public:
    // The base screen's own loading runs first; the cart request follows it.
    void viewDidLoad() override {
        Twin::viewDidLoad();
        loadCart();
    }

  private:
    // shared_from_this needs the screen to be owned by a shared_ptr, so the weak callbacks below
    // can only be made after the screen is created that way.
    std::shared_ptr<CheckoutTourSettlement> self() {
        return std::static_pointer_cast<CheckoutTourSettlement>(this->shared_from_this());
    }
    void loadCart() {
        TamvoShopCartManager::shopCartManager()->getShoppingCartList(
            weak_calls::call(self(), &CheckoutTourSettlement::cartLoaded), {});
    }
    void cartLoaded(const net::Request*, const ShopCartList& list) {
        // filled_ lets the filling run at most once. If filling still leaves the cart empty, the
        // second empty answer shows the empty cart instead of starting the chain again.
        if (list.lines.empty() && !filled_) return fillCart();
        // The lines are settled as a cart order with no buyer form.
        this->refreshData(list.lines, TamvoOrderSettlement::kCartOrder, std::nullopt);
    }

    void fillCart() {
        // The flag is set before the request, so a fill that fails still counts as tried.
        filled_ = true;
        TamvoProductManager::shareManager()->getProductCategoryInfo(
            weak_calls::call(self(), &CheckoutTourSettlement::categoriesLoaded));
    }
    void categoriesLoaded(const nlohmann::json& categories) {
        // With no categories there is nothing to add. The cart is loaded again and, since filled_
        // is now set, shown empty.
        if (!categories.is_array() || categories.empty()) return loadCart();
        const auto& first = categories.front();
        // Asks for the first page, of up to 10 goods, of the first category, by that category's id
        // and path.
        TamvoProductManager::shareManager()->getProductInfoListWithId(
            {{"goodsCategory.id", base::json::stringValue(first, "id")},
             {"goodsCategory.path", base::json::stringValue(first, "path")},
             {"page.pageSize", "10"},
             {"page.pageNumber", "1"}},
            weak_calls::call(self(), &CheckoutTourSettlement::goodsLoaded), giveUp());
    }
    void goodsLoaded(const nlohmann::json& reply) {
        // Only the first goods with saleType "common" is used. Goods of any other sale type are
        // skipped, and the loop returns after its single detail request.
        for (const auto& summary : base::json::arrayValue(reply, "goodsList")) {
            if (base::json::stringValue(summary, "saleType") != "common") continue;
            TamvoProductManager::shareManager()->getProductDetailInfoWithID(
                base::json::stringValue(summary, "goodsId"),
                weak_calls::call(self(), &CheckoutTourSettlement::detailLoaded), giveUp());
            return;
        }
        // No common goods on the first page: the chain ends at the cart as it stands.
        loadCart();
    }
    void detailLoaded(const nlohmann::json& detail) {
        const auto& variants = base::json::arrayValue(detail, "prodlist");
        if (variants.empty()) return loadCart();
        TamvoShopCartItem line;
        // The first variant's productId becomes the line's goods id, with a quantity of 1.
        line.setGoodsId(base::json::stringValue(variants.front(), "productId"));
        line.setGoodsNum(1);
        // The same callback serves both success and failure and ignores its arguments. Either way
        // the cart is fetched again.
        auto reload = [weak = std::weak_ptr(self())](auto&&...) {
            if (auto settlement = weak.lock()) settlement->loadCart();
        };
        TamvoShopCartManager::shopCartManager()->addGoodsToShopCart(line, 1, reload, reload);
    }
    // A failed step still ends in the cart as it stands.
    TamvoProductManager::Error giveUp() {
        // Used as the failure callback of the two product requests, so a network error also ends
        // in loadCart.
        return [weak = std::weak_ptr(self())](const net::Request*, const net::Error*) {
            if (auto settlement = weak.lock()) settlement->loadCart();
        };
    }

    // Whether the empty cart has already been filled once in this screen's life.
    bool filled_ = false;
};

constexpr const char* kCheckoutTourSettlementPhone = "CheckoutTourSettlement_iPhone";
constexpr const char* kCheckoutTourSettlementTablet = "CheckoutTourSettlement_iPad";

}  // namespace

// The registered names are the class names, and the tour stops below refer to those same strings,
// so a renamed class needs both updated.
void registerCheckoutScreens() {
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoShopCartViewController_iPhone>("TamvoShopCartViewController_iPhone");
    registry.registerClass<TamvoShopCartViewController_iPad>("TamvoShopCartViewController_iPad");
    registry.registerClass<TamvoOrderPayViewController_iPhone>("TamvoOrderPayViewController_iPhone");
    registry.registerClass<TamvoOrderPayViewController_iPad>("TamvoOrderPayViewController_iPad");
    registry.registerClass<TamvoChangeAddressViewController_iPhone>(
        "TamvoChangeAddressViewController_iPhone");
    registry.registerClass<TamvoRechargeVC_iPhone>("TamvoRechargeVC_iPhone");
    registry.registerClass<TamvoRechargeVC_iPad>("TamvoRechargeVC_iPad");
    registry.registerClass<TamvoFillUserInfoVC_iPhone>("TamvoFillUserInfoVC_iPhone");
    registry.registerClass<TamvoFillUserInfoVC_iPad>("TamvoFillUserInfoVC_iPad");

    // The tour classes are registered under the same constants the tour stops use, so the two
    // names stay in step.
    registry.registerClass<CheckoutTourSettlement<TamvoOrderPayViewController_iPhone>>(
        kCheckoutTourSettlementPhone);
    registry.registerClass<CheckoutTourSettlement<TamvoOrderPayViewController_iPad>>(
        kCheckoutTourSettlementTablet);
    // On both idioms the settlement tour stop is presented, while the phone's recharge and
    // buyer-form stops are pushed.
    TamvoTourStops::add(
        {kCheckoutTourSettlementPhone, kit::Idiom::Phone, true, TamvoTourStop::Show::present});
    TamvoTourStops::add(
        {kCheckoutTourSettlementTablet, kit::Idiom::Tablet, true, TamvoTourStop::Show::present});
    TamvoTourStops::add({"TamvoRechargeVC_iPhone", kit::Idiom::Phone, true, TamvoTourStop::Show::push});
    // The tablet shows the package's buyer form in the products tab's
    // goods-list pane, pushed from the goods detail there; its recharge stop
    // is the products tab's own, which lays the form over that pane.
    TamvoTourStops::add({"TamvoFillUserInfoVC_iPhone", kit::Idiom::Phone, true, TamvoTourStop::Show::push});
    TamvoTourStops::add(TamvoTourStop::inPane("TamvoFillUserInfoVC_iPad", kit::Idiom::Tablet, true,
                                              TamvoTourStop::productsTab, TamvoTourStop::rightPane));
}
