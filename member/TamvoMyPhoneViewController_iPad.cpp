/*
 * Tablet member hub. loadView lays a 734 by 548 table on a clear view, and viewWillAppear hides
 * the pane's navigation bar each time. Each row is a reused or new TamvoiPadMyPhoneCell, filled
 * with the shared icon, title and badge count, then given or stripped of the no-network mark at
 * the cell's badge frame. rowScreen names the tablet screen each row opens.
 */
#include "member/TamvoMyPhoneViewController_iPad.h"

#include "kit/NavigationController.h"
#include "member/TamvoiPadMyPhoneCell.h"

TamvoMyPhoneViewController_iPad::TamvoMyPhoneViewController_iPad() {
    setTitle(kTitle);
}

void TamvoMyPhoneViewController_iPad::loadView() {
    kit::ViewController::loadView();
    view()->setBackgroundColor(gfx::Color::clear());
    makeTable({0, 0, 734, 548});
    moreTableView_->setAutoresizingMask(kit::FlexibleHeight);
}

void TamvoMyPhoneViewController_iPad::viewWillAppear(bool animated) {
    TamvoMyPhoneViewController::viewWillAppear(animated);
    // The root of the pane's own navigation, whose bar stays hidden.
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
}

std::shared_ptr<kit::TableViewCell> TamvoMyPhoneViewController_iPad::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoiPadMyPhoneCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoiPadMyPhoneCell::kReuseIdentifier));
    // No cell to reuse yields null from the cast, so a new cell is made.
    if (!cell) cell = std::make_shared<TamvoiPadMyPhoneCell>();
    cell->fill(icons()[size_t(indexPath.row)], titles()[size_t(indexPath.row)], badgeCount(indexPath.row));
    // This runs after fill, so the mark is placed over the badge position the cell has just laid
    // out.
    markUnreachedCount(*cell, indexPath.row, TamvoiPadMyPhoneCell::kBadgeFrame);
    return cell;
}

const char* TamvoMyPhoneViewController_iPad::rowScreen(int row) const {
    static const char* const screens[kRowCount] = {
        "TamvoPersonViewController_iPad",  "TamvoorderViewController_iPad",
        "TamvoAddressViewController_iPad", "TamvoMapViewController_iPad",
        "TamvoCouponViewController",       "TamvoAttentionViewController_ipad"};
    // The row is not range-checked here; openRow rejects rows outside 0 to 5 first.
    return screens[row];
}
