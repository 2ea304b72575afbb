/*
 * Builds and fills one line view of the order being settled. The constructor lays out a fixed
 * picture on the left, a two-line bold name, and a right-aligned price and count column measured
 * back from the frame's width. It also adds a coupon row whose button forwards taps to whatever
 * action setCouponAction stored. fill then puts a cart line's data into these views and shows the
 * coupon row only where the settlement model offers a coupon for that line.
 */
#include "checkout/TamvoCartCustomView.h"

#include <cstdio>

#include "checkout/CheckoutParts.h"
#include "checkout/OrderSettlementModel.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "services/TamvoCommon.h"
#include "services/TamvoShopCartItem.h"
#include "ui/TamvoCustomOrderButton.h"

namespace {

// The format must take exactly one double, and the result is cut at 63 bytes by the fixed buffer.
// Example: "¥%.2f" with 12.5 gives "¥12.50".
std::string lineViewFormat(const std::string& format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format.c_str(), value);
    return text;
}

}  // namespace

TamvoCartCustomView::TamvoCartCustomView(const gfx::Rect& frame, std::string unitFormat)
    : kit::View(frame), unitFormat_(std::move(unitFormat)) {
    // The right-hand frames are measured back from this width, so the price column keeps 10 points
    // from the right edge at any width. With 320, price and count sit at x 225, and the name is
    // 320 - 83 - 95 = 142 wide.
    const double width = frame.size.width;
    setBackgroundColor(gfx::Color::clear());
    // Every label gets the same font size, clear background and grey text and is added as a
    // subview here; the callers below only change what differs.
    auto label = [this](const gfx::Rect& rect, double size) {
        auto made = std::make_shared<kit::Label>(rect);
        made->setFont(gfx::Font::system(size));
        made->setBackgroundColor(gfx::Color::clear());
        made->setTextColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
        addSubview(made);
        return made;
    };
    picture_ = std::make_shared<kit::RemoteImageView>(gfx::Rect{10, 10, 63, 63});
    picture_->setContentMode(kit::ContentMode::AspectFit);
    picture_->setPlaceholder(gfx::Image::named("VYRK_iPhone_rollshow_empty.png"));
    addSubview(picture_);
    name_ = label({83, 8, width - 83 - 95, 40}, 14);
    name_->setFont(gfx::Font::boldSystem(14));
    name_->setNumberOfLines(2);
    unitPrice_ = label({width - 95, 8, 85, 20}, 14);
    unitPrice_->setTextAlignment(gfx::TextAlignment::right);
    quantity_ = label({width - 95, 30, 85, 20}, 14);
    quantity_->setTextAlignment(gfx::TextAlignment::right);
    couponLabel_ = label({83, 54, 80, 22}, 13);
    couponLabel_->setText(kCouponTitle);
    couponPrice_ = label({165, 54, 70, 22}, 13);
    couponPrice_->setTextColor(TamvoCommon::colorWithHexString("#FE4C01"));
    couponButton_ = std::make_shared<TamvoCustomOrderButton>(gfx::Rect{width - 75, 50, 65, 28});
    couponButton_->setBackgroundImage(
        gfx::Image::named("VYRK_iPhone_Secpage_s_obtn_n.png")->stretchable({6, 6, 6, 6}));
    couponButton_->setBackgroundImage(
        gfx::Image::named("VYRK_iPhone_Secpage_s_obtn_p.png")->stretchable({6, 6, 6, 6}),
        kit::ControlStateHighlighted);
    couponButton_->setTitle(std::string("选消费卷"));
    couponButton_->titleLabel().setFont(gfx::Font::system(12));
    couponButton_->setTitleColor(gfx::Color::white());
    // couponAction_ is read at tap time, so an action set after construction still applies, and
    // with none set a tap does nothing.
    couponButton_->addAction(
        [this](kit::Control& sender) {
            if (couponAction_) couponAction_(static_cast<TamvoCustomOrderButton&>(sender));
        },
        kit::ControlEventTouchUpInside);
    addSubview(couponButton_);
}

void TamvoCartCustomView::fill(const TamvoShopCartItem& line, const double* deduction) {
    picture_->setImageURL(checkout_parts::linePictureURL(line), kit::ImageDownloader::Priority::Low);
    name_->setText(line.goodsName());
    unitPrice_->setText(lineViewFormat(unitFormat_, line.goodsPrice()));
    quantity_->setText("x" + std::to_string(line.goodsNum()));
    const bool offers = OrderSettlementModel::offersCoupon(line);
    couponLabel_->setHidden(!offers);
    couponPrice_->setHidden(!offers);
    couponButton_->setHidden(!offers);
    // The goods id is set even when the coupon row is hidden, so the button always names the line
    // it belongs to.
    couponButton_->setOrderId(line.goodsId());
    // A null deduction clears the text, so a view filled again keeps no earlier amount. "%.f"
    // prints no decimals and rounds: 12.6 shows as "-13".
    couponPrice_->setText(deduction ? lineViewFormat("-%.f", *deduction) : std::string());
}
