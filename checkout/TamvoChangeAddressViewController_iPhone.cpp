/*
 * Runs the phone's address-change screen. viewDidLoad builds the navigation bar, the address
 * table, a hidden no-network view and a hidden no-address note, and subscribes to two
 * notifications. Every appearance calls loadAddressList, which asks the shop-cart manager for the
 * list. addressesLoaded or addressesFailed then decides which of the table, the no-network view
 * and the note is visible. addrArray_ is the state all steps share: the rows read it, a row tap
 * moves the mark within it, and navOkClick hands the marked item to the delegate before closing.
 */
#include "checkout/TamvoChangeAddressViewController_iPhone.h"

#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoShopCartManager.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoAddressCell.h"
#include "ui/TamvoNoNetwork.h"
#include "ui/TamvoScreens.h"
#include "ui/WeakCalls.h"

namespace {
constexpr double kChangeAddressFootHeight = 44;
}

void TamvoChangeAddressViewController_iPhone::viewDidLoad() {
    auto& root = *view();
    const auto bounds = root.bounds();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    // top is read back from the bar's frame after initWithTitle, and the table starts 10 points
    // below it.
    auto bar = TamvoNavgationView::make({0, 0, bounds.size.width, 0});
    bar->initWithTitle(std::string(kTitle), std::string("返回"), std::string("确认"));
    bar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(shared_from_this()));
    root.addSubview(bar);
    const double top = bar->frame().origin.y + bar->frame().size.height + 10;

    // The table fills the space from top down to the 44-point footer that holds the
    // address-management button.
    table_ = std::make_shared<kit::TableView>(
        gfx::Rect{0, top, bounds.size.width, bounds.size.height - top - kChangeAddressFootHeight});
    table_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table_->setBackgroundColor(gfx::Color::clear());
    // shared_from_this needs the screen to be held by a shared pointer before viewDidLoad runs.
    auto self = std::static_pointer_cast<TamvoChangeAddressViewController_iPhone>(shared_from_this());
    table_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    table_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    root.addSubview(table_);
    std::weak_ptr<TamvoChangeAddressViewController_iPhone> weak = self;
    // The retry closure holds only a weak pointer, so it never keeps the screen alive. The view
    // covers exactly the table's frame.
    noNetworkView_ = std::make_shared<TamvoNoNetworkView>(table_->frame(), [weak] {
        // A second 重新加载 while the list is asked asks nothing more.
        if (auto screen = weak.lock(); screen && !screen->loading_.isWaiting()) screen->loadAddressList();
    });
    noNetworkView_->setHidden(true);
    root.addSubview(noNetworkView_);
    noAddressNote_ = std::make_shared<kit::Label>(gfx::Rect{20, top + 40, bounds.size.width - 40, 60});
    noAddressNote_->setText(kNoAddressYetText);
    noAddressNote_->setNumberOfLines(2);
    noAddressNote_->setTextAlignment(gfx::TextAlignment::center);
    noAddressNote_->setTextColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    noAddressNote_->setBackgroundColor(gfx::Color::clear());
    noAddressNote_->setHidden(true);
    root.addSubview(noAddressNote_);
    // Both notifications go to loginRenewed, which reloads only while the view is in a window.
    weak_calls::observe(self, "userLogin", &TamvoChangeAddressViewController_iPhone::loginRenewed);
    // An address change found made after its answer did not come: the book shown asks again.
    weak_calls::observe(self, TamvoShopCartManager::kAddressBookChanged,
                        &TamvoChangeAddressViewController_iPhone::loginRenewed);

    // creatFootView: the way to the member centre's address list.
    auto manage = std::make_shared<kit::Button>(
        gfx::Rect{(bounds.size.width - 300) / 2, bounds.size.height - kChangeAddressFootHeight + 5, 300, 34});
    manage->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_L_obtn_n.png"));
    manage->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_L_obtn_p.png"),
                               kit::ControlStateHighlighted);
    manage->setTitle(std::string(kManageTitle));
    manage->setTitleColor(gfx::Color::white());
    // The button is 300 wide, centred, and 5 points into the footer; on a 320-wide screen its x is
    // 10.
    manage->addTarget(self, &TamvoChangeAddressViewController_iPhone::managerAddress,
                      kit::ControlEventTouchUpInside);
    root.addSubview(manage);
}

TamvoChangeAddressViewController_iPhone::~TamvoChangeAddressViewController_iPhone() {
    // Unregisters the screen from the default center, where viewDidLoad subscribed it twice.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoChangeAddressViewController_iPhone::loginRenewed(const base::Notification&) {
    // Shown, it asks again; under the address management its return does.
    if (view()->window()) loadAddressList();
}

void TamvoChangeAddressViewController_iPhone::viewWillAppear(bool) {
    loading_.appearing(*view());
    loadAddressList();
}

void TamvoChangeAddressViewController_iPhone::viewWillDisappear(bool) {
    loading_.disappearing();
}

void TamvoChangeAddressViewController_iPhone::loadAddressList() {
    // The note is hidden while asking, so an earlier "no address" answer does not show during a
    // new request.
    loading_.began(*view());
    noAddressNote_->setHidden(true);
    auto self = std::static_pointer_cast<TamvoChangeAddressViewController_iPhone>(shared_from_this());
    // A failure passes through loading_.whenFailed before reaching addressesFailed. A success goes
    // straight to addressesLoaded, which ends the wait itself.
    TamvoShopCartManager::shopCartManager()->getAddressList(
        weak_calls::call(self, &TamvoChangeAddressViewController_iPhone::addressesLoaded),
        loading_.whenFailed(
            weak_calls::call(self, &TamvoChangeAddressViewController_iPhone::addressesFailed)));
}

void TamvoChangeAddressViewController_iPhone::addressesLoaded(
    const net::Request*, const std::vector<std::shared_ptr<TamvoAddressItem>>& list) {
    loading_.ended();
    noNetworkView_->setHidden(true);
    // The answer replaces the list wholesale. If the server marked no address, the first one gets
    // the mark, so a non-empty list always has one for 确认. An empty list stays unmarked, and 确认
    // then does nothing.
    addrArray_ = list;
    bool marked = false;
    for (const auto& address : addrArray_) marked = marked || address->isdefual();
    if (!marked && !addrArray_.empty()) addrArray_.front()->setIsdefual(true);
    table_->reloadData();
    // The note shows only for an empty answer; the failure path leaves it hidden.
    noAddressNote_->setHidden(!addrArray_.empty());
}

void TamvoChangeAddressViewController_iPhone::addressesFailed(const net::Request*, const net::Error* error) {
    loading_.ended();
    // A refusal keeps addresses shown as they were (the manager said why);
    // otherwise, and with none shown, the list could not load: it leaves
    // nothing to choose from but says so.
    if (!TamvoNoNetwork::couldNotLoad(error, !addrArray_.empty())) return;
    addrArray_.clear();
    table_->reloadData();
    // The list is cleared first, so the table under the no-network view holds no rows from an
    // earlier load.
    noNetworkView_->setHidden(false);
}

// The row count comes straight from addrArray_, which stays empty until the first answer.
int TamvoChangeAddressViewController_iPhone::numberOfRowsInSection(kit::TableView&, int) {
    return int(addrArray_.size());
}

std::shared_ptr<kit::TableViewCell> TamvoChangeAddressViewController_iPhone::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoAddressCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoAddressCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<TamvoAddressCell>();
    // An out-of-range row gets the cell back unfilled rather than an index past the vector.
    if (indexPath.row < 0 || indexPath.row >= int(addrArray_.size())) return cell;
    const auto& address = *addrArray_[std::size_t(indexPath.row)];
    // Besides the address fields, the cell gets its row and the total row count.
    cell->fill({address.name(), address.addressInfo(), address.addressDetail(), address.isdefual()},
               indexPath.row, int(addrArray_.size()));
    return cell;
}

double TamvoChangeAddressViewController_iPhone::heightForRowAtIndexPath(kit::TableView&,
                                                                        const kit::IndexPath&) {
    return TamvoAddressCell::kRowHeight;
}

void TamvoChangeAddressViewController_iPhone::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath) {
    // The tap clears every mark and sets the tapped row's, so exactly one address is marked
    // afterwards. Nothing is sent to the server.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= int(addrArray_.size())) return;
    for (const auto& address : addrArray_) address->setIsdefual(false);
    addrArray_[std::size_t(indexPath.row)]->setIsdefual(true);
    tableView.reloadData();
}

void TamvoChangeAddressViewController_iPhone::navOkClick(kit::Button&) {
    // The first marked address is handed over. The screen closes even if the delegate is gone.
    // With no address marked, it stays open.
    for (const auto& address : addrArray_) {
        if (!address->isdefual()) continue;
        if (auto delegate = delegate_.lock()) delegate->updateAddressInfo(address);
        closeNavigation();
        return;
    }
}

void TamvoChangeAddressViewController_iPhone::navBackClick(kit::Button&) {
    closeNavigation();
}

void TamvoChangeAddressViewController_iPhone::managerAddress(kit::Control&) {
    // Without a navigation controller nothing opens. On return, viewWillAppear reloads the list.
    if (auto* navigation = navigationController())
        navigation->pushViewController(createScreen("TamvoAddressViewController_iPhone", "地址管理"), true);
}

void TamvoChangeAddressViewController_iPhone::closeNavigation() {
    // Inside a navigation controller the whole stack is dismissed; otherwise the screen dismisses
    // itself.
    if (auto* navigation = navigationController())
        navigation->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}
