/*
 * Phone member hub. loadView lays the textured background, puts the table 74 points down under a
 * back-only top bar, and lets the table stretch both ways. Each row is a reused or new
 * TamvoMyPhoneCell, filled with the shared icon, title and badge count, then given or stripped of
 * the no-network mark. The bar's back tap pops this screen, and rowScreen names the phone screen
 * each row opens.
 */
#include "member/TamvoMyPhoneViewController_iPhone.h"

#include "gfx/Image.h"
#include "kit/NavigationController.h"
#include "member/MemberTopBars.h"
#include "ui/TamvoMyPhoneCell.h"

TamvoMyPhoneViewController_iPhone::TamvoMyPhoneViewController_iPhone() {
    setTitle(kTitle);
}

void TamvoMyPhoneViewController_iPhone::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    const gfx::Rect bounds = root.bounds();
    // The table starts at kTableTop (74), below the top bar, and fills the rest of the page.
    makeTable({0, kTableTop, bounds.size.width, bounds.size.height - kTableTop});
    moreTableView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    topBar_ = member_top_bars::phoneBackOnly(*this, kTitle);
    root.addSubview(topBar_);
}

void TamvoMyPhoneViewController_iPhone::navBackClick(kit::Button&) {
    // Without a navigation controller, the back tap does nothing.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

std::shared_ptr<kit::TableViewCell> TamvoMyPhoneViewController_iPhone::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoMyPhoneCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoMyPhoneCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<TamvoMyPhoneCell>();
    cell->fill(icons()[size_t(indexPath.row)], titles()[size_t(indexPath.row)], badgeCount(indexPath.row));
    markUnreachedCount(*cell, indexPath.row, TamvoMyPhoneCell::kBadgeFrame);
    return cell;
}

const char* TamvoMyPhoneViewController_iPhone::rowScreen(int row) const {
    static const char* const screens[kRowCount] = {
        "TamvoPersonViewController_iPhone",  "TamvoOrderViewController_iPhone",
        "TamvoAddressViewController_iPhone", "TamvoMyMapViewController_iPhone",
        "TamvoMyCouponViewController",       "TamvoMyAttentionViewController"};
    // Unchecked here; openRow keeps rows within 0 to 5.
    return screens[row];
}
