/*
 * Lays out one shipments-list row at the given width and fills it from a ShipmentRow: the
 * constructor places every subview once, and fill only resets their contents, so a dequeued cell
 * simply takes the next row's values.
 */
#include "orders/LogistListCell.h"

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "orders/OrderCardParts.h"

using namespace order_parts;

LogistListCell::LogistListCell(double width)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto& content = *contentView();
    // Inset 10 at each side and 5 top and bottom, so at width 320 the background is 300 by 90.
    addPicture(content, {10, 5, width - 20, kRowHeight - 10}, "logistback.png");
    titleImageView_ = addPicture(content, {22, 20, 60, 60}, kCarrierPicture);
    logistName_ = addLabel(content, {96, 14, 150, 22}, "", 15, true);
    timeLable_ = addRightLabel(content, {width - 200, 14, 180, 22}, "", 15, false, kGrey);
    logistOrder_ = addLabel(content, {96, 40, width - 116, 22}, "", 15, true);
    logistInfo_ = addLabel(content, {96, 66, width - 116, 22}, "", 15);
}

void LogistListCell::fill(const logist_rows::ShipmentRow& row) {
    timeLable_->setText(row.date);
    logistOrder_->setText(row.order);
    titleImageView_->setImage(gfx::Image::named(kCarrierPicture));
    logistName_->setText(row.carrier);
    logistInfo_->setText(row.info);
}
