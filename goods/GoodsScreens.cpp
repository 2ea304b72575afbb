#include "goods/GoodsScreens.h"

#include "goods/TamvoGoodsVC_Twins.h"
#include "kit/ClassRegistry.h"
#include "ui/TamvoTourStops.h"

namespace {

// The tour's goods: the sample shop's first goods, which has colours and capacities to choose.
constexpr const char* kTourGoodsId = "1";

template <class Twin>
void registerGoodsTourStop(const char* className, kit::Idiom idiom) {
    kit::ClassRegistry::shared().registerClass(className, [] {
        auto screen = std::make_shared<Twin>();
        screen->setProductInfoDict({{"goodsId", kTourGoodsId}});
        return screen;
    });
    TamvoTourStops::add({className, idiom, false, TamvoTourStop::Show::push});
}

}  // namespace

void registerGoodsScreens() {
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoGoodsVC_iPhone>("TamvoGoodsVC_iPhone");
    registry.registerClass<TamvoGoodsVC_iPad>("TamvoGoodsVC_iPad");
    registerGoodsTourStop<TamvoGoodsVC_iPhone>(kGoodsTourDetailPhone, kit::Idiom::Phone);
    registerGoodsTourStop<TamvoGoodsVC_iPad>(kGoodsTourDetailTablet, kit::Idiom::Tablet);
}
