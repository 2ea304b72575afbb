/*
 * Lays out and fills the tablet settlement screen on top of TamvoOrderPayViewController:
 * loadFunctionView builds the address card on the left and the line table with its summary strip
 * on the right, and showOrder redraws all of them from model_. One object is data source and
 * delegate of both tables and tells them apart by identity. Choosing an address, opening 地址管理 and
 * the coupon buttons all go back into model_ or the base's methods. managingAddresses_ carries the
 * trip to the member centre over to viewWillAppear, which asks the addresses again on the way
 * back.
 */
#include "checkout/TamvoOrderPayViewController_iPad.h"

#include "checkout/CheckoutParts.h"
#include "checkout/TamvoCartCustomView.h"
#include "checkout/TamvoPayCell_iPad.h"
#include "checkout/TamvoPayView.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoCommon.h"
#include "services/TamvoCouponItem.h"
#include "services/TamvoShopCartItem.h"
#include "ui/TamvoAddressCell.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoScreens.h"

namespace {

constexpr double kPadPayTop = 76;
constexpr double kPadPayAddressWidth = 400;
constexpr double kPadPayStripHeight = 120;

// Both pay-style buttons of this screen are made here. The images stretch around 6-point caps so
// any frame keeps its corners, and the pressed image serves the highlighted state.
std::shared_ptr<kit::Button> padPayButton(const gfx::Rect& frame, const char* title) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setBackgroundImage(
        gfx::Image::named("VYRK_iPhone_Secpage_L_obtn_n.png")->stretchable({6, 6, 6, 6}));
    button->setBackgroundImage(
        gfx::Image::named("VYRK_iPhone_Secpage_L_obtn_p.png")->stretchable({6, 6, 6, 6}),
        kit::ControlStateHighlighted);
    button->setTitle(std::string(title));
    button->setTitleColor(gfx::Color::white());
    return button;
}

}  // namespace

// Builds every view once, with frames taken from the root's bounds at load time; nothing lays them
// out again later. With a 1024 by 768 root, cardHeight is 768 - 76 - 20 = 672, the address card
// spans x 20 to 420, and the right column starts at 440 with lineWidth 1024 - 460 = 564.
void TamvoOrderPayViewController_iPad::loadFunctionView() {
    auto& root = *view();
    const auto bounds = root.bounds();
    const double width = bounds.size.width;
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png")));
    // The bar, both tables and the buttons take this object as delegate, data source or target, so
    // it must already be owned by a shared_ptr when the view loads.
    auto self = std::static_pointer_cast<TamvoOrderPayViewController_iPad>(shared_from_this());
    auto bar = TamvoiPadNavView::make();
    bar->setFrame({0, 0, width, 56});
    bar->titleLable().setText(kTitle);
    // The bar is made for a pane; here it spans the screen, and its title the middle of it.
    auto& title = bar->titleLable();
    title.setCenter({width / 2, title.center().y});
    bar->setDelegate(std::static_pointer_cast<iPadNavDelegate>(self));
    root.addSubview(bar);

    const double cardHeight = bounds.size.height - kPadPayTop - 20;
    auto addressCard = checkout_parts::makeCard({20, kPadPayTop, kPadPayAddressWidth, cardHeight});
    checkout_parts::addLabel(*addressCard, {12, 8, 200, 22}, "收货地址")->setFont(gfx::Font::boldSystem(16));
    nameLabel_ = checkout_parts::addLabel(*addressCard, {12, 36, 180, 22});
    phoneLabel_ = checkout_parts::addLabel(*addressCard, {200, 36, kPadPayAddressWidth - 212, 22});
    phoneLabel_->setTextAlignment(gfx::TextAlignment::right);
    addressLabel_ = checkout_parts::addLabel(*addressCard, {12, 60, kPadPayAddressWidth - 24, 40});
    addressLabel_->setNumberOfLines(2);
    addressLabel_->setFont(gfx::Font::system(14));
    // The address list fills the card between the labels, which end at 108, and the 56-point foot
    // that holds 地址管理; a 672-high card leaves 508 points of rows.
    addressTable_ =
        std::make_shared<kit::TableView>(gfx::Rect{0, 108, kPadPayAddressWidth, cardHeight - 108 - 56});
    addressTable_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    addressTable_->setBackgroundColor(gfx::Color::clear());
    addressTable_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    addressTable_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    addressCard->addSubview(addressTable_);
    // Made hidden over the list area; showAddressReload, called from showOrder, decides when it
    // appears.
    addressCard->addSubview(makeAddressReload({(kPadPayAddressWidth - 120) / 2, 120, 120, 35}));
    auto manage = padPayButton({(kPadPayAddressWidth - 300) / 2, cardHeight - 48, 300, 36}, kManageTitle);
    manage->addTarget(self, &TamvoOrderPayViewController_iPad::managerAddress,
                      kit::ControlEventTouchUpInside);
    addressCard->addSubview(manage);
    root.addSubview(addressCard);

    const double left = 40 + kPadPayAddressWidth;
    const double lineWidth = width - left - 20;
    // The line table stops 12 points above the strip: 672 - 120 - 12 = 540 points high.
    lineTable_ = std::make_shared<kit::TableView>(
        gfx::Rect{left, kPadPayTop, lineWidth, cardHeight - kPadPayStripHeight - 12});
    lineTable_->setBackgroundColor(gfx::Color::clear());
    lineTable_->setAllowsSelection(false);
    lineTable_->setSeparatorColor(gfx::Color::rgb255(0xE6, 0xE6, 0xE6));
    lineTable_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    lineTable_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    lineTable_->registerCellFactory(TamvoPayCell_iPad::kReuseIdentifier,
                                    [] { return std::make_shared<TamvoPayCell_iPad>(); });
    root.addSubview(lineTable_);

    // The summary strip.
    auto strip = checkout_parts::makeCard(
        {left, kPadPayTop + cardHeight - kPadPayStripHeight, lineWidth, kPadPayStripHeight});
    const auto orange = TamvoCommon::colorWithHexString("#FE4C01");
    // Values sit right-aligned in a 180-point column that starts 200 points from the strip's right
    // edge; a 564-wide strip puts it at x 364.
    const double valueX = lineWidth - 200;
    checkout_parts::addLabel(*strip, {16, 8, 100, 24}, "快递邮费:");
    postageLabel_ = checkout_parts::addLabel(*strip, {valueX, 8, 180, 24});
    checkout_parts::addLabel(*strip, {16, 34, 100, 24}, "数量：");
    countLabel_ = checkout_parts::addLabel(*strip, {valueX, 34, 180, 24}, "x1");
    countLabel_->setTextColor(orange);
    checkout_parts::addLabel(*strip, {16, 60, 100, 24}, "合计：");
    totalLabel_ = checkout_parts::addLabel(*strip, {valueX, 60, 180, 24});
    totalLabel_->setTextColor(orange);
    for (auto* value : {postageLabel_.get(), countLabel_.get(), totalLabel_.get()})
        value->setTextAlignment(gfx::TextAlignment::right);
    summaryLabel_ = checkout_parts::addLabel(*strip, {16, 88, lineWidth - 200, 24});
    summaryLabel_->setTextColor(orange);
    // This button is what confirmControl hands the base, so the payment-method choices stand by
    // it.
    payButton_ = padPayButton({lineWidth - 176, 84, 160, 32}, kPayTitle);
    payButton_->addTarget(self, &TamvoOrderPayViewController_iPad::goToPayClick,
                          kit::ControlEventTouchUpInside);
    strip->addSubview(payButton_);
    root.addSubview(strip);
}

void TamvoOrderPayViewController_iPad::viewWillAppear(bool animated) {
    // The base runs first, so any address request it starts is already under way when
    // addressesLoading is checked below.
    TamvoOrderPayViewController::viewWillAppear(animated);
    // Only a return from 地址管理 asks again, and the flag is cleared so later appearances don't.
    if (!managingAddresses_) return;
    managingAddresses_ = false;
    // Unless the return already asked (a buyer who had none).
    if (!addressesLoading()) loadAddressList();
}

void TamvoOrderPayViewController_iPad::showOrder() {
    // Until loadFunctionView has run the views don't exist, so a call before then changes nothing.
    if (!lineTable_) return;
    // The states are checked in order: a chosen address wins over a running load, which wins over
    // a failed load, which wins over an empty book; when none applies the labels keep their last
    // text.
    if (const auto& address = model_.address()) {
        nameLabel_->setText(address->name());
        phoneLabel_->setText(address->phone());
        addressLabel_->setText(address->addressInfo() + address->addressDetail());
    } else if (addressesLoading()) {
        nameLabel_->setText("");
        phoneLabel_->setText("");
        addressLabel_->setText(kAddressesLoadingText);
    } else if (model_.addressesUnknown()) {
        addressLabel_->setText(kAddressesUnknownText);
    } else if (model_.holdsNoAddress()) {
        nameLabel_->setText("");
        phoneLabel_->setText("");
        addressLabel_->setText(kNoAddressYetText);
    }
    // Reload visibility, both tables and the prices are redrawn together, whatever changed.
    showAddressReload();
    addressTable_->reloadData();
    lineTable_->reloadData();
    refreshPrice();
}

void TamvoOrderPayViewController_iPad::refreshPrice() {
    // With no lines the strip keeps its previous text. For 3 pieces and a total of 58.5 the
    // summary reads 3件商品，¥58.50元, while the total label, beside 合计, shows 58.50 without the sign.
    if (model_.lines().empty()) return;
    const int count = model_.pieces();
    postageLabel_->setText(money("¥%.2f", model_.postage()));
    countLabel_->setText("x" + std::to_string(count));
    totalLabel_->setText(money("%.2f", model_.total()));
    summaryLabel_->setText(std::to_string(count) + money("件商品，¥%.2f元", model_.total()));
}

const kit::View* TamvoOrderPayViewController_iPad::confirmControl() const {
    // Hands the base the pay button, so the payment-method sheet stands by it instead of over the
    // screen.
    return payButton_.get();
}

int TamvoOrderPayViewController_iPad::numberOfRowsInSection(kit::TableView& tableView, int) {
    // Both tables share this source; the address table is recognised by identity, and any other
    // table gets the lines.
    if (&tableView == addressTable_.get()) return int(model_.addresses().size());
    return int(model_.lines().size());
}

std::shared_ptr<kit::TableViewCell> TamvoOrderPayViewController_iPad::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    const auto row = std::size_t(indexPath.row);
    if (&tableView == addressTable_.get()) {
        auto cell = std::dynamic_pointer_cast<TamvoAddressCell>(
            tableView.dequeueReusableCellWithIdentifier(TamvoAddressCell::kReuseIdentifier));
        if (!cell) cell = std::make_shared<TamvoAddressCell>();
        const auto& addresses = model_.addresses();
        // A row past the current list gets an empty cell instead of indexing out of range.
        if (row >= addresses.size()) return cell;
        const auto& address = *addresses[row];
        cell->fill({address.name(), address.addressInfo(), address.addressDetail(), address.isdefual()},
                   indexPath.row, int(addresses.size()), kit::Idiom::Tablet);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<TamvoPayCell_iPad>(
        tableView.dequeueReusableCellWithIdentifier(TamvoPayCell_iPad::kReuseIdentifier));
    if (!cell) cell = std::make_shared<TamvoPayCell_iPad>();
    const auto& lines = model_.lines();
    if (row >= lines.size()) return cell;
    // The coupon's price goes only to the line whose goodsId matches the coupon's line; every
    // other line gets null and shows no deduction.
    double deduction = model_.coupon() ? model_.coupon()->couponPrice() : 0;
    const bool deducted = model_.coupon() && lines[row]->goodsId() == model_.couponLine();
    cell->lineView().fill(*lines[row], deducted ? &deduction : nullptr);
    // The cell lives in a table this controller owns, so the action holds a weak pointer; a strong
    // one would keep the controller alive through its own cell.
    std::weak_ptr<TamvoOrderPayViewController_iPad> weak =
        std::static_pointer_cast<TamvoOrderPayViewController_iPad>(shared_from_this());
    cell->lineView().setCouponAction([weak](TamvoCustomOrderButton& sender) {
        if (auto self = weak.lock()) self->addCouponClick(sender);
    });
    return cell;
}

double TamvoOrderPayViewController_iPad::heightForRowAtIndexPath(kit::TableView& tableView,
                                                                 const kit::IndexPath&) {
    return &tableView == addressTable_.get() ? TamvoAddressCell::kRowHeight : TamvoCartCustomView::kHeight;
}

void TamvoOrderPayViewController_iPad::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                               const kit::IndexPath& indexPath) {
    // Rows of both tables are deselected at once. Only the address table chooses, and not while
    // the model holds its choices fixed.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (&tableView != addressTable_.get() || model_.choicesFixed()) return;
    const auto& addresses = model_.addresses();
    // A row outside the current list is ignored.
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= addresses.size()) return;
    model_.chooseAddress(addresses[std::size_t(indexPath.row)]);
    showOrder();
}

void TamvoOrderPayViewController_iPad::backClick(kit::Button& sender) {
    // The bar's back and the back control end the same way, closing animated.
    backButtonClick(sender);
}

void TamvoOrderPayViewController_iPad::backButtonClick(kit::Control&) {
    close(true);
}

void TamvoOrderPayViewController_iPad::goToPayClick(kit::Control&) {
    confirm();
}

void TamvoOrderPayViewController_iPad::managerAddress(kit::Control&) {
    // The address an order may have been stored with stays chosen.
    if (model_.choicesFixed()) return;
    auto navigation = std::make_shared<kit::NavigationController>(
        createScreen("TamvoAddressViewController_iPad", kManageTitle));
    navigation->setNavigationBarHidden(true);
    // Set before presenting, so the viewWillAppear that follows the dismissal asks the addresses
    // again.
    managingAddresses_ = true;
    presentViewController(navigation, true);
}

std::shared_ptr<TamvoCouponPicker> TamvoOrderPayViewController_iPad::makeCouponPicker(
    const gfx::Rect& frame) const {
    // The tablet form of the coupon picker, at the frame the caller gives.
    return std::make_shared<TamvoPayIpadView>(frame);
}
