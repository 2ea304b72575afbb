#include "orders/LogistListScreens.h"

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/NavigationController.h"
#include "orders/LogistListCell.h"
#include "orders/TamvoLogistViewController.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoMemberWatch.h"
#include "services/TamvoServerBack.h"
#include "services/TamvoShopCartManager.h"
#include "ui/TamvoNoNetwork.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/WeakCalls.h"

void LogistListScreen::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    const auto tableFrame = buildTopBar();
    mainTable_ = std::make_shared<kit::TableView>(tableFrame);
    mainTable_->setBackgroundColor(gfx::Color::clear());
    mainTable_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    auto self = std::static_pointer_cast<LogistListScreen>(shared_from_this());
    mainTable_->setDataSource(self);
    mainTable_->setDelegate(self);
    mainTable_->setHidden(true);
    if (!isTablet()) mainTable_->setAutoresizingMask(kit::FlexibleHeight);
    root.addSubview(mainTable_);
    emptyImage_ = std::make_shared<kit::ImageView>(isTablet() ? gfx::Rect{270, 130, 200, 200}
                                                              : gfx::Rect{60, 120, 200, 200});
    emptyImage_->setImage(
        gfx::Image::named(isTablet() ? "VYRK_iPadHD_emptybg_wlk.png" : "VYRK_iPhone_emptybg_wlk.png"));
    root.addSubview(emptyImage_);
    noNetworkView_ =
        std::make_shared<TamvoNoNetworkView>(tableFrame, weak_calls::call(self, &LogistListScreen::askAgain));
    noNetworkView_->setHidden(true);
    root.addSubview(noNetworkView_);
    weak_calls::observe(self, "userLogin", &LogistListScreen::loginRenewed);
    member_watch::watch(self, &LogistListScreen::memberLeft);
    loadOrderData();
}

LogistListScreen::~LogistListScreen() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
    TamvoServerBack::forget(this);
}

void LogistListScreen::loginRenewed(const base::Notification&) {
    loadOrderData();
}

void LogistListScreen::memberLeft() {
    // The member's shipments go with her; the next member's come with her login.
    dataArray_.clear();
    noNetworkView_->setHidden(true);
    mainTable_->reloadData();
    loading_.ended();
    TamvoServerBack::forget(this);
}

void LogistListScreen::loadOrderData() {
    // The tablet pane is built with the hub, perhaps before anyone logged in.
    if (isTablet() && !TamvoLoginManager::shareManager()->isLogin()) return;
    auto self = std::static_pointer_cast<LogistListScreen>(shared_from_this());
    // Until the list comes it is not known to be empty: the spinner shows.
    if (dataArray_.empty()) emptyImage_->setHidden(true);
    loading_.began(*view());
    TamvoShopCartManager::shopCartManager()->getLogistList(
        {},
        [weak = std::weak_ptr(self)](const net::Request*, const nlohmann::json& reply) {
            if (auto list = weak.lock()) list->listLoaded(reply);
        },
        loading_.whenFailed([weak = std::weak_ptr(self)](const net::Request*, const net::Error* error) {
            if (auto list = weak.lock()) list->listFailed(error);
        }));
}

void LogistListScreen::listFailed(const net::Error* error) {
    loading_.ended();
    // A refusal leaves shipments shown as they were (the manager told it);
    // otherwise, and with none shown, the list could not load and says so,
    // never as a member without shipments.
    if (!TamvoNoNetwork::couldNotLoad(error, !dataArray_.empty())) return;
    dataArray_.clear();
    mainTable_->reloadData();
    mainTable_->setHidden(true);
    emptyImage_->setHidden(true);
    noNetworkView_->setHidden(false);
    // The tablet asks for her shipments at the login, perhaps as the server
    // goes away: they are asked again as soon as it answers anything.
    if (error)
        TamvoServerBack::atNextAnswer(
            this, weak_calls::call(std::static_pointer_cast<LogistListScreen>(shared_from_this()),
                                   &LogistListScreen::askAgain));
}

// A second ask (重新加载, the pane shown, the server back) while the list is
// asked asks nothing more.
void LogistListScreen::askAgain() {
    if (!loading_.isWaiting()) loadOrderData();
}

void LogistListScreen::listLoaded(const nlohmann::json& reply) {
    loading_.ended();
    TamvoServerBack::forget(this);
    dataArray_ = logist_rows::shipmentRows(reply);
    noNetworkView_->setHidden(true);
    emptyImage_->setHidden(!dataArray_.empty());
    mainTable_->setHidden(dataArray_.empty());
    mainTable_->reloadData();
}

int LogistListScreen::numberOfRowsInSection(kit::TableView&, int) {
    return int(dataArray_.size());
}

std::shared_ptr<kit::TableViewCell> LogistListScreen::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                            const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<LogistListCell>(
        tableView.dequeueReusableCellWithIdentifier(LogistListCell::kReuseIdentifier));
    if (!cell) {
        cell = isTablet() ? std::make_shared<LogistListCell_ipad>() : std::make_shared<LogistListCell>();
    }
    cell->fill(dataArray_.at(std::size_t(indexPath.row)));
    return cell;
}

double LogistListScreen::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return LogistListCell::kRowHeight;
}

void LogistListScreen::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    if (std::size_t(indexPath.row) >= dataArray_.size()) return;
    auto route =
        TamvoLogistViewController::forShipment(isTablet(), dataArray_[std::size_t(indexPath.row)].orderId);
    if (auto* navigation = navigationController()) navigation->pushViewController(route, true);
}

gfx::Rect TamvoLogistListViewController::buildTopBar() {
    auto& root = *view();
    auto bar = TamvoNavgationView::make({0, 0, root.bounds().size.width, 0});
    bar->initWithTitle(std::string(kTitle), std::string("返回"), std::nullopt);
    bar->rightButton().setHidden(true);
    bar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(shared_from_this()));
    root.addSubview(bar);
    const double top = bar->frame().origin.y + bar->frame().size.height;
    return {0, top, root.bounds().size.width, root.bounds().size.height - top};
}

void TamvoLogistListViewController::navBackClick(kit::Button&) {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void LogistListScreen::viewWillAppear(bool) {
    // Out of sight (the tablet's pane not shown, a login renewed under another screen) without a spinner.
    loading_.appearing(*view());
    // A list that could not load asks again as it shows again.
    if (!noNetworkView_->isHidden()) askAgain();
    // These screens carry their own top bar.
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
}

void LogistListScreen::viewDidDisappear(bool) {
    loading_.disappearing();
}
