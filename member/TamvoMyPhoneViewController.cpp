#include "member/TamvoMyPhoneViewController.h"

#include "kit/AlertView.h"
#include "kit/NavigationController.h"
#include "services/TamvoLoginManager.h"
#include "ui/TamvoMyPhoneCell.h"
#include "ui/TamvoNoNetworkMark.h"
#include "ui/TamvoOrdersOpener.h"
#include "ui/TamvoScreens.h"
#include "ui/WeakCalls.h"

const std::array<const char*, TamvoMyPhoneViewController::kRowCount>& TamvoMyPhoneViewController::titles() {
    static const std::array<const char*, kRowCount> titles{"个人资料管理", "商品订单管理", "收货地址管理",
                                                           "身边话机查询", "我的消费券",   "我的关注查询"};
    return titles;
}

const std::array<const char*, TamvoMyPhoneViewController::kRowCount>& TamvoMyPhoneViewController::icons() {
    // The same pictures on both devices.
    static const std::array<const char*, kRowCount> icons{
        "VYRK_iPhone_morepage_icons_grzl.png", "VYRK_iPhone_morepage_icons_spdd.png",
        "VYRK_iPhone_morepage_icons_shdz.png", "VYRK_iPhone_morepage_icons_sbhj.png",
        "VYRK_iPhone_morepage_icons.png",      "VYRK_iPhone_morepage_icons_ attention.png"};
    return icons;
}

TamvoMyPhoneViewController::~TamvoMyPhoneViewController() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoMyPhoneViewController::makeTable(const gfx::Rect& frame) {
    moreTableView_ = std::make_shared<kit::TableView>(frame, kit::TableViewStyle::Plain);
    moreTableView_->setBackgroundColor(gfx::Color::clear());
    moreTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    moreTableView_->setShowsVerticalScrollIndicator(false);
    view()->addSubview(moreTableView_);
}

void TamvoMyPhoneViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    auto self = std::static_pointer_cast<TamvoMyPhoneViewController>(shared_from_this());
    moreTableView_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    moreTableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    // An order made ("addOrderNum") changes the count as a paid or cancelled one does.
    // A hub that stays while the member leaves (the phone's, under the
    // screen whose session ended and the login) forgets their count, and a
    // login asks for the count of whoever is in now.
    for (const char* name : {"orderNumChange", "addOrderNum", "userLogin", "userLogout"})
        weak_calls::observe(self, name, &TamvoMyPhoneViewController::updateLoginView);
    loadOrderData();
}

void TamvoMyPhoneViewController::updateLoginView(const base::Notification& notification) {
    if (notification.name == "orderNumChange" || notification.name == "addOrderNum" ||
        notification.name == "userLogin") {
        loadOrderData();
    } else if (notification.name == "userLogout") {
        // A count asked for before the logout belongs to nobody now.
        orderCount_.forget();
        countShown(0);
    }
}

void TamvoMyPhoneViewController::loadOrderData() {
    auto self = std::static_pointer_cast<TamvoMyPhoneViewController>(shared_from_this());
    orderCount_.load(weak_calls::call(self, &TamvoMyPhoneViewController::countShown),
                     weak_calls::call(self, &TamvoMyPhoneViewController::countUnreached));
}

void TamvoMyPhoneViewController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    // Back in sight: a count that could not come is asked for again.
    if (orderCount_.failed() && !orderCount_.isLoading()) loadOrderData();
}

void TamvoMyPhoneViewController::countShown(int count) {
    readNum_ = count;
    countUnreached_ = false;
    moreTableView_->reloadData();
}

void TamvoMyPhoneViewController::countUnreached() {
    // A badge that was never read, or is old, must not read as the orders' count.
    readNum_ = TamvoMyPhoneCell::kNoBadge;
    countUnreached_ = true;
    moreTableView_->reloadData();
}

TamvoNoNetworkMark* TamvoMyPhoneViewController::countMark() const {
    return countUnreached_ && countMark_ && countMark_->superview() ? countMark_.get() : nullptr;
}

void TamvoMyPhoneViewController::markUnreachedCount(kit::TableViewCell& cell, int row,
                                                    const gfx::Rect& badgeFrame) {
    auto& content = *cell.contentView();
    if (row != kOrdersRow || !countUnreached_) {
        // A reused row never keeps the mark of the row it showed before.
        if (countMark_ && countMark_->superview() == &content) countMark_->removeFromSuperview();
        return;
    }
    if (!countMark_) {
        auto self = std::static_pointer_cast<TamvoMyPhoneViewController>(shared_from_this());
        countMark_ = std::make_shared<TamvoNoNetworkMark>(
            [weak = std::weak_ptr(self)] {
                if (auto hub = weak.lock()) hub->loadOrderData();
            },
            view());
    }
    countMark_->placeOn({0, badgeFrame.origin.y, badgeFrame.maxX(), badgeFrame.size.height},
                        gfx::TextAlignment::right);
    content.addSubview(countMark_);
}

int TamvoMyPhoneViewController::badgeCount(int row) const {
    return row == kOrdersRow ? readNum_ : TamvoMyPhoneCell::kNoBadge;
}

void TamvoMyPhoneViewController::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                         const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= kRowCount) return;
    // The profile is the member's: logged out there is none to ask the
    // server for (it would answer that a login timed out), so the hub asks
    // for a login as the more page does.
    if (indexPath.row == kProfileRow && !TamvoLoginManager::shareManager()->isLogin()) {
        auto alert =
            std::make_shared<kit::AlertView>(std::string("提示"), std::string(kLoginFirst),
                                             std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"));
        alert->show();
        return;
    }
    openRow(indexPath.row, true);
}

std::shared_ptr<kit::ViewController> TamvoMyPhoneViewController::openRow(int row, bool animated) {
    if (row < 0 || row >= kRowCount) return nullptr;
    auto screen = createScreen(rowScreen(row), titles()[size_t(row)]);
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, animated);
    return screen;
}

void TamvoMyPhoneViewController::openOrders(int kind) {
    auto orders = openRow(kOrdersRow, false);
    if (auto* kinds = dynamic_cast<TamvoOrderKindsScreen*>(orders.get())) kinds->showOrderKind(kind);
}
