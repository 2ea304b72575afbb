/*
 * Lays out and fills the phone settlement screen on top of TamvoOrderPayViewController:
 * loadFunctionView builds the address head, a line table and the totals card, and showOrder
 * redraws them from model_. All lines sit in a single table row whose height is computed from the
 * line count. A tap gesture on the root opens the address change screen, which answers through
 * updateAddressInfo. shouldReceiveTouch keeps that gesture off controls and the open coupon
 * picker, and choicesFixed blocks address changes while the model holds its choices.
 */
#include "checkout/TamvoOrderPayViewController_iPhone.h"

#include "checkout/CheckoutParts.h"
#include "checkout/TamvoCartCustomView.h"
#include "checkout/TamvoPayView.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Control.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/Touch.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoCommon.h"
#include "services/TamvoCouponItem.h"
#include "services/TamvoShopCartItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoCustomOrderButton.h"

namespace {

constexpr double kPhonePayHeadHeight = 70;
constexpr double kPhonePayBottomHeight = 92;
constexpr double kAddressReloadGap = 6;

}  // namespace

// Frames come from the root's bounds at load time and stay. With a 320-point root the cards are
// 300 wide from x 10, and 重新加载 sits in the head at x 320 - 150 = 170.
void TamvoOrderPayViewController_iPhone::loadFunctionView() {
    auto& root = *view();
    const auto bounds = root.bounds();
    const double width = bounds.size.width;
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    auto bar = TamvoNavgationView::make({0, 0, width, 0});
    bar->initWithTitle(std::string(kTitle), std::string("返回"), std::string("确定"));
    bar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(shared_from_this()));
    root.addSubview(bar);
    // Content starts 8 points under the bar, using whatever height the bar gave itself in
    // initWithTitle, since it was made 0 high.
    const double top = bar->frame().origin.y + bar->frame().size.height + 8;

    auto head = checkout_parts::makeCard({10, top, width - 20, kPhonePayHeadHeight});
    nameLabel_ = checkout_parts::addLabel(*head, {10, 6, 150, 20}, "收货人：");
    phoneLabel_ = checkout_parts::addLabel(*head, {160, 6, width - 20 - 170, 20});
    phoneLabel_->setTextAlignment(gfx::TextAlignment::right);
    addressLabel_ = checkout_parts::addLabel(*head, {10, 28, width - 40, 38}, "收货地址：");
    addressLabel_->setFont(gfx::Font::system(13));
    addressLabel_->setNumberOfLines(2);
    // Made hidden; fitAddressBesideReload narrows the address label whenever it shows.
    head->addSubview(makeAddressReload({width - 20 - 130, 28, 120, 35}));
    root.addSubview(head);

    const double tableTop = top + kPhonePayHeadHeight + 8;
    // The table takes the space left between the head and the bottom card, with 8-point gaps.
    lineTable_ = std::make_shared<kit::TableView>(
        gfx::Rect{10, tableTop, width - 20, bounds.size.height - tableTop - kPhonePayBottomHeight - 8});
    lineTable_->setBackgroundColor(gfx::Color::clear());
    lineTable_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    lineTable_->setAllowsSelection(false);
    auto self = std::static_pointer_cast<TamvoOrderPayViewController_iPhone>(shared_from_this());
    lineTable_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    lineTable_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    root.addSubview(lineTable_);

    auto bottom = checkout_parts::makeCard(
        {10, bounds.size.height - kPhonePayBottomHeight - 4, width - 20, kPhonePayBottomHeight});
    const auto orange = TamvoCommon::colorWithHexString("#FE4C01");
    checkout_parts::addLabel(*bottom, {10, 6, 75, 22}, "快递邮费:");
    postageLabel_ = checkout_parts::addLabel(*bottom, {85, 6, 70, 22});
    checkout_parts::addLabel(*bottom, {165, 6, 50, 22}, "数量：");
    countLabel_ = checkout_parts::addLabel(*bottom, {215, 6, width - 20 - 225, 22});
    countLabel_->setTextAlignment(gfx::TextAlignment::right);
    countLabel_->setTextColor(orange);
    checkout_parts::addLabel(*bottom, {10, 32, 50, 22}, "合计：");
    totalLabel_ = checkout_parts::addLabel(*bottom, {60, 32, width - 20 - 70, 22});
    totalLabel_->setTextAlignment(gfx::TextAlignment::right);
    totalLabel_->setTextColor(orange);
    summaryLabel_ = checkout_parts::addLabel(*bottom, {10, 60, width - 40, 24});
    summaryLabel_->setTextAlignment(gfx::TextAlignment::right);
    summaryLabel_->setTextColor(orange);
    root.addSubview(bottom);

    // The recognizer's target and delegate are both this object; shouldReceiveTouch decides which
    // touches it sees.
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addTarget(self, &TamvoOrderPayViewController_iPhone::oneFingerTwoTaps);
    tap->setDelegate(std::static_pointer_cast<kit::GestureRecognizerDelegate>(self));
    root.addGestureRecognizer(tap);
}

void TamvoOrderPayViewController_iPhone::fitAddressBesideReload() {
    // The address wraps beside 重新加载 while it shows, never under it.
    auto frame = addressLabel_->frame();
    // The right inset mirrors the left one: a 300-wide head with the label at x 10 gives 280. With
    // 重新加载 shown at x 170 the label narrows to 170 - 6 - 10 = 154.
    const double fullWidth = addressLabel_->superview()->bounds().size.width - 2 * frame.origin.x;
    const auto& reload = addressReloadButton();
    frame.size.width =
        reload.isHidden() ? fullWidth : reload.frame().origin.x - kAddressReloadGap - frame.origin.x;
    addressLabel_->setFrame(frame);
}

void TamvoOrderPayViewController_iPhone::showOrder() {
    // Until loadFunctionView has run the views don't exist, so a call before then changes nothing.
    if (!lineTable_) return;
    if (const auto& address = model_.address()) {
        nameLabel_->setText("收货人：" + address->name());
        phoneLabel_->setText(address->phone());
        addressLabel_->setText("收货地址：" + address->addressInfo() + " " + address->addressDetail());
    } else if (addressesLoading()) {
        nameLabel_->setText("");
        addressLabel_->setText(kAddressesLoadingText);
    } else if (model_.addressesUnknown()) {
        // A failed load leaves the name and phone labels as they were.
        addressLabel_->setText(std::string("收货地址：") + kAddressesUnknownText);
    } else if (model_.holdsNoAddress()) {
        nameLabel_->setText("收货人：");
        phoneLabel_->setText("");
        addressLabel_->setText(kNoAddressYetText);
    }
    showAddressReload();
    // Runs after showAddressReload, because the label's width follows the button's new visibility.
    fitAddressBesideReload();
    lineTable_->reloadData();
    // With no lines the totals keep their previous text. Here the count has no x and the total
    // keeps its ¥: 3 pieces at 58.5 show 3 and ¥58.50.
    if (model_.lines().empty()) return;
    const int count = model_.pieces();
    postageLabel_->setText(money("¥%.2f", model_.postage()));
    countLabel_->setText(std::to_string(count));
    totalLabel_->setText(money("¥%.2f", model_.total()));
    summaryLabel_->setText(std::to_string(count) + money("件商品，¥%.2f元", model_.total()));
}

int TamvoOrderPayViewController_iPhone::numberOfRowsInSection(kit::TableView&, int) {
    // Every line goes into one row, so the table has one row, or none when there are no lines.
    return model_.lines().empty() ? 0 : 1;
}

std::shared_ptr<kit::TableViewCell> TamvoOrderPayViewController_iPhone::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath&) {
    // A new cell on each call, never dequeued, so no line views from an earlier layout remain
    // inside it.
    auto cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "orderLines");
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(gfx::Color::white());
    const double width = tableView.bounds().size.width;
    auto strip =
        checkout_parts::addLabel(*cell->contentView(), {10, 2, width - 20, kHeaderStrip - 4}, "商品清单");
    strip->setFont(gfx::Font::boldSystem(13));
    std::weak_ptr<TamvoOrderPayViewController_iPhone> weak =
        std::static_pointer_cast<TamvoOrderPayViewController_iPhone>(shared_from_this());
    // Lines stack under the 23-point 商品清单 strip, each kHeight tall, as heightForRowAtIndexPath
    // reckons.
    double y = kHeaderStrip;
    for (const auto& line : model_.lines()) {
        auto lineView = std::make_shared<TamvoCartCustomView>(
            gfx::Rect{0, y, width, TamvoCartCustomView::kHeight}, "¥%.2f");
        // The coupon's price goes only to the line whose goodsId matches the coupon's line; every
        // other line gets null.
        double deduction = model_.coupon() ? model_.coupon()->couponPrice() : 0;
        const bool deducted = model_.coupon() && line->goodsId() == model_.couponLine();
        lineView->fill(*line, deducted ? &deduction : nullptr);
        // A weak pointer, because the line view lives inside this controller's table and a strong
        // one would keep the controller alive through it.
        lineView->setCouponAction([weak](TamvoCustomOrderButton& sender) {
            if (auto self = weak.lock()) self->addCouponClick(sender);
        });
        cell->contentView()->addSubview(lineView);
        y += TamvoCartCustomView::kHeight;
    }
    return cell;
}

double TamvoOrderPayViewController_iPhone::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    // Must match the layout in cellForRowAtIndexPath: 3 lines give 3 × kHeight + 23.
    return TamvoCartCustomView::kHeight * double(model_.lines().size()) + kHeaderStrip;
}

void TamvoOrderPayViewController_iPhone::navBackClick(kit::Button&) {
    close(true);
}

void TamvoOrderPayViewController_iPhone::navOkClick(kit::Button&) {
    confirm();
}

void TamvoOrderPayViewController_iPhone::oneFingerTwoTaps(kit::TapGestureRecognizer&) {
    // While the coupon picker shows, taps are the picker's; while saving or paying, nothing opens.
    if ((couponPicker() && couponPicker()->superview()) || model_.choicesFixed()) return;
    // The change screen reports its pick through updateAddressInfo, as this object is its
    // delegate.
    auto screen = std::make_shared<TamvoChangeAddressViewController_iPhone>();
    screen->setDelegate(std::dynamic_pointer_cast<ChangeAddressDelegate>(shared_from_this()));
    auto navigation = std::make_shared<kit::NavigationController>(screen);
    navigation->setNavigationBarHidden(true);
    presentViewController(navigation, true);
}

bool TamvoOrderPayViewController_iPhone::shouldReceiveTouch(kit::GestureRecognizer&,
                                                            const kit::Touch& touch) {
    auto hit = touch.view();
    // Touches inside the coupon picker, while it shows, stay the picker's.
    if (couponPicker() && couponPicker()->superview() && hit && hit->isDescendantOf(couponPicker().get()))
        return false;
    // Walking up from the touched view, any control on the way keeps its touch, so the address
    // screen opens only from plain areas.
    for (auto* view = hit.get(); view; view = view->superview()) {
        if (dynamic_cast<kit::Control*>(view)) return false;
    }
    return true;
}

void TamvoOrderPayViewController_iPhone::updateAddressInfo(const std::shared_ptr<TamvoAddressItem>& address) {
    // A pick that arrives while the model holds its choices fixed is dropped, so the order keeps
    // the address it may have been stored with.
    if (model_.choicesFixed()) return;
    model_.chooseAddress(address);
    showOrder();
}

std::shared_ptr<TamvoCouponPicker> TamvoOrderPayViewController_iPhone::makeCouponPicker(
    const gfx::Rect& frame) const {
    // The phone form of the coupon picker, at the frame the caller gives.
    return std::make_shared<TamvoPayView>(frame);
}
