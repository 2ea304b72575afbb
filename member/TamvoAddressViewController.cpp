/*
 * Builds the address list screen: a patterned background, the empty picture behind a clear table,
 * the bar the subclass makes, and a no-network view laid over the table. Every load goes through
 * the shop cart manager. It is started by each appearance, and by "userLogin" or an address-book
 * change while the screen is on screen. Each answer or failure goes into the model first, then
 * into showEmptyState, the table reload and the HUD stop, so the views always read the new state.
 * A member leaving resets the model without asking the server.
 */
#include "member/TamvoAddressViewController.h"

#include "gfx/Image.h"
#include "kit/NavigationController.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoMemberWatch.h"
#include "services/TamvoShopCartManager.h"
#include "ui/ProgressHUD.h"
#include "ui/WeakCalls.h"

namespace {
// The side of the square empty picture, placed at the subclass's emptyOrigin.
constexpr double kAddressEmptySide = 200;
}

void TamvoAddressViewController::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(textureName())));

    const auto origin = emptyOrigin();
    backImageView_ = std::make_shared<kit::ImageView>(gfx::Image::named(model_.emptyPicture()));
    backImageView_->setFrame({origin.x, origin.y, kAddressEmptySide, kAddressEmptySide});
    // A fresh model has emptyShown false, so the picture starts hidden until a list arrives with
    // no rows.
    backImageView_->setHidden(!model_.emptyShown());
    root.addSubview(backImageView_);

    auto bar = makeTopBar();
    root.addSubview(bar);
    // The table starts at the bar's bottom, so the bar must be made before the table's frame is
    // worked out.
    tableView_ =
        std::make_shared<kit::TableView>(tableFrame(bar->frame().origin.y + bar->frame().size.height));
    tableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(gfx::Color::clear());
    tableView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    // shared_from_this needs a shared_ptr to own the screen before viewDidLoad runs.
    auto self = std::static_pointer_cast<TamvoAddressViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    root.addSubview(tableView_);

    std::weak_ptr<TamvoAddressViewController> weak = self;
    // The retry holds the screen weakly, so a pending 重新加载 does not keep a closed screen alive.
    noNetworkView_ = std::make_shared<TamvoNoNetworkView>(tableView_->frame(), [weak] {
        if (auto screen = weak.lock()) screen->loadAddressList();
    });
    noNetworkView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    noNetworkView_->setHidden(true);
    root.addSubview(noNetworkView_);
    weak_calls::observe(self, "userLogin", &TamvoAddressViewController::loginRenewed);
    weak_calls::observe(self, TamvoShopCartManager::kAddressBookChanged,
                        &TamvoAddressViewController::addressBookChanged);
    member_watch::watch(self, &TamvoAddressViewController::memberLeft);
}

TamvoAddressViewController::~TamvoAddressViewController() {
    // Drops every notification registration for this object, so none is delivered to a destroyed
    // screen.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

// A renewed login reloads only while the view is in a window.
void TamvoAddressViewController::loginRenewed(const base::Notification&) {
    // Shown, it asks again; elsewhere its next appearance does.
    if (view()->window()) loadAddressList();
}

void TamvoAddressViewController::memberLeft() {
    // A list kept under the login or in a stack shows nobody's addresses;
    // the next member's come when it asks again.
    model_ = TamvoAddressListModel{};
    // The default model has both emptyShown and unreachable false, so both pictures hide and the
    // table shows no rows.
    showEmptyState();
    tableView_->reloadData();
    // Stops a HUD that a load under way had started.
    hud_.stop();
}

void TamvoAddressViewController::addressBookChanged(const base::Notification&) {
    // Out of sight it asks as it shows again.
    if (view()->window()) loadAddressList();
}

void TamvoAddressViewController::viewWillAppear(bool) {
    loadAddressList();
}

void TamvoAddressViewController::viewWillDisappear(bool) {
    hud_.stop();
}

void TamvoAddressViewController::loadAddressList() {
    hud_.start(true);
    auto self = std::static_pointer_cast<TamvoAddressViewController>(shared_from_this());
    // Both callbacks are made with weak_calls from this screen; one of them receives the answer of
    // the request.
    TamvoShopCartManager::shopCartManager()->getAddressList(
        weak_calls::call(self, &TamvoAddressViewController::addressesLoaded),
        weak_calls::call(self, &TamvoAddressViewController::addressesFailed));
}

void TamvoAddressViewController::addressesLoaded(const net::Request*,
                                                 const TamvoAddressListModel::Addresses& list) {
    // The model takes the rows before the views are updated.
    model_.loaded(list);
    showEmptyState();
    tableView_->reloadData();
    hud_.stop();
}

void TamvoAddressViewController::addressesFailed(const net::Request*, const net::Error* error) {
    model_.failed(error);
    showEmptyState();
    tableView_->reloadData();
    hud_.stop();
}

void TamvoAddressViewController::showEmptyState() {
    // The image is set again because the model may have been replaced since viewDidLoad.
    backImageView_->setImage(gfx::Image::named(model_.emptyPicture()));
    backImageView_->setHidden(!model_.emptyShown());
    noNetworkView_->setHidden(!model_.unreachable());
}

int TamvoAddressViewController::numberOfRowsInSection(kit::TableView&, int) {
    return int(model_.rows().size());
}

std::shared_ptr<kit::TableViewCell> TamvoAddressViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoAddressCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoAddressCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<TamvoAddressCell>();
    // rowAt returns an empty address for a row out of range. The index and the row count go to the
    // cell along with the idiom.
    cell->fill(model_.rowAt(indexPath.row), indexPath.row, int(model_.rows().size()), idiom());
    return cell;
}

double TamvoAddressViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoAddressCell::kRowHeight;
}

void TamvoAddressViewController::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                         const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Ignores a selected row beyond the current rows.
    if (indexPath.row < 0 || indexPath.row >= int(model_.rows().size())) return;
    // With no navigation controller, selecting a row opens nothing.
    if (auto* navigation = navigationController())
        navigation->pushViewController(makeDetail(model_.rows()[std::size_t(indexPath.row)]), true);
}

void TamvoAddressViewController::openForm() {
    if (auto* navigation = navigationController()) navigation->pushViewController(makeForm(), true);
}
