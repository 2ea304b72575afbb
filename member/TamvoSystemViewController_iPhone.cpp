/*
 * Fills in the phone settings screen: a 304-wide table centred under its own back-only top bar on
 * the grey texture, with back, 修改密码 and logout handled as navigation-stack moves.
 */
#include "member/TamvoSystemViewController_iPhone.h"

#include "gfx/Image.h"
#include "kit/NavigationController.h"
#include "member/MemberTopBars.h"
#include "ui/TamvoScreens.h"

TamvoSystemViewController_iPhone::TamvoSystemViewController_iPhone() {
    setTitle(kTitle);
}

void TamvoSystemViewController_iPhone::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    const gfx::Rect bounds = root.bounds();
    // The table is centred: a 320-wide root gives x = (320 − 304) / 2 = 8, and the table runs from
    // y 74 to the bottom.
    makeTable(
        {(bounds.size.width - kTableWidth) / 2, kTableTop, kTableWidth, bounds.size.height - kTableTop});
    // Only the height follows the root, so the bottom edge tracks the screen while x and width
    // stay fixed.
    systemTable_->setAutoresizingMask(kit::FlexibleHeight);
    topBar_ = member_top_bars::phoneBackOnly(*this, kTitle);
    root.addSubview(topBar_);
}

void TamvoSystemViewController_iPhone::navBackClick(kit::Button&) {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void TamvoSystemViewController_iPhone::openPassword() {
    if (auto* navigation = navigationController())
        navigation->pushViewController(createScreen("TamvoPasswordViewController_iPhone", "修改密码"), true);
}

void TamvoSystemViewController_iPhone::loggedOut() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
