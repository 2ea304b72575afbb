#include "forum/TamvoLeftViewController_iPhone.h"

#include "base/NotificationCenter.h"
#include "forum/LeftForumCell.h"
#include "forum/TamvoForumMainViewController_iPhone.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "kit/Screen.h"
#include "services/TamvoLoginManager.h"
#include "sys/Application.h"
#include "ui/SideMenuController.h"
#include "ui/TamvoScreens.h"

void TamvoLeftViewController_iPhone::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    const double height = kit::Screen::main().applicationFrame().size.height;
    leftTableView_ = std::make_shared<kit::TableView>(gfx::Rect{0, 20, 320, height - 40});
    auto self = std::static_pointer_cast<TamvoLeftViewController_iPhone>(shared_from_this());
    leftTableView_->setDataSource(self);
    leftTableView_->setDelegate(self);
    leftTableView_->setBackgroundColor(gfx::Color::clear());
    leftTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    root.addSubview(leftTableView_);
    leftTableView_->reloadData();
    leftTableView_->selectRowAtIndexPath({0, 0}, false, kit::TableViewScrollPosition::None);
    selectNum_ = 0;

    auto arrow = std::make_shared<kit::Button>(gfx::Rect{10, height - 30, 32, 20});
    arrow->setImage(gfx::Image::named(kArrowPicture));
    arrow->addTarget(self, &TamvoLeftViewController_iPhone::leftBackClick, kit::ControlEventTouchUpInside);
    root.addSubview(arrow);
}

void TamvoLeftViewController_iPhone::leftBackClick() {
    if (auto menu = leftMemuController_.lock()) menu->showRootController(true);
}

int TamvoLeftViewController_iPhone::numberOfRowsInSection(kit::TableView&, int) {
    return board_menu::kRowCount;
}

std::shared_ptr<kit::TableViewCell> TamvoLeftViewController_iPhone::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<LeftForumCell>(
        tableView.dequeueReusableCellWithIdentifier(LeftForumCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<LeftForumCell>();
    cell->fill(board_menu::row(indexPath.row));
    return cell;
}

double TamvoLeftViewController_iPhone::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

void TamvoLeftViewController_iPhone::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                             const kit::IndexPath& indexPath) {
    const int row = indexPath.row;
    if (row < board_menu::kSectionCount) {
        selectNum_ = row;
        if (auto home = rootCtr_.lock()) home->reloadMainView(row);
        if (auto menu = leftMemuController_.lock()) menu->showRootController(true);
        return;
    }
    // The service rows never take the highlight from the section.
    tableView.selectRowAtIndexPath({0, selectNum_}, false, kit::TableViewScrollPosition::None);
    tableView.deselectRowAtIndexPath(indexPath, false);
    auto self = std::static_pointer_cast<TamvoLeftViewController_iPhone>(shared_from_this());
    if (row == board_menu::kHotlineRow) {
        auto alert = std::make_shared<kit::AlertView>(std::nullopt, board_menu::hotlineQuestion(),
                                                      std::weak_ptr<kit::AlertViewDelegate>(self),
                                                      std::string("取消"), std::vector<std::string>{"好"});
        alert->setTag(board_menu::kHotlineAlertTag);
        alert->show();
    } else if (TamvoLoginManager::shareManager()->isLogin()) {
        openFeedback();
    } else {
        auto alert = std::make_shared<kit::AlertView>(std::string("提示"), std::string("请登录"),
                                                      std::weak_ptr<kit::AlertViewDelegate>(self),
                                                      std::string("确定"));
        alert->setTag(board_menu::kLoginAlertTag);
        alert->show();
    }
}

void TamvoLeftViewController_iPhone::openFeedback() {
    auto menu = leftMemuController_.lock();
    auto host = menu ? menu->mainVC() : nullptr;
    auto* navigation = host ? host->navigationController() : nullptr;
    if (!navigation) return;
    auto feedback = createScreen(kFeedbackScreen, "意见反馈");
    feedback->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(feedback, true);
    menu->changeTabbarFrame();
}

void TamvoLeftViewController_iPhone::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    if (alertView.tag() == board_menu::kHotlineAlertTag && buttonIndex == 1)
        sys::Application::shared().openURL(board_menu::hotlineURL());
    else if (alertView.tag() == board_menu::kLoginAlertTag)
        base::NotificationCenter::defaultCenter().post("pushToLogin");
}
