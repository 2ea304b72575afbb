#include "orders/OrdersScreens.h"

#include "kit/ClassRegistry.h"
#include "orders/CouponListScreens.h"
#include "orders/LogistListScreens.h"
#include "orders/TamvoHistoryOrderViewController_iPhone.h"
#include "orders/TamvoLogistViewController.h"
#include "orders/TamvoOrderViewController_iPhone.h"
#include "orders/TamvoorderViewController_iPad.h"
#include "ui/TamvoTourStops.h"

void registerOrdersScreens() {
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoOrderViewController_iPhone>("TamvoOrderViewController_iPhone");
    registry.registerClass<TamvoHistoryOrderViewController_iPhone>("TamvoHistoryOrderViewController_iPhone");
    registry.registerClass<TamvoorderViewController_iPad>("TamvoorderViewController_iPad");
    registry.registerClass<TamvoLogistListViewController>("TamvoLogistListViewController");
    registry.registerClass<TamvoExpressViewController_iPad>("TamvoExpressViewController_iPad");
    registry.registerClass<TamvoLogistViewController_iPhone>("TamvoLogistViewController_iPhone");
    registry.registerClass<TamvoLogistViewController_iPad>("TamvoLogistViewController_iPad");
    registry.registerClass<TamvoMyCouponViewController>("TamvoMyCouponViewController");
    registry.registerClass<TamvoCouponViewController>("TamvoCouponViewController");

    TamvoTourStops::add(
        {"TamvoOrderViewController_iPhone", kit::Idiom::Phone, true, TamvoTourStop::Show::push});
    TamvoTourStops::add(
        {"TamvoHistoryOrderViewController_iPhone", kit::Idiom::Phone, true, TamvoTourStop::Show::push});
    TamvoTourStops::add(
        {"TamvoorderViewController_iPad", kit::Idiom::Tablet, true, TamvoTourStop::Show::push});
    TamvoTourStops::add(
        {"TamvoLogistListViewController", kit::Idiom::Phone, true, TamvoTourStop::Show::push});
    TamvoTourStops::add(
        {"TamvoExpressViewController_iPad", kit::Idiom::Tablet, true, TamvoTourStop::Show::push});
}
