/*
 * Builds the row of views that shows one goods and fills it from a TamvoGoodsFacts. The row holds
 * a square picture centred vertically, with the name, a two-line description, the price, the stars
 * and the comment count to its right. makeIn adds every view to the host and keeps a pointer to
 * each. fill only sets their contents, so it is meant for a value makeIn returned, since a
 * default-made struct holds null pointers.
 */
#include "ui/TamvoGoodsFactsView.h"

#include "gfx/Image.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "ui/TamvoCommentStarView.h"

namespace {

constexpr double kGoodsPictureSize = 90;

// Each label is added to the host before it is returned; the colour comes as a hex string such as
// "#A0A0A0".
std::shared_ptr<kit::Label> goodsLabel(kit::View& host, const gfx::Rect& frame, const gfx::Font& font,
                                       const char* colour) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(font);
    label->setTextColor(*gfx::Color::fromHex(colour));
    label->setBackgroundColor(gfx::Color::clear());
    host.addSubview(label);
    return label;
}

}  // namespace

TamvoGoodsFactsViews TamvoGoodsFactsViews::makeIn(kit::View& host, double left, double height) {
    TamvoGoodsFactsViews views;
    // A row 110 high gives top (110 - 90) / 2 = 10, and every text line below is placed relative
    // to that top and to the picture's right edge plus 10.
    const double top = (height - kGoodsPictureSize) / 2;
    views.productImageView =
        std::make_shared<kit::RemoteImageView>(gfx::Rect{left, top, kGoodsPictureSize, kGoodsPictureSize});
    views.productImageView->setContentMode(kit::ContentMode::AspectFit);
    views.productImageView->setPlaceholder(gfx::Image::named(kPlaceholderPicture));
    host.addSubview(views.productImageView);
    const double x = left + kGoodsPictureSize + 10;
    views.brandLabel = goodsLabel(host, {x, top, 200, 20}, gfx::Font::boldSystem(15), "#5F5F5F");
    views.productDescribeLabel = goodsLabel(host, {x, top + 22, 200, 34}, gfx::Font::system(12), "#A0A0A0");
    views.productDescribeLabel->setNumberOfLines(2);
    // The count keeps the picture's margin from the right edge (a phone row ends at x + 210).
    views.priceLabel = goodsLabel(host, {x, top + 64, 85, 22}, gfx::Font::boldSystem(16), "#FF7F00");
    views.commentStartView = std::make_shared<TamvoCommentStarView>(gfx::Rect{x + 85, top + 68, 75, 15});
    host.addSubview(views.commentStartView);
    views.favorLabel = goodsLabel(host, {x + 162, top + 66, 38, 20}, gfx::Font::system(12), "#A0A0A0");
    return views;
}

void TamvoGoodsFactsViews::fill(const TamvoGoodsFacts& goods) const {
    brandLabel->setText(goods.name);
    productDescribeLabel->setText(goods.description);
    priceLabel->setText(TamvoGoodsFacts::priceText(goods.price));
    favorLabel->setText(TamvoGoodsFacts::commentText(goods.commentCount));
    commentStartView->setRateNum(goods.level);
    // An empty address shows the placeholder and asks for nothing.
    productImageView->setImageURL(goods.imageURL, kit::ImageDownloader::Priority::Low);
}
