/*
 * Runs the coupon picker over the settlement screen. build() adds a dimming layer and a list whose
 * data source and delegate is the picker itself. refreshView() asks the cart manager for coupons
 * under a tap wait. couponsLoaded() then fills the list and adds the picker to the screen, but
 * only when coupons came and that screen is still in a window. Choosing a row posts the coupon as
 * "selectCoupon" and closes the picker, as a tap beside the list does; each idiom supplies only
 * listFrame().
 */
#include "checkout/TamvoPayView.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "services/TamvoCouponItem.h"
#include "services/TamvoShopCartManager.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoCouponCell.h"

void TamvoCouponPicker::build() {
    setBackgroundColor(gfx::Color::clear());
    auto dimming = std::make_shared<kit::View>(bounds());
    dimming->setBackgroundColor(gfx::Color::grey());
    dimming->setAlpha(0.3);
    // With interaction off, the layer takes no touches, so a tap beside the list reaches the
    // picker's own touchesEnded.
    dimming->setUserInteractionEnabled(false);
    dimming->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    addSubview(dimming);

    // listFrame() is virtual and runs here, after construction, so the idiom's override applies;
    // the tablet's reads opener_, which must be set by now.
    table_ = std::make_shared<kit::TableView>(listFrame());
    table_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table_->setBackgroundColor(gfx::Color::clear());
    // shared_from_this needs the picker already held by a shared_ptr, hence build() after
    // make_shared.
    auto self = std::dynamic_pointer_cast<TamvoCouponPicker>(shared_from_this());
    table_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    table_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    addSubview(table_);
}

void TamvoCouponPicker::refreshView(const net::Params& params, kit::View& screen) {
    // When asking_ will not begin, no request goes out and screen_ keeps its earlier value.
    if (!asking_.begin(screen)) return;
    screen_ = screen.weak_from_this();
    // The reply holds the picker only weakly: a picker dropped meanwhile ignores it.
    std::weak_ptr<TamvoCouponPicker> weak = std::dynamic_pointer_cast<TamvoCouponPicker>(shared_from_this());
    TamvoShopCartManager::shopCartManager()->getCouponList(
        params, asking_.whenDone([weak](const net::Request* request, const nlohmann::json& reply) {
            if (auto self = weak.lock()) self->couponsLoaded(request, reply);
        }),
        // The wait told a request without an answer, the manager a refusal: nothing shows.
        asking_.whenFailed(TamvoTapWait::fetch(), [](const net::Request*, const net::Error*) {}));
}

void TamvoCouponPicker::couponsLoaded(const net::Request*, const nlohmann::json& reply) {
    // Each reply replaces the list; every item gets the reply's one productCode.
    coupons_.clear();
    const auto productCode = base::json::stringValue(reply, "productCode");
    for (const auto& entry : base::json::arrayValue(reply, "couponList"))
        coupons_.push_back(TamvoCouponItem::fromCheckoutReply(entry, productCode));
    auto screen = screen_.lock();
    // The settlement went meanwhile: nobody to pick for.
    if (!screen || !screen->window()) return;
    if (coupons_.empty()) {
        ProgressHUD::stopWithSuccess(kNoCouponMessage, 1);
        return;
    }
    // Only now does the picker enter the screen, so an empty or failed reply leaves nothing on it.
    screen->addSubview(shared_from_this());
    table_->reloadData();
}

void TamvoCouponPicker::close() {
    // Removing it may drop the last owner before this returns.
    auto keep = shared_from_this();
    removeFromSuperview();
}

int TamvoCouponPicker::numberOfRowsInSection(kit::TableView&, int) {
    return int(coupons_.size());
}

std::shared_ptr<kit::TableViewCell> TamvoCouponPicker::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoCouponCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoCouponCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<TamvoCouponCell>();
    // A row outside the list gets an unfilled cell.
    if (indexPath.row < 0 || indexPath.row >= int(coupons_.size())) return cell;
    const auto& coupon = *coupons_[std::size_t(indexPath.row)];
    cell->fill({coupon.couponNum(), coupon.couponName(), coupon.couponPrice(), coupon.couponStatue(),
                coupon.couponTime()});
    return cell;
}

double TamvoCouponPicker::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoCouponCell::kRowHeight;
}

void TamvoCouponPicker::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row >= int(coupons_.size())) return;
    const auto chosen = coupons_[std::size_t(indexPath.row)];
    base::NotificationCenter::defaultCenter().post("selectCoupon", chosen);
    close();
}

void TamvoCouponPicker::touchesEnded(const kit::TouchSet&, const kit::Event&) {
    // A tap beside the list: the buyer wants no coupon after all.
    close();
}

gfx::Rect TamvoPayView::listFrame() const {
    // The phone's list runs from kListTop to the bottom: in a bounds 600 high it is 350 high.
    return {7.5, kListTop, kListWidth, bounds().size.height - kListTop};
}

gfx::Rect TamvoPayIpadView::listFrame() const {
    // For example, with bounds 768 wide the area spans 10 to 758, and an opener whose midX is 700
    // gives x 547.5, clamped to 453. std::clamp needs the area at least kListWidth wide.
    const gfx::Rect area = bounds().inset(kListMargin, kListMargin);
    gfx::Rect list{area.midX() - kListWidth / 2, kListTop, kListWidth, kTabletListHeight};
    if (const auto& from = opener()) {
        // By the coupon control of its line: below it where the list fits, else above.
        list.origin.x = std::clamp(from->midX() - kListWidth / 2, area.minX(), area.maxX() - kListWidth);
        list.origin.y = from->maxY() + kListGap;
        if (list.maxY() > area.maxY())
            list.origin.y = std::max(area.minY(), from->minY() - kListGap - list.size.height);
    }
    return list;
}
