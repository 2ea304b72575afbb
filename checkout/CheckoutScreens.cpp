#include "checkout/CheckoutScreens.h"

#include "checkout/TamvoChangeAddressViewController_iPhone.h"
#include "checkout/TamvoFillUserInfoVC_Twins.h"
#include "checkout/TamvoOrderPayViewController_iPad.h"
#include "checkout/TamvoOrderPayViewController_iPhone.h"
#include "checkout/TamvoRechargeVC_Twins.h"
#include "checkout/TamvoShopCartViewController_iPad.h"
#include "checkout/TamvoShopCartViewController_iPhone.h"
#include "kit/ClassRegistry.h"
#include "services/TamvoShopCartManager.h"
#include "ui/TamvoTourStops.h"
#include "ui/WeakCalls.h"

namespace {

// The tour's settlement: the logged-in member's cart lines, as settling the cart hands them over.
template <class Twin>
class CheckoutTourSettlement : public Twin {
  public:
    void viewDidLoad() override {
        Twin::viewDidLoad();
        auto self = std::static_pointer_cast<CheckoutTourSettlement>(this->shared_from_this());
        TamvoShopCartManager::shopCartManager()->getShoppingCartList(
            weak_calls::call(self, &CheckoutTourSettlement::cartLoaded), {});
    }

  private:
    void cartLoaded(const net::Request*, const ShopCartList& list) {
        this->refreshData(list.lines, TamvoOrderSettlement::kCartOrder, std::nullopt);
    }
};

constexpr const char* kCheckoutTourSettlementPhone = "CheckoutTourSettlement_iPhone";
constexpr const char* kCheckoutTourSettlementTablet = "CheckoutTourSettlement_iPad";

}  // namespace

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

    registry.registerClass<CheckoutTourSettlement<TamvoOrderPayViewController_iPhone>>(
        kCheckoutTourSettlementPhone);
    registry.registerClass<CheckoutTourSettlement<TamvoOrderPayViewController_iPad>>(
        kCheckoutTourSettlementTablet);
    TamvoTourStops::add(
        {kCheckoutTourSettlementPhone, kit::Idiom::Phone, true, TamvoTourStop::Show::present});
    TamvoTourStops::add(
        {kCheckoutTourSettlementTablet, kit::Idiom::Tablet, true, TamvoTourStop::Show::present});
    TamvoTourStops::add({"TamvoRechargeVC_iPhone", kit::Idiom::Phone, true, TamvoTourStop::Show::push});
    TamvoTourStops::add({"TamvoRechargeVC_iPad", kit::Idiom::Tablet, true, TamvoTourStop::Show::present});
    TamvoTourStops::add({"TamvoFillUserInfoVC_iPhone", kit::Idiom::Phone, true, TamvoTourStop::Show::push});
    TamvoTourStops::add({"TamvoFillUserInfoVC_iPad", kit::Idiom::Tablet, true, TamvoTourStop::Show::push});
}
