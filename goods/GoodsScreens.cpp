#include "goods/GoodsScreens.h"

#include "goods/TamvoGoodsVC_Twins.h"
#include "kit/ClassRegistry.h"
#include "ui/TamvoTourStops.h"

void registerGoodsScreens() {
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoGoodsVC_iPhone>("TamvoGoodsVC_iPhone");
    registry.registerClass<TamvoGoodsVC_iPad>("TamvoGoodsVC_iPad");
}
