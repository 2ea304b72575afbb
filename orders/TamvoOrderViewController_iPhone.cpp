#include "orders/TamvoOrderViewController_iPhone.h"

#include "base/Json.h"
#include "gfx/Image.h"
#include "kit/NavigationController.h"
#include "orders/TamvoHistoryOrderViewController_iPhone.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoMemberWatch.h"
#include "services/TamvoShopCartManager.h"
#include "ui/TamvoMyPhoneCell.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoScreens.h"
#include "ui/WeakCalls.h"

TamvoOrderViewController_iPhone::~TamvoOrderViewController_iPhone() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoOrderViewController_iPhone::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    auto bar = TamvoNavgationView::make({0, 0, root.bounds().size.width, 0});
    bar->initWithTitle(std::string(kTitle), std::string("返回"), std::nullopt);
    bar->backButton().setBackgroundImage(gfx::Image::named("VYRK_iPhone_Topbar_wbtn_n.png"),
                                         kit::ControlStateNormal);
    bar->backButton().setBackgroundImage(gfx::Image::named("VYRK_iPhone_Topbar_wbtn_p.png"),
                                         kit::ControlStateHighlighted);
    bar->rightButton().setHidden(true);
    auto self = std::static_pointer_cast<TamvoOrderViewController_iPhone>(shared_from_this());
    bar->setDelegate(std::static_pointer_cast<NavgationDelegate>(self));
    root.addSubview(bar);

    const double top = bar->frame().origin.y + bar->frame().size.height;
    moreTableView_ = std::make_shared<kit::TableView>(
        gfx::Rect{0, top, root.bounds().size.width, root.bounds().size.height - top});
    moreTableView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    moreTableView_->setShowsVerticalScrollIndicator(false);
    moreTableView_->setBackgroundColor(gfx::Color::clear());
    moreTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    moreTableView_->setDataSource(self);
    moreTableView_->setDelegate(self);
    root.addSubview(moreTableView_);

    weak_calls::observe(self, "orderNumChange", &TamvoOrderViewController_iPhone::updateLoginView);
    weak_calls::observe(self, "userLogin", &TamvoOrderViewController_iPhone::updateLoginView);
    member_watch::watch(self, &TamvoOrderViewController_iPhone::memberLeft);
    // The counts read last (on the hub, an earlier visit) show until this menu's come.
    if (auto known = TamvoShopCartManager::shopCartManager()->lastOrderNumbers()) {
        readNum1_ = known->unpaid;
        readNum2_ = known->preOrders;
    }
    loadOrderData();
}

void TamvoOrderViewController_iPhone::loadOrderData() {
    // Until the counts come the spinner shows; the badges known before stay.
    loading_.began(*view());
    auto self = std::static_pointer_cast<TamvoOrderViewController_iPhone>(shared_from_this());
    TamvoShopCartManager::shopCartManager()->getUnreadNum(
        [weak = std::weak_ptr(self)](const net::Request*, const nlohmann::json& reply) {
            if (auto menu = weak.lock()) menu->countsLoaded(reply);
        },
        loading_.whenFailed([weak = std::weak_ptr(self)](const net::Request*, const net::Error* error) {
            if (auto menu = weak.lock()) menu->countsFailed(error);
        }));
}

void TamvoOrderViewController_iPhone::countsLoaded(const nlohmann::json& reply) {
    loading_.ended();
    readNum1_ = base::json::intValue(reply, "unPaidCount");
    readNum2_ = base::json::intValue(reply, "preCount");
    showUnreached(false);
    moreTableView_->reloadData();
}

void TamvoOrderViewController_iPhone::countsFailed(const net::Error*) {
    loading_.ended();
    // However they failed (a refusal the manager told included), badges
    // that were never read, or are old, must not read as the orders' count.
    readNum1_ = TamvoMyPhoneCell::kNoBadge;
    readNum2_ = TamvoMyPhoneCell::kNoBadge;
    showUnreached(true);
    moreTableView_->reloadData();
}

void TamvoOrderViewController_iPhone::showUnreached(bool unreached) {
    if (!unreached) return unreached_.hide(*moreTableView_);
    auto self = std::static_pointer_cast<TamvoOrderViewController_iPhone>(shared_from_this());
    unreached_.show(*moreTableView_, [weak = std::weak_ptr(self)] {
        // A second 重新加载 while the counts are asked asks nothing more.
        if (auto menu = weak.lock(); menu && !menu->loading_.isWaiting()) menu->loadOrderData();
    });
}

void TamvoOrderViewController_iPhone::memberLeft() {
    // The member's counts go with her; the next member's come with her login.
    readNum1_ = 0;
    readNum2_ = 0;
    showUnreached(false);
    moreTableView_->reloadData();
    loading_.ended();
}

void TamvoOrderViewController_iPhone::updateLoginView(const base::Notification& notification) {
    // Nobody logged in has no counts to ask for.
    if (!TamvoLoginManager::shareManager()->isLogin()) return;
    // A login asks for the counts of whoever is in now (again, for counts it could not reach).
    if (notification.name == "orderNumChange" || notification.name == "userLogin") loadOrderData();
}

void TamvoOrderViewController_iPhone::navBackClick(kit::Button&) {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

std::shared_ptr<kit::TableViewCell> TamvoOrderViewController_iPhone::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoMyPhoneCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoMyPhoneCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<TamvoMyPhoneCell>();
    const auto row = std::size_t(indexPath.row);
    const int badge = row == 0 ? readNum1_ : row == 1 ? readNum2_ : TamvoMyPhoneCell::kNoBadge;
    cell->fill(kRowIcons.at(row), kRowTitles.at(row), badge);
    return cell;
}

double TamvoOrderViewController_iPhone::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoMyPhoneCell::kRowHeight;
}

void TamvoOrderViewController_iPhone::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    pushList(indexPath.row, true);
}

void TamvoOrderViewController_iPhone::pushList(int kind, bool animated) {
    if (kind < 0 || kind > 2) return;
    auto list = createScreen("TamvoHistoryOrderViewController_iPhone", kTitle);
    if (auto* orders = dynamic_cast<TamvoHistoryOrderViewController_iPhone*>(list.get()))
        orders->setOrderViewType(kind);
    if (auto* navigation = navigationController()) navigation->pushViewController(list, animated);
}

void TamvoOrderViewController_iPhone::viewWillAppear(bool) {
    // Out of sight (a list pushed over it) it asks without a spinner: the shown screen's words stay.
    loading_.appearing(*view());
    // These screens carry their own top bar.
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
}

void TamvoOrderViewController_iPhone::viewWillDisappear(bool) {
    loading_.disappearing();
}
