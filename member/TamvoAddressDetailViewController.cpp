/*
 * Shows one address in a three-section table and sends delete or set-default requests. viewDidLoad
 * copies the item's values into addressArray_, starts watching for the member leaving, and builds
 * the top bar and table through the subclass's hooks. Section 0 shows the labelled values.
 * Sections 1 and 2 each hold one button row; a tap starts a request through changing_, which also
 * blocks a second request while one is waiting. A successful answer pops back to the list; a
 * failed one leaves the screen as it is.
 */
#include "member/TamvoAddressDetailViewController.h"

#include <algorithm>
#include "base/NotificationCenter.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/TableViewCell.h"
#include "member/TamvoNewAddressViewController.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoMemberWatch.h"
#include "services/TamvoShopCartManager.h"
#include "ui/TamvoListBackground.h"
#include "ui/WeakCalls.h"

namespace {

constexpr double kDetailValueRowHeight = 45;
constexpr double kDetailActionRowHeight = 44;
constexpr double kDetailButtonWidth = 300;

// The phone's button is 300 wide in the middle of the row; the tablet's takes the row.
std::shared_ptr<kit::View> detailButtonPiece(const std::string& picture, double width, bool tablet) {
    auto holder = std::make_shared<kit::View>(gfx::Rect{0, 0, width, kDetailActionRowHeight});
    holder->setBackgroundColor(gfx::Color::clear());
    // Stretchable with 10-point caps, so the corners keep their shape at any width.
    auto image = std::make_shared<kit::ImageView>(gfx::Image::named(picture)->stretchable({10, 10, 10, 10}));
    // Example: a 320-wide phone row gives a side of 10, so the picture spans 10 to 310; rows
    // narrower than 300 give a side of 0.
    const double side = tablet ? 0 : std::max(0.0, (width - kDetailButtonWidth) / 2);
    image->setFrame({side, 0, width - 2 * side, kDetailActionRowHeight});
    image->setAutoresizingMask(kit::FlexibleWidth);
    holder->addSubview(image);
    return holder;
}

}  // namespace

TamvoAddressDetailViewController::~TamvoAddressDetailViewController() {
    // Removes this screen from the notification centre as it is destroyed.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoAddressDetailViewController::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(textureName())));
    // Without an item, addressArray_ keeps its empty strings and the value rows show blank values.
    if (addressItem_) addressArray_ = TamvoAddressListModel::detailValues(*addressItem_);
    // One of the member's addresses: it goes with her.
    member_watch::watch(std::static_pointer_cast<TamvoAddressDetailViewController>(shared_from_this()),
                        &TamvoAddressDetailViewController::memberLeft);
    auto bar = makeTopBar();
    root.addSubview(bar);
    // The table starts at the bar's bottom edge; the subclass turns that edge into the table's
    // frame.
    addressTable_ =
        std::make_shared<kit::TableView>(tableFrame(bar->frame().origin.y + bar->frame().size.height));
    addressTable_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    addressTable_->setBackgroundColor(gfx::Color::clear());
    addressTable_->setAutoresizingMask(kit::FlexibleWidth);
    auto self = std::static_pointer_cast<TamvoAddressDetailViewController>(shared_from_this());
    addressTable_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    addressTable_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    root.addSubview(addressTable_);
}

int TamvoAddressDetailViewController::numberOfRowsInSection(kit::TableView&, int section) {
    // The value section has kDetailRowCount rows; each action section has exactly one row.
    return section == kValuesSection ? TamvoAddressListModel::kDetailRowCount : 1;
}

std::shared_ptr<kit::TableViewCell> TamvoAddressDetailViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // A new cell is built on every call; none is reused from the table.
    auto cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "AddressDetailCell");
    cell->setBackgroundColor(gfx::Color::clear());
    const bool tablet = idiom() == kit::Idiom::Tablet;
    // On the tablet, rows show no selection style; on the phone, action rows switch to their
    // pressed picture while selected.
    if (tablet) cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    const double width = tableView.bounds().size.width;
    if (indexPath.section == kValuesSection) {
        // Clamped so an out-of-range row reads the last label and value instead of indexing past
        // the arrays' end.
        const auto row =
            std::size_t(std::clamp(indexPath.row, 0, TamvoAddressListModel::kDetailRowCount - 1));
        auto title = std::make_shared<kit::Label>(gfx::Rect{15, 12, 80, 21});
        title->setText(TamvoAddressListModel::kDetailLabels[row]);
        title->setTextColor(gfx::Color::grey(0.5));
        title->setFont(gfx::Font::system(15));
        title->setBackgroundColor(gfx::Color::clear());
        auto value = std::make_shared<kit::Label>(gfx::Rect{95, 12, width - 110, 21});
        value->setText(addressArray_[row]);
        value->setTextColor(gfx::Color::black());
        value->setFont(gfx::Font::system(15));
        value->setBackgroundColor(gfx::Color::clear());
        cell->contentView()->addSubview(title);
        cell->contentView()->addSubview(value);
        setListBackground(*cell, TamvoListPieces::forIdiom(idiom()), indexPath.row,
                          TamvoAddressListModel::kDetailRowCount);
        return cell;
    }
    // Any section other than delete is drawn as the default action, including unexpected section
    // numbers.
    const bool deleting = indexPath.section == kDeleteSection;
    cell->setBackgroundView(
        detailButtonPiece(deleting ? deletePicture(false) : defaultPicture(false), width, tablet));
    cell->setSelectedBackgroundView(
        detailButtonPiece(deleting ? deletePicture(true) : defaultPicture(true), width, tablet));
    auto& label = cell->textLabel();
    label.setText(deleting ? kDeleteTitle : kDefaultTitle);
    label.setTextColor(deleting ? gfx::Color::white() : gfx::Color::grey(0.37));
    label.setTextAlignment(gfx::TextAlignment::center);
    label.setBackgroundColor(gfx::Color::clear());
    return cell;
}

double TamvoAddressDetailViewController::heightForRowAtIndexPath(kit::TableView&,
                                                                 const kit::IndexPath& indexPath) {
    return indexPath.section == kValuesSection ? kDetailValueRowHeight : kDetailActionRowHeight;
}

std::shared_ptr<kit::View> TamvoAddressDetailViewController::viewForHeaderInSection(kit::TableView&, int) {
    // A clear 20-point spacer above each section, matching heightForHeaderInSection.
    auto header = std::make_shared<kit::View>(gfx::Rect{0, 0, 1, 20});
    header->setBackgroundColor(gfx::Color::clear());
    return header;
}

void TamvoAddressDetailViewController::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                               const kit::IndexPath& indexPath) {
    // Deselected at once, so the tapped row does not stay highlighted.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == kDeleteSection)
        deleteAddress();
    else if (indexPath.section == kDefaultSection)
        setDefault();
}

void TamvoAddressDetailViewController::deleteAddress() {
    // When begin returns false, for example while a request is waiting, nothing is sent, so a
    // second tap does nothing.
    if (!addressItem_ || !changing_.begin(*view())) return;
    auto self = std::static_pointer_cast<TamvoAddressDetailViewController>(shared_from_this());
    TamvoShopCartManager::shopCartManager()->deleteAddress(
        addressItem_->opertionId(),
        changing_.whenDone(weak_calls::call(self, &TamvoAddressDetailViewController::changed)),
        changing_.whenFailed(TamvoTapWait::send("删除地址"),
                             weak_calls::call(self, &TamvoAddressDetailViewController::refused)));
}

void TamvoAddressDetailViewController::setDefault() {
    if (!addressItem_ || !changing_.begin(*view())) return;
    auto self = std::static_pointer_cast<TamvoAddressDetailViewController>(shared_from_this());
    TamvoShopCartManager::shopCartManager()->setDefultAddress(
        *addressItem_, changing_.whenDone(weak_calls::call(self, &TamvoAddressDetailViewController::changed)),
        changing_.whenFailed(TamvoTapWait::send("设为默认地址"),
                             weak_calls::call(self, &TamvoAddressDetailViewController::refused)));
}

void TamvoAddressDetailViewController::changed(const net::Request*) {
    // Either successful change, delete or default, returns to the list.
    goBack();
}

void TamvoAddressDetailViewController::refused(const net::Request*, const net::Error*) {
    // Told already (the manager, or the wait for a request that got no
    // answer); the address stays on screen for another try.
}

void TamvoAddressDetailViewController::goBack() {
    // Does nothing when the screen is not in a navigation stack.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void TamvoAddressDetailViewController::memberLeft() {
    // Called through member_watch when the member leaves; it hands this screen to
    // member_watch::leave.
    member_watch::leave(*this, false);
}

void TamvoAddressDetailViewController::modify() {
    auto* navigation = navigationController();
    // Returns without opening the form when there is no navigation stack or no item, or while a
    // request is waiting.
    if (!navigation || !addressItem_ || changing_.isWaiting()) return;
    auto form = makeForm();
    // Asks for the form's view so it is loaded before modifyAddressView is called after the push.
    form->view();
    navigation->pushViewController(form, true);
    form->modifyAddressView(addressItem_);
}
