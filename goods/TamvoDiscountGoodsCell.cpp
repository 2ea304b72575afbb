/*
 * Builds the discount package goods cell at a given width. The phone uses the default 320; the
 * tablet uses 330 inside TamvoDiscountPackCell_iPad. The text column runs from x 130 to 10 short
 * of the right edge, and the price shares its bottom band with the button. showGoods fills the
 * views from one goods JSON entry. The tablet row places two such cells side by side over a clear
 * background.
 */
#include "goods/TamvoDiscountGoodsCell.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "goods/GoodsLabels.h"
#include "goods/GoodsVariantModel.h"
#include "kit/RemoteImageView.h"
#include "services/TamvoNetManager.h"
#include "ui/TamvoStrikeLabel.h"
#include "ui/VerticalAlign.h"

namespace {

const gfx::Color kDiscountText = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
const gfx::Color kDiscountPrice = gfx::Color::rgb255(0xF0, 0x5B, 0x0C);

}  // namespace

TamvoDiscountGoodsCell::TamvoDiscountGoodsCell(double width)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    // The row height is fixed at kHeight (145); the picture at y 17, 110 high, leaves 18 below it.
    setFrame({0, 0, width, kHeight});
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(gfx::Color::white());
    auto& content = *contentView();
    goodImageView = std::make_shared<kit::RemoteImageView>(gfx::Rect{10, 17, 110, 110});
    goodImageView->setPlaceholder(gfx::Image::named("VYRK_iPhone_rollshow_empty.png"));
    goodImageView->setImageURL({});
    content.addSubview(goodImageView);
    // At 320 wide the text column is 180; at 330 it is 190.
    const double left = 130, textWidth = width - left - 10;
    goodsTitleLabel =
        addGoodsLabel(content, gfx::Font::boldSystem(14), kDiscountText, gfx::Rect{left, 10, textWidth, 36});
    goodsTitleLabel->setNumberOfLines(2);
    describLabel =
        addGoodsLabel(content, gfx::Font::system(11), gfx::Color::grey(), gfx::Rect{left, 48, textWidth, 34});
    describLabel->setNumberOfLines(2);
    // The market price is drawn struck through in grey, next to the orange discounted price.
    originPriceLabel = addGoodsLabel<TamvoStrikeLabel>(content, gfx::Font::system(11), gfx::Color::grey(),
                                                       gfx::Rect{left, 84, textWidth, 16});
    originPriceLabel->setIsStrikeThrough(true);
    originPriceLabel->setStrikeColor(gfx::Color::grey());
    // 90 narrower than the column so that the price ends before the button. At 320 wide the price
    // spans 130–220 and the button 230–310.
    discountPriceLabel = addGoodsLabel(content, gfx::Font::boldSystem(16), kDiscountPrice,
                                       gfx::Rect{left, 104, textWidth - 90, 30});
    buyPackBtn = std::make_shared<kit::Button>(gfx::Rect{width - 90, 104, 80, 30});
    buyPackBtn->setTitle(std::string(kButtonTitle));
    buyPackBtn->setTitleColor(gfx::Color::white());
    buyPackBtn->titleLabel().setFont(gfx::Font::system(13));
    buyPackBtn->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_m_obtn_n.png"));
    // The same button with a pressed-state background.
    buyPackBtn->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_m_obtn_p.png"),
                                   kit::ControlStateHighlighted);
    content.addSubview(buyPackBtn);
}

void TamvoDiscountGoodsCell::showGoods(const base::json::Json& goods) {
    goodsTitleLabel->setText(goodsJsonText(goods, "name"));
    describLabel->setText(goodsJsonText(goods, "description"));
    // Keeps a short description at the top of its two-line box, under the title.
    alignTop(*describLabel);
    // Both prices get the ￥ sign even when the JSON field gives no text.
    originPriceLabel->setText("￥" + goodsJsonText(goods, "marketPrice"));
    discountPriceLabel->setText("￥" + goodsJsonText(goods, "price"));
    const auto picture = goodsJsonText(goods, "imgurl");
    // The entry holds a relative path joined to the shop's image base; a missing path stays empty.
    // Pictures load at low priority.
    goodImageView->setImageURL(
        picture.empty() ? std::string() : TamvoNetManager::shopImageBaseUrl() + picture,
        kit::ImageDownloader::Priority::Low);
}

TamvoDiscountPackCell_iPad::TamvoDiscountPackCell_iPad()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, TamvoDiscountGoodsCell::kReuseIdentifier) {
    initCell();
}

void TamvoDiscountPackCell_iPad::initCell() {
    // The phone-width cell's height, across the tablet's 768.
    setFrame({0, 0, 768, TamvoDiscountGoodsCell::kHeight});
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    leftView = std::make_shared<TamvoDiscountGoodsCell>(TamvoDiscountGoodsCell::kTabletWidth);
    rightView = std::make_shared<TamvoDiscountGoodsCell>(TamvoDiscountGoodsCell::kTabletWidth);
    // Left tile 50–380, a 20 gap, then the right tile 400–730.
    leftView->setFrame({kLeftX, 0, TamvoDiscountGoodsCell::kTabletWidth, TamvoDiscountGoodsCell::kHeight});
    rightView->setFrame({kRightX, 0, TamvoDiscountGoodsCell::kTabletWidth, TamvoDiscountGoodsCell::kHeight});
    contentView()->addSubview(leftView);
    contentView()->addSubview(rightView);
    // Both the cell and its content view are clear, so the table's background shows around the
    // tiles.
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
}
