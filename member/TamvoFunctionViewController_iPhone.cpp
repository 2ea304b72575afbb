/*
 * Shows one picture 320 × 1330 points in a paging scroll view placed under the page's own top bar.
 * loadView builds the bar first, measures the scroll view from it, then adds the scroll view and
 * the bar in that order. Back pops the page when a navigation controller holds it.
 */
#include "member/TamvoFunctionViewController_iPhone.h"

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/NavigationController.h"
#include "kit/ScrollView.h"
#include "member/MemberTopBars.h"

TamvoFunctionViewController_iPhone::TamvoFunctionViewController_iPhone() {
    setTitle(kTitle);
}

void TamvoFunctionViewController_iPhone::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    const gfx::Rect bounds = root.bounds();
    topBar_ = member_top_bars::phoneBackOnly(*this, kTitle);
    // The scroll view starts 2 points above the bar's bottom edge. The bar is added last, so it
    // draws over that overlap.
    const double top = topBar_->frame().maxY() - 2;
    advertScrollView_ = std::make_shared<kit::ScrollView>(gfx::Rect{0, top, 320, bounds.size.height - top});
    // FlexibleHeight keeps the picture area reaching the bottom of the view as the view resizes.
    advertScrollView_->setAutoresizingMask(kit::FlexibleHeight);
    advertScrollView_->setBackgroundColor(gfx::Color::clear());
    advertScrollView_->setPagingEnabled(true);
    advertScrollView_->setScrollsToTop(false);
    auto picture = std::make_shared<kit::ImageView>(gfx::Rect{0, 0, 320, kPictureHeight});
    picture->setImage(gfx::Image::named(kPicture));
    advertScrollView_->addSubview(picture);
    // Content only as tall as the picture, so the view scrolls vertically and never sideways.
    advertScrollView_->setContentSize({320, kPictureHeight});
    root.addSubview(advertScrollView_);
    root.addSubview(topBar_);
}

void TamvoFunctionViewController_iPhone::navBackClick(kit::Button&) {
    // Outside a navigation controller the back button does nothing.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
