/*
 * Supplies the phone and tablet versions of the stores map. Each one builds its own top bar and
 * says where the map lies under it. The base controller then lays the store panel along that map's
 * foot.
 */
#include "member/TamvoStoreMap_Twins.h"

#include "gfx/Image.h"
#include "member/MemberTopBars.h"

std::shared_ptr<kit::View> TamvoMyMapViewController_iPhone::makeTopBar() {
    return member_top_bars::phone(*this, kTitle, "返回", "");
}

gfx::Rect TamvoMyMapViewController_iPhone::mapFrame(double barBottom) const {
    const auto bounds = const_cast<TamvoMyMapViewController_iPhone*>(this)->view()->bounds();
    return {0, barBottom, bounds.size.width, std::max(0.0, bounds.size.height - barBottom)};
}

std::shared_ptr<kit::View> TamvoMapViewController_iPad::makeTopBar() {
    return member_top_bars::tablet(*this, kTitle, "");
}

void TamvoMapViewController_iPad::decorate(kit::View& root) {
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png")));
}

// Inset from the pane's sides, down to just above the foot of the area the pane shows.
gfx::Rect TamvoMapViewController_iPad::mapFrame(double barBottom) const {
    const auto bounds = const_cast<TamvoMapViewController_iPad*>(this)->view()->bounds();
    // For example, bounds of 764×600 with the bar ending at 44 give a top of 72 and a map 724 wide
    // and 600 − 72 − 10 = 518 tall.
    const double top = barBottom + 28;
    return {20, top, bounds.size.width - 40, std::max(0.0, bounds.size.height - top - 10)};
}
