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

gfx::Rect TamvoMyMapViewController_iPhone::panelFrame() const {
    const auto bounds = const_cast<TamvoMyMapViewController_iPhone*>(this)->view()->bounds();
    return {0, bounds.size.height - kPanelHeight, bounds.size.width, kPanelHeight};
}

std::shared_ptr<kit::View> TamvoMapViewController_iPad::makeTopBar() {
    return member_top_bars::tablet(*this, kTitle, "");
}

void TamvoMapViewController_iPad::decorate(kit::View& root) {
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png")));
}

// Along the foot of the map.
gfx::Rect TamvoMapViewController_iPad::panelFrame() const {
    const auto map = mapFrame(56);
    return {map.origin.x, map.origin.y + map.size.height - kPanelHeight, map.size.width, kPanelHeight};
}
