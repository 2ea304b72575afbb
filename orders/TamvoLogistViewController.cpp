/*
 * Shows the tracking route of one shipment. forShipment creates the screen by class name and gives
 * it the logist id. viewDidLoad builds the bar, a hidden table, the empty picture and a hidden
 * no-network view, watches for login and for the member leaving, and loads. loadData starts the
 * spinner and asks the shop cart manager; routeLoaded and routeFailed each end the spinner and
 * settle which view shows. viewWillAppear and viewDidDisappear pass the spinner on as the screen
 * comes and goes.
 */
#include "orders/TamvoLogistViewController.h"

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/NavigationController.h"
#include "orders/OrderCardParts.h"
#include "orders/TamvoLogistViews.h"
#include "services/TamvoMemberWatch.h"
#include "services/TamvoShopCartManager.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoScreens.h"
#include "ui/WeakCalls.h"

std::shared_ptr<kit::ViewController> TamvoLogistViewController::forShipment(bool tablet,
                                                                            std::string logistId) {
    auto route =
        createScreen(tablet ? "TamvoLogistViewController_iPad" : "TamvoLogistViewController_iPhone", kTitle);
    // A created screen of another type is returned as it is, without an id.
    if (auto* tracking = dynamic_cast<TamvoLogistViewController*>(route.get()))
        tracking->setLogistId(std::move(logistId));
    return route;
}

TamvoLogistViewController::~TamvoLogistViewController() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoLogistViewController::viewDidLoad() {
    auto& root = *view();
    const bool tablet = isTablet();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    std::shared_ptr<kit::View> bar;
    if (tablet) {
        auto padBar = TamvoiPadNavView::make();
        padBar->titleLable().setText(kTitle);
        padBar->setDelegate(std::dynamic_pointer_cast<iPadNavDelegate>(shared_from_this()));
        bar = padBar;
    } else {
        auto phoneBar = TamvoNavgationView::make({0, 0, root.bounds().size.width, 0});
        phoneBar->initWithTitle(std::string(kTitle), std::string("返回"), std::nullopt);
        phoneBar->rightButton().setHidden(true);
        phoneBar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(shared_from_this()));
        bar = phoneBar;
    }
    root.addSubview(bar);
    // The content starts at the bar's bottom, plus 18 points on the tablet.
    const double top = bar->frame().origin.y + bar->frame().size.height + (tablet ? 18 : 0);
    const gfx::Rect tableFrame =
        tablet ? gfx::Rect{20, top, 724, 493}
               : gfx::Rect{0, top, root.bounds().size.width, root.bounds().size.height - top};
    logistTable_ = std::make_shared<kit::TableView>(tableFrame);
    logistTable_->setBackgroundColor(gfx::Color::clear());
    logistTable_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    // Only the phone's table grows with the view, and the no-network view copies whatever mask the
    // table has.
    if (!tablet) logistTable_->setAutoresizingMask(kit::FlexibleHeight);
    auto self = std::static_pointer_cast<TamvoLogistViewController>(shared_from_this());
    logistTable_->setDataSource(self);
    logistTable_->setDelegate(self);
    logistTable_->setHidden(true);
    root.addSubview(logistTable_);
    // The empty picture is added visible, but loadData hides it while no rows exist; it shows
    // again only when routeLoaded finds no rows.
    backImageView_ = std::make_shared<kit::ImageView>(tablet ? gfx::Rect{270, 130, 200, 200}
                                                             : gfx::Rect{60, 120, 200, 200});
    backImageView_->setImage(
        gfx::Image::named(tablet ? "VYRK_iPadHD_emptybg_wlk.png" : "VYRK_iPhone_emptybg_wlk.png"));
    root.addSubview(backImageView_);
    noNetworkView_ = std::make_shared<TamvoNoNetworkView>(tableFrame, [weak = std::weak_ptr(self)] {
        // A second 重新加载 while the route is asked asks nothing more.
        if (auto screen = weak.lock(); screen && !screen->loading_.isWaiting()) screen->loadData();
    });
    noNetworkView_->setAutoresizingMask(logistTable_->autoresizingMask());
    noNetworkView_->setHidden(true);
    root.addSubview(noNetworkView_);
    // A "userLogin" notification reloads the route.
    weak_calls::observe(self, "userLogin", &TamvoLogistViewController::loginRenewed);
    // The route of one of the member's orders: it goes with her.
    member_watch::watch(self, &TamvoLogistViewController::memberLeft);
    loadData();
}

void TamvoLogistViewController::loginRenewed(const base::Notification&) {
    loadData();
}

void TamvoLogistViewController::memberLeft() {
    member_watch::leave(*this, false);
}

void TamvoLogistViewController::loadData() {
    // Until the route comes it is not known to be empty: the spinner alone shows.
    if (dataArray_.empty()) backImageView_->setHidden(true);
    // The spinner starts before the request, and every outcome must end it.
    loading_.began(*view());
    auto self = std::static_pointer_cast<TamvoLogistViewController>(shared_from_this());
    TamvoShopCartManager::shopCartManager()->getlogistInfo(
        net::Params{{"id", logistId_}},
        [weak = std::weak_ptr(self)](const net::Request*, const nlohmann::json& reply) {
            // A reply that arrives after the screen is gone is dropped. The success path is not
            // wrapped by loading_, so routeLoaded ends the spinner itself.
            if (auto screen = weak.lock()) screen->routeLoaded(reply);
        },
        // A screen already gone stopped its spinner as it went.
        loading_.whenFailed([weak = std::weak_ptr(self)](const net::Request*, const net::Error* error) {
            if (auto screen = weak.lock()) screen->routeFailed(error);
        }));
}

void TamvoLogistViewController::routeFailed(const net::Error* error) {
    // The spinner is ended before any early return.
    loading_.ended();
    // A route shown stays (a refusal was told by the manager). Without one
    // the route could not load, however it failed: it says so, never as a
    // shipment without a route.
    if (!dataArray_.empty()) return;
    // Shows only the no-network view, with the table and the empty picture hidden.
    backImageView_->setHidden(true);
    logistTable_->setHidden(true);
    noNetworkView_->setHidden(false);
}

void TamvoLogistViewController::routeLoaded(const nlohmann::json& reply) {
    loading_.ended();
    const bool tablet = isTablet();
    const auto& shipment = logist_rows::shipmentOf(reply);
    const auto sizes = tablet ? logist_rows::kTabletHeader : logist_rows::kPhoneHeader;
    // The header's height depends on the shipment and on the device's sizes.
    const double height = logist_rows::headerHeight(shipment, sizes);
    headView_ = std::make_shared<TamvoLogistTopView>(gfx::Rect{0, 0, sizes.width, height});
    if (tablet) {
        headView_->refreshIpadView(shipment);
    } else {
        headView_->refreshView(shipment);
    }
    // Every row carries the height it was built with, which heightForRowAtIndexPath returns.
    dataArray_ =
        logist_rows::routeRows(shipment, tablet ? logist_rows::kTabletRoute : logist_rows::kPhoneRoute);
    noNetworkView_->setHidden(true);
    // Exactly one of the table and the empty picture shows.
    backImageView_->setHidden(!dataArray_.empty());
    logistTable_->setHidden(dataArray_.empty());
    // The title bar fills the header's last sizes.bar points, across its full width.
    const gfx::Rect barFrame{0, height - sizes.bar, sizes.width, sizes.bar};
    if (tablet) {
        auto bar = std::make_shared<kit::View>(barFrame);
        order_parts::addPicture(*bar, bar->bounds(), "VYRK_iPadHD_morepage_waybill_midtitlebar_bg.png");
        order_parts::addLabel(*bar, {30, 10, 200, 20}, "物流跟踪", 14, false, order_parts::kGrey);
        headView_->addSubview(bar);
    } else {
        headView_->addSubview(std::make_shared<TamvoButtomView>(barFrame));
    }
    // The header is set before the reload, so the table lays out rows under the new header.
    logistTable_->setTableHeaderView(headView_);
    logistTable_->reloadData();
}

int TamvoLogistViewController::numberOfRowsInSection(kit::TableView&, int) {
    return int(dataArray_.size());
}

std::shared_ptr<kit::TableViewCell> TamvoLogistViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoLogistCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoLogistCell::kReuseIdentifier));
    if (!cell)
        cell = isTablet() ? std::make_shared<TamvoLogistIpadCell>() : std::make_shared<TamvoLogistCell>();
    // at() throws if a row index lies outside dataArray_.
    cell->fill(dataArray_.at(std::size_t(indexPath.row)));
    return cell;
}

double TamvoLogistViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    return dataArray_.at(std::size_t(indexPath.row)).height;
}

void TamvoLogistViewController::goBack() {
    // Without a navigation controller nothing happens.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void TamvoLogistViewController::viewDidDisappear(bool) {
    loading_.disappearing();
}

void TamvoLogistViewController::viewWillAppear(bool) {
    // Out of sight (a login renewed under another screen) without a spinner.
    loading_.appearing(*view());
    // These screens carry their own top bar.
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
}
