/*
 * Gives each twin its own table delegate, picture strips and top bar, titled with the detail title
 * and a share label; back taps from either bar go to backBtnTapped.
 */
#include "goods/TamvoGoodsVC_Twins.h"

#include "goods/GoodsNavigation.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "ui/ProgressHUD.h"

namespace {
constexpr const char* kGoodsDetailTitle = "商品详情";
constexpr const char* kGoodsShareTitle = "分享";
}  // namespace

void TamvoGoodsVC_iPhone::navBackClick(kit::Button& sender) {
    backBtnTapped(sender);
}

std::shared_ptr<KQGDSTBDelegate> TamvoGoodsVC_iPhone::makeTableDelegate() const {
    return std::make_shared<KQGDSTBDelegate_iPhone>();
}

std::shared_ptr<TamvoPicPageShowView> TamvoGoodsVC_iPhone::makeStrip(const gfx::Rect& frame) const {
    return TamvoPicPageShowView::make<TamvoPicPageShowView_iPhone>(frame);
}

std::shared_ptr<kit::View> TamvoGoodsVC_iPhone::makeTopBar() {
    return makeGoodsPhoneBar(*this, kGoodsDetailTitle, kGoodsShareTitle);
}

void TamvoGoodsVC_iPad::backClick(kit::Button& sender) {
    backBtnTapped(sender);
}

std::shared_ptr<KQGDSTBDelegate> TamvoGoodsVC_iPad::makeTableDelegate() const {
    return std::make_shared<KQGDSTBDelegate_iPad>();
}

std::shared_ptr<TamvoPicPageShowView> TamvoGoodsVC_iPad::makeStrip(const gfx::Rect& frame) const {
    return TamvoPicPageShowView::make<TamvoPicPageShowView_iPad>(frame);
}

std::shared_ptr<kit::View> TamvoGoodsVC_iPad::makeTopBar() {
    // The unchecked cast needs makeGoodsTabletBar to return a TamvoiPadNavView; the bar is kept in
    // topBar_ as well as returned.
    topBar_ = std::static_pointer_cast<TamvoiPadNavView>(
        makeGoodsTabletBar(*this, kGoodsDetailTitle, kGoodsShareTitle));
    return topBar_;
}

void TamvoGoodsVC_iPad::willOpenDiscountList(kit::ViewController& list) {
    // A discount list that is also a pane takes this screen's home-page flag, so it knows whether
    // it too sits in the home page.
    if (auto* pane = dynamic_cast<TamvoHomePagePane*>(&list)) pane->setIsHomePage(isHomePage_);
}
