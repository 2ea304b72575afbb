/*
 * Phone about page on the grey texture. The back-only bar's bottom edge sets the top of the
 * content area, and its back tap pops the page.
 */
#include "member/TamvoAboutViewController_iPhone.h"

#include "gfx/Image.h"
#include "kit/NavigationController.h"
#include "member/MemberTopBars.h"

TamvoAboutViewController_iPhone::TamvoAboutViewController_iPhone() {
    setTitle(kTitle);
}

void TamvoAboutViewController_iPhone::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    const gfx::Rect bounds = root.bounds();
    topBar_ = member_top_bars::phoneBackOnly(*this, kTitle);
    // The bar is built before its frame is read, so the content starts right below it.
    const double top = topBar_->frame().maxY();
    makeContent({0, top, bounds.size.width, bounds.size.height - top}, "iPhone");
    // The bar is added after the content, so it lies above it.
    root.addSubview(topBar_);
}

void TamvoAboutViewController_iPhone::navBackClick(kit::Button&) {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
