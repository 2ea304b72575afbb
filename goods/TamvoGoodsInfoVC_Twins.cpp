/*
 * Supplies each twin's top bar, titled with the shared page title, and a background tiled from a
 * texture image named for the device.
 */
#include "goods/TamvoGoodsInfoVC_Twins.h"

#include "gfx/Image.h"
#include "goods/GoodsNavigation.h"
#include "kit/Button.h"
#include "kit/Label.h"

std::shared_ptr<kit::View> TamvoGoodsInfoVC_iPhone::makeTopBar() {
    return makeGoodsPhoneBar(*this, kTitle);
}

gfx::Color TamvoGoodsInfoVC_iPhone::backgroundColor() const {
    return gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png"));
}

std::shared_ptr<kit::View> TamvoGoodsInfoVC_iPad::makeTopBar() {
    return makeGoodsTabletBar(*this, kTitle);
}

gfx::Color TamvoGoodsInfoVC_iPad::backgroundColor() const {
    return gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png"));
}
