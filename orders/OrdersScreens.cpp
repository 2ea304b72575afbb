#include "orders/OrdersScreens.h"

#include "kit/ClassRegistry.h"
#include "orders/TamvoBaskOrderForm_Twins.h"
#include "orders/TamvoCommentViewController_Twins.h"
#include "orders/TamvoShowOrder_Twins.h"
#include "ui/TamvoTourStops.h"

void registerOrdersScreens() {
    [[maybe_unused]] auto& registry = kit::ClassRegistry::shared();

    // After-sale: the goods comment, the show-order composer, and the show-order list, detail and reply.
    registry.registerClass<TamvoCommentViewController_iPhone>("TamvoCommentViewController_iPhone");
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
