/*
 * Runs the board menu both idioms share. viewDidLoad builds the table, and this controller serves
 * as its data source and delegate for six rows. A tap turns into a section change, the hotline's
 * call offer, the feedback screen or a login prompt. Subclasses supply the layout, background,
 * cell placement and where sections and feedback go. Alerts raised here come back to
 * clickedButtonAtIndex, which lets the hotline handle its own first.
 */
#include "forum/TamvoBoardMenu.h"

#include "base/NotificationCenter.h"
#include "forum/LeftForumCell.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "services/TamvoHotline.h"
#include "services/TamvoLoginManager.h"

void TamvoBoardMenu::viewDidLoad() {
    auto& root = *view();
    paintBackground(root);
    const MenuLayout place = menuLayout();
    // Laid out at the size its container gives it (the tab's, above the tab bar).
    const double height = root.bounds().size.height;
    // The table starts 20 points down and is 40 shorter than the root, leaving 20 at each end.
    leftTableView_ = std::make_shared<kit::TableView>(gfx::Rect{0, 20, place.tableWidth, height - 40});
    // shared_from_this requires that the controller already be owned by a shared_ptr when its view
    // loads.
    auto self = std::static_pointer_cast<TamvoBoardMenu>(shared_from_this());
    leftTableView_->setDataSource(self);
    leftTableView_->setDelegate(self);
    leftTableView_->setBackgroundColor(gfx::Color::clear());
    leftTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    root.addSubview(leftTableView_);
    leftTableView_->reloadData();
    // Row 0 starts highlighted, and selectNum_ is set to match.
    leftTableView_->selectRowAtIndexPath({0, 0}, false, kit::TableViewScrollPosition::None);
    selectNum_ = 0;

    // A lift of zero or less means no arrow, and the method ends here.
    if (place.arrowLift <= 0) return;
    auto arrow = std::make_shared<kit::Button>(gfx::Rect{10, height - place.arrowLift, 32, 20});
    arrow->setImage(gfx::Image::named(kArrowPicture));
    // Keeps its place above the foot when the menu is framed into a pane above the tab bar.
    arrow->setAutoresizingMask(kit::FlexibleTopMargin);
    arrow->addTarget(self, &TamvoBoardMenu::leftBackClick, kit::ControlEventTouchUpInside);
    root.addSubview(arrow);
}

int TamvoBoardMenu::numberOfRowsInSection(kit::TableView&, int) {
    return board_menu::kRowCount;
}

std::shared_ptr<kit::TableViewCell> TamvoBoardMenu::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                          const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<LeftForumCell>(
        tableView.dequeueReusableCellWithIdentifier(LeftForumCell::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<LeftForumCell>();
        // placeCell runs only for new cells; a reused cell keeps its places.
        placeCell(*cell);
    }
    cell->fill(board_menu::row(indexPath.row));
    return cell;
}

double TamvoBoardMenu::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    // Every row has the layout's height, and menuLayout is asked again for each row.
    return menuLayout().rowHeight;
}

void TamvoBoardMenu::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    const int row = indexPath.row;
    // The chosen section is stored before the subclass hears of it, so the highlight can return to
    // it after a service row is tapped.
    if (row < board_menu::kSectionCount) {
        selectNum_ = row;
        sectionChosen(row);
        return;
    }
    // The service rows never take the highlight from the section.
    tableView.selectRowAtIndexPath({0, selectNum_}, false, kit::TableViewScrollPosition::None);
    tableView.deselectRowAtIndexPath(indexPath, false);
    auto self = std::static_pointer_cast<TamvoBoardMenu>(shared_from_this());
    if (row == board_menu::kHotlineRow) {
        // The hotline gets this menu as its alert delegate, so its answer comes back through
        // clickedButtonAtIndex.
        TamvoHotline::ask(std::weak_ptr<kit::AlertViewDelegate>(self));
    } else if (TamvoLoginManager::shareManager()->isLogin()) {
        openFeedback();
    } else {
        auto alert = std::make_shared<kit::AlertView>(std::string("提示"), std::string("请登录"),
                                                      std::weak_ptr<kit::AlertViewDelegate>(self),
                                                      std::string("确定"));
        // The tag is how clickedButtonAtIndex tells the login alert from others.
        alert->setTag(board_menu::kLoginAlertTag);
        alert->show();
    }
}

void TamvoBoardMenu::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    // The hotline consumes its own alert; otherwise the login alert posts "pushToLogin" on any
    // button.
    if (TamvoHotline::answered(alertView, buttonIndex)) return;
    if (alertView.tag() == board_menu::kLoginAlertTag)
        base::NotificationCenter::defaultCenter().post("pushToLogin");
}
