/*
 * Registers the order, shipment, coupon and after-sale screens of both idioms with the shared
 * class registry, each under its own class name. It then adds tour stops for five of them: the two
 * phone order lists and the phone shipment list, shown by push, and the tablet order list and
 * express screen, placed in the right pane under the more tab. The tour stops name their screens
 * by the same strings the registry holds, so a class name changed in one place must change in the
 * other.
 */
#include "orders/OrdersScreens.h"

#include "kit/ClassRegistry.h"
#include "orders/CouponListScreens.h"
#include "orders/LogistListScreens.h"
#include "orders/TamvoBaskOrderForm_Twins.h"
#include "orders/TamvoCommentViewController_Twins.h"
#include "orders/TamvoHistoryOrderViewController_iPhone.h"
#include "orders/TamvoLogistViewController.h"
#include "orders/TamvoOrderViewController_iPhone.h"
#include "orders/TamvoShowOrder_Twins.h"
#include "orders/TamvoorderViewController_iPad.h"
#include "ui/TamvoTourStops.h"

// Each registration binds the string to the class; the string is exactly the class name, including
// the lower-case "order" of the tablet list.
void registerOrdersScreens() {
    // One registry is shared by the whole program, so these names sit beside every other module's
    // names and must stay unique there.
    auto& registry = kit::ClassRegistry::shared();

    // Order lists, menu, shipments, tracking and coupons.
    registry.registerClass<TamvoOrderViewController_iPhone>("TamvoOrderViewController_iPhone");
    registry.registerClass<TamvoHistoryOrderViewController_iPhone>("TamvoHistoryOrderViewController_iPhone");
    registry.registerClass<TamvoorderViewController_iPad>("TamvoorderViewController_iPad");
    registry.registerClass<TamvoLogistListViewController>("TamvoLogistListViewController");
    registry.registerClass<TamvoExpressViewController_iPad>("TamvoExpressViewController_iPad");
    registry.registerClass<TamvoLogistViewController_iPhone>("TamvoLogistViewController_iPhone");
    registry.registerClass<TamvoLogistViewController_iPad>("TamvoLogistViewController_iPad");
    registry.registerClass<TamvoMyCouponViewController>("TamvoMyCouponViewController");
    registry.registerClass<TamvoCouponViewController>("TamvoCouponViewController");

    // Phone stops give the idiom and a push; the tablet ones below are built with inPane, which
    // also names the tab and the pane they open in.
    TamvoTourStops::add(
        {"TamvoOrderViewController_iPhone", kit::Idiom::Phone, true, TamvoTourStop::Show::push});
    TamvoTourStops::add(
        {"TamvoHistoryOrderViewController_iPhone", kit::Idiom::Phone, true, TamvoTourStop::Show::push});
    TamvoTourStops::add(TamvoTourStop::inPane("TamvoorderViewController_iPad", kit::Idiom::Tablet, true,
                                              TamvoTourStop::moreTab, TamvoTourStop::rightPane));
    TamvoTourStops::add(
        {"TamvoLogistListViewController", kit::Idiom::Phone, true, TamvoTourStop::Show::push});
    TamvoTourStops::add(TamvoTourStop::inPane("TamvoExpressViewController_iPad", kit::Idiom::Tablet, true,
                                              TamvoTourStop::moreTab, TamvoTourStop::rightPane));

    // After-sale: the goods comment, the show-order composer, and the show-order list, detail and reply.
    registry.registerClass<TamvoCommentViewController_iPhone>("TamvoCommentViewController_iPhone");
    // The comment, show-order composer and show-order list, detail and reply screens are
    // registered for both idioms but get no tour stop here.
    registry.registerClass<TamvoCommentViewController_iPad>("TamvoCommentViewController_iPad");
    registry.registerClass<TamvoBaskOrderViewController_iPhone>("TamvoBaskOrderViewController_iPhone");
    registry.registerClass<TamvoBaskViewController_iPad>("TamvoBaskViewController_iPad");
    registry.registerClass<TamvoShowOrderList_iPhone>("TamvoShowOrderList_iPhone");
    registry.registerClass<TamvoShowOrderList_iPad>("TamvoShowOrderList_iPad");
    registry.registerClass<TamvoShowOrderDetail_iPhone>("TamvoShowOrderDetail_iPhone");
    registry.registerClass<TamvoShowOrderDetail_iPad>("TamvoShowOrderDetail_iPad");
    registry.registerClass<TamvoShowOrderReply_iPhone>("TamvoShowOrderReply_iPhone");
    registry.registerClass<TamvoShowOrderReply_iPad>("TamvoShowOrderReply_iPad");
}
