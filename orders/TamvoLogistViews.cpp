/*
 * Builds the route screen's pieces from shipment JSON. A goods row puts a picture, a two-line
 * name, a price and a count around the vertical middle of its frame. The header throws away all
 * its subviews on each refresh, then lays out the carrier logo, the carrier name, the waybill
 * number and one goods row per "deliveryinfo" entry, stacked below its top band. A route cell
 * copies the row it shows; that row's place picks its background piece and its latest flag picks
 * the text colour.
 */
#include "orders/TamvoLogistViews.h"

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "orders/OrderCardParts.h"

#include <cmath>

using namespace order_parts;

TamvoLogistView::TamvoLogistView(const gfx::Rect& frame, const char* background) : kit::View(frame) {
    const double width = frame.size.width;
    const double height = frame.size.height;
    addPicture(*this, bounds(), background);
    // Picture and labels start at (height - 60) / 2, so in a frame 100 high the 60-point picture
    // runs from y 20 to 80.
    titleImageView_ = std::make_shared<kit::RemoteImageView>(gfx::Rect{30, (height - 60) / 2, 60, 60});
    titleImageView_->setContentMode(kit::ContentMode::AspectFit);
    addSubview(titleImageView_);
    goodsInfo_ = addLabel(*this, {104, (height - 60) / 2, width - 230, 40}, "", 14);
    goodsInfo_->setNumberOfLines(2);
    // Price and count share a 95-wide right column that starts 120 before the right edge. On a
    // width of 320 the name runs from x 104 to 194, clear of the column at 200.
    priceLable_ = addRightLabel(*this, {width - 120, (height - 60) / 2, 95, 20}, "", 14, true, kAmount);
    orderNum_ = addRightLabel(*this, {width - 120, (height - 60) / 2 + 24, 95, 20}, "", 14, false, kGrey);
}

void TamvoLogistView::fill(const base::json::Json& goods) {
    titleImageView_->setImageURL(pictureURL(base::json::stringValue(goods, "img_url")),
                                 kit::ImageDownloader::Priority::Low);
    priceLable_->setText("¥" + base::json::stringValue(goods, "price"));
    goodsInfo_->setText(base::json::stringValue(goods, "productname"));
    orderNum_->setText("x" + base::json::stringValue(goods, "quantity"));
}

TamvoButtomView::TamvoButtomView(const gfx::Rect& frame) : kit::View(frame) {
    addPicture(*this, bounds(), "VYRK_iPhone_morepage_waybill_midtitlebar_bg.png");
    addLabel(*this, {30, 5, 200, 20}, "物流跟踪", 14, false, kGrey);
}

TamvoLogistTopView::TamvoLogistTopView(const gfx::Rect& frame) : kit::View(frame) {}

void TamvoLogistTopView::refreshView(const base::json::Json& shipment) {
    build(shipment, false);
}

void TamvoLogistTopView::refreshIpadView(const base::json::Json& shipment) {
    build(shipment, true);
}

void TamvoLogistTopView::build(const base::json::Json& shipment, bool tablet) {
    const auto sizes = tablet ? logist_rows::kTabletHeader : logist_rows::kPhoneHeader;
    // The subviews are copied first, so removing each one leaves the loop's list untouched. Every
    // call starts from an empty header, so refreshing twice never doubles the views.
    const auto subviews = this->subviews();
    for (const auto& subview : subviews) subview->removeFromSuperview();
    addPicture(
        *this, {0, 0, sizes.width, sizes.top},
        tablet ? "VYRK_iPadHD_morepage_waybill_topbar_bg.png" : "VYRK_iPhone_morepage_waybill_topbar_bg.png");
    const auto code = base::json::stringValue(shipment, "shipping_type");
    iconImage_ = std::make_shared<kit::ImageView>(gfx::Rect{25, 10, 30, 30});
    iconImage_->setBackgroundColor(gfx::Color::rgb255(0xFF, 0xD4, 0x00));
    // The phone shows the logo for one carrier only; the tablet always.
    if (tablet || code == "sf") iconImage_->setImage(gfx::Image::named("VYRK_iPhone_losistLOGO.png"));
    addSubview(iconImage_);
    postName_ = addLabel(*this, {70, 10, 200, 20}, logist_rows::carrierName(code), 15, true);
    addLabel(*this, {70, 30, 65, 20}, "运单编号", 15, false, kGrey);
    postId_ = addLabel(*this, {135, 30, sizes.width - 155, 20},
                       base::json::stringValue(shipment, "delivery_sn"), 15, false, kGrey);
    addLabel(*this, {30, 60, 200, 20}, "物品信息", 14, false, kGrey);
    // Goods rows stack from the top band down, one goodsRow apart: the third goods starts at top +
    // 2 × goodsRow. The header's own frame is not resized here.
    double y = sizes.top;
    for (const auto& goods : base::json::arrayValue(shipment, "deliveryinfo")) {
        const gfx::Rect frame{0, y, sizes.width, sizes.goodsRow};
        // Both kinds are filled alike; the tablet row differs only in its background picture.
        std::shared_ptr<TamvoLogistView> row =
            tablet ? std::make_shared<TamvoLogistIpadView>(frame) : std::make_shared<TamvoLogistView>(frame);
        row->fill(goods);
        addSubview(row);
        y += sizes.goodsRow;
    }
}

TamvoLogistCell::TamvoLogistCell(double width)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier), width_(width) {
    setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto& content = *contentView();
    // The first height of 63 lasts only until fill, which resizes the background to the row's
    // height.
    mainBackImage_ = std::make_shared<kit::ImageView>(gfx::Rect{0, 0, width, 63});
    content.addSubview(mainBackImage_);
    contentLable_ = addLabel(content, {40, 8, width - 60, 34}, "", 14);
    contentLable_->setNumberOfLines(0);
    contentLable_->setLineBreakMode(gfx::LineBreakMode::tailTruncation);
    timeLable_ = addLabel(content, {40, 42, width - 60, 18}, "", 14);
}

void TamvoLogistCell::fill(const logist_rows::RouteRow& row) {
    // A copy, read back through row() after the route data changes.
    row_ = row;
    using Place = logist_rows::RouteRow::Place;
    const char* piece = row.place == Place::top      ? "morepage_waybill_topmesbar_bg.png"
                        : row.place == Place::bottom ? "morepage_waybill_bottommesbar_sty2_bg.png"
                                                     : "morepage_waybill_midmesbar_bg.png";
    const gfx::Rect frame{0, 0, width_, row.height};
    mainBackImage_->setFrame(frame);
    // The prefix comes from the virtual picturePrefix, called here and not in the constructor, so
    // the tablet cell gets its own pictures.
    auto picture = gfx::Image::named(std::string(picturePrefix()) + piece);
    if (picture && picture->size().height < row.height) {
        // Stretched only when the picture is shorter than the row. A picture 63 high gives caps of
        // 31 at the top and bottom, leaving one middle line to stretch; the 10-point sides stay
        // fixed.
        const double cap = std::floor((picture->size().height - 1) / 2);
        picture = picture->stretchable({cap, 10, cap, 10});
    }
    mainBackImage_->setImage(picture);
    // Both colours are set on every fill because cells are reused: a reused cell that showed the
    // latest step would otherwise keep the highlight.
    const auto colour = row.latest ? kHighlight : kGrey;
    contentLable_->setText(row.remark);
    contentLable_->setTextColor(colour);
    timeLable_->setText(row.time);
    timeLable_->setTextColor(colour);
}
