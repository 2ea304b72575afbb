/*
 * Builds a card-style coupon row once, in the constructor: a stretched background image and five
 * fixed-frame labels on a clear, unselectable cell. fill later writes the texts and colours from
 * one Coupon. The state number picks both the state text, from a five-entry table, and the colour
 * scheme, where only state 2 is highlighted.
 */
#include "ui/TamvoCouponCell.h"

#include <cstdio>
#include <string>

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"

namespace {

// State 2 is the one statusText shows as 未使用, and it is the only state fill colours as usable.
constexpr int kUnusedCouponStatus = 2;

gfx::Color couponColour(const char* hex) {
    // Only literal hex colours from this file are passed in, and the parsed result is read
    // directly.
    return *gfx::Color::fromHex(hex);
}

std::shared_ptr<kit::Label> couponLabel(const gfx::Rect& frame, double fontSize,
                                        gfx::TextAlignment alignment = gfx::TextAlignment::left) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(gfx::Font::system(fontSize));
    label->setTextAlignment(alignment);
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

}  // namespace

TamvoCouponCell::TamvoCouponCell(std::string reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto card = gfx::Image::named(kBackgroundPicture);
    // The 10-point caps keep the card's corners unscaled while the image stretches to the 300 by
    // 70 frame. That leaves 5 points above and below it in an 80-high row.
    if (card) card = card->stretchable({10, 10, 10, 10});
    backImage_ = std::make_shared<kit::ImageView>(card);
    backImage_->setFrame({10, 5, 300, 70});
    couponNumLable_ = couponLabel({22, 11, 190, 18}, 13);
    couponCategory_ = couponLabel({22, 31, 190, 20}, 15);
    timeLable_ = couponLabel({22, 53, 190, 16}, 12);
    timeLable_->setTextColor(couponColour("#A0A0A0"));
    // Price and state share a right-aligned column starting at x 212, beside the 190-wide left
    // column.
    priceLable_ = couponLabel({212, 12, 88, 30}, 24, gfx::TextAlignment::right);
    statueLable_ = couponLabel({212, 48, 88, 18}, 13, gfx::TextAlignment::right);
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>>{
             backImage_, couponNumLable_, couponCategory_, timeLable_, priceLable_, statueLable_})
        contentView()->addSubview(view);
}

std::string TamvoCouponCell::statusText(int status) {
    static const char* const texts[] = {"未激活", "未使用", "已占用", "已使用", "已过期"};
    // Status 1 maps to texts[0] and 5 maps to texts[4]. Status 0, 6 or a negative value gives an
    // empty string instead of reading outside the table.
    return status >= 1 && status <= 5 ? texts[status - 1] : std::string();
}

std::string TamvoCouponCell::priceText(double price) {
    char whole[64];
    // %.0f rounds to a whole number of yuan, so 12.4 gives "12元".
    std::snprintf(whole, sizeof whole, "%.0f", price);
    return std::string(whole) + "元";
}

void TamvoCouponCell::fill(const Coupon& coupon) {
    couponNumLable_->setText("消费卷编号：" + coupon.number);
    couponNumLable_->setTextColor(couponColour("#5f5f5f"));
    couponCategory_->setText(coupon.name);
    couponCategory_->setTextColor(couponColour("#898989"));
    priceLable_->setText(priceText(coupon.price));
    statueLable_->setText(statusText(coupon.status));
    timeLable_->setText("有效期至:" + coupon.endDate);
    // State 2 shows green state text and an orange price. Every other state, including unknown
    // ones, shows both in the same grey.
    const bool unused = coupon.status == kUnusedCouponStatus;
    statueLable_->setTextColor(couponColour(unused ? "#4ab000" : "#989898"));
    priceLable_->setTextColor(couponColour(unused ? "#f05b0c" : "#989898"));
}
