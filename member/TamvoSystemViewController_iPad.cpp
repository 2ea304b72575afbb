/*
 * Fills in the tablet settings pane: a fixed 724×698 table on a clear view, reloaded before each
 * showing, with 修改密码 presented over it.
 */
#include "member/TamvoSystemViewController_iPad.h"

#include "ui/TamvoScreens.h"

TamvoSystemViewController_iPad::TamvoSystemViewController_iPad() {
    setTitle(kTitle);
}

void TamvoSystemViewController_iPad::loadView() {
    kit::ViewController::loadView();
    view()->setBackgroundColor(gfx::Color::clear());
    makeTable({20, 0, 724, 698});
}

void TamvoSystemViewController_iPad::viewWillAppear(bool animated) {
    TamvoSystemViewController::viewWillAppear(animated);
    systemTable_->reloadData();
}

void TamvoSystemViewController_iPad::openPassword() {
    presentViewController(createScreen("TamvoPasswordViewController_iPad", "修改密码"), true);
}

void TamvoSystemViewController_iPad::loggedOut() {
    // Reloading lets the base's row count, which follows the login, drop the member-only rows in
    // place.
    systemTable_->reloadData();
}
