#include "goods/GoodsScreens.h"

#include "goods/TamvoAttentionViewControllers.h"
#include "goods/TamvoDiscountPack_Twins.h"
#include "goods/TamvoGoodsComment_Twins.h"
#include "goods/TamvoGoodsInfoVC_Twins.h"
#include "goods/TamvoGoodsVC_Twins.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "ui/TamvoTourStops.h"

namespace {

// The tour's goods: the sample shop's first goods, which has colours and capacities to choose.
constexpr const char* kTourGoodsId = "1";

// A tour stop showing `Twin` handed the tour's goods by `hand`.
template <class Twin, class Hand>
void registerGoodsTourStop(const char* className, kit::Idiom idiom, Hand hand) {
    kit::ClassRegistry::shared().registerClass(className, [hand, idiom] {
        auto screen = std::make_shared<Twin>();
        hand(*screen);
        // Every phone screen that opens a goods screen pushes it over the tab
        // bar's place; the tour's picture shows it the same way.
        screen->setHidesBottomBarWhenPushed(idiom == kit::Idiom::Phone);
        return screen;
    });
    // The tablet's detail opens in the products tab's goods-list pane.
    TamvoTourStops::add(idiom == kit::Idiom::Tablet
                            ? TamvoTourStop::inPane(className, idiom, false, TamvoTourStop::productsTab,
                                                    TamvoTourStop::rightPane)
                            : TamvoTourStop{className, idiom, false, TamvoTourStop::Show::push});
}

// The tour's detail shows its parameter panel open.
template <class Twin>
class GoodsDetailTourStop : public Twin {
  protected:
    void detailShown() override {
        auto& table = *this->tableDelegate();
        if (!table.showCustomPackDetail()) table.changeCustomPackStatus(*std::make_shared<kit::Button>());
    }
};

void handTourGoods(TamvoGoodsVC& detail) {
    detail.setProductInfoDict({{"goodsId", kTourGoodsId}});
}

// The comment list and the information pages take the goods id alone.
template <class Screen>
void handTourGoodsId(Screen& screen) {
    screen.setProduct_id(kTourGoodsId);
}

}  // namespace

void registerGoodsScreens() {
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoGoodsVC_iPhone>("TamvoGoodsVC_iPhone");
    registry.registerClass<TamvoGoodsVC_iPad>("TamvoGoodsVC_iPad");
    registry.registerClass<TamvoGoodsComment_iPhone>("TamvoGoodsComment_iPhone");
    registry.registerClass<TamvoGoodsComment_iPad>("TamvoGoodsComment_iPad");
    registerGoodsTourStop<GoodsDetailTourStop<TamvoGoodsVC_iPhone>>(kGoodsTourDetailPhone, kit::Idiom::Phone,
                                                                    handTourGoods);
    registerGoodsTourStop<GoodsDetailTourStop<TamvoGoodsVC_iPad>>(kGoodsTourDetailTablet, kit::Idiom::Tablet,
                                                                  handTourGoods);
    registry.registerClass<TamvoMyAttentionViewController>("TamvoMyAttentionViewController");
    registry.registerClass<TamvoAttentionViewController_ipad>("TamvoAttentionViewController_ipad");
    registry.registerClass<TamvoDiscountPack_iPhone>("TamvoDiscountPack_iPhone");
    registry.registerClass<TamvoDiscountPack_iPad>("TamvoDiscountPack_iPad");
    registry.registerClass<TamvoGoodsInfoVC_iPhone>("TamvoGoodsInfoVC_iPhone");
    registry.registerClass<TamvoGoodsInfoVC_iPad>("TamvoGoodsInfoVC_iPad");
    registerGoodsTourStop<TamvoGoodsInfoVC_iPhone>(kGoodsTourInfoPhone, kit::Idiom::Phone,
                                                   handTourGoodsId<TamvoGoodsInfoVC>);
    registerGoodsTourStop<TamvoGoodsInfoVC_iPad>(kGoodsTourInfoTablet, kit::Idiom::Tablet,
                                                 handTourGoodsId<TamvoGoodsInfoVC>);
    registerGoodsTourStop<TamvoGoodsComment_iPhone>(kGoodsTourCommentsPhone, kit::Idiom::Phone,
                                                    handTourGoodsId<TamvoGoodsComment>);
    registerGoodsTourStop<TamvoGoodsComment_iPad>(kGoodsTourCommentsTablet, kit::Idiom::Tablet,
                                                  handTourGoodsId<TamvoGoodsComment>);
}
