#include "catalogue/TamvoProductCell_iPhone.h"

#include <array>

#include "catalogue/HomeFeed.h"
#include "gfx/Font.h"
#include "gfx/Image.h"

namespace {

// Yellow, magenta, purple, orange, green: the first five rows when tapped.
const std::array<gfx::Color, 5> kCategorySelectionColours{
    gfx::Color::rgb(1, 0.85, 0), gfx::Color::rgb(0.9, 0.2, 0.6), gfx::Color::rgb(0.55, 0.3, 0.75),
    gfx::Color::rgb(1, 0.5, 0), gfx::Color::rgb(0.29, 0.69, 0)};

const double kProductCellIconSide = 64;
const double kProductCellGap = 12;

}  // namespace

TamvoProductCell_iPhone::TamvoProductCell_iPhone()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier),
      productImageView_(std::make_shared<kit::RemoteImageView>()),
      productTitleLabel_(std::make_shared<kit::Label>()),
      productDescribeLabel_(std::make_shared<kit::Label>()) {
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    productImageView_->setPlaceholder(gfx::Image::named(kIconPlaceholder));
    productTitleLabel_->setFont(gfx::Font::boldSystem(17));
    productTitleLabel_->setTextColor(gfx::Color::fromHex("#5F5F5F").value_or(gfx::Color::darkGrey()));
    productDescribeLabel_->setFont(gfx::Font::system(13));
    productDescribeLabel_->setTextColor(gfx::Color::fromHex("#A0A0A0").value_or(gfx::Color::grey()));
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>>{
             productImageView_, productTitleLabel_, productDescribeLabel_})
        contentView()->addSubview(view);
}

void TamvoProductCell_iPhone::setSelected(bool selected, bool animated) {
    kit::TableViewCell::setSelected(selected, animated);
    if (selected) {
        setBackgroundColor(selectedColor_.value_or(gfx::Color::clear()));
        return;
    }
    std::weak_ptr<kit::View> weak = sharedSelf();
    kit::View::animate(kDeselectFade, [weak] {
        if (auto cell = weak.lock()) cell->setBackgroundColor(gfx::Color::clear());
    });
}

void TamvoProductCell_iPhone::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double iconY = (bounds.size.height - kProductCellIconSide) / 2;
    productImageView_->setFrame({kProductCellGap, iconY, kProductCellIconSide, kProductCellIconSide});
    const double textX = 2 * kProductCellGap + kProductCellIconSide;
    const double textWidth = bounds.size.width - textX - kProductCellGap;
    productTitleLabel_->setFrame({textX, iconY + 6, textWidth, 24});
    productDescribeLabel_->setFrame({textX, iconY + 34, textWidth, 20});
}

void TamvoProductCell_iPhone::showCategory(const base::json::Json& category, int row) {
    productTitleLabel_->setText(base::json::stringValue(category, "name"));
    productDescribeLabel_->setText(base::json::stringValue(category, "metaDescription"));
    productImageView_->setImageURL(HomeFeed::imageURL(base::json::stringValue(category, "iconPath")),
                                   kit::ImageDownloader::Priority::Low);
    setSelectedColor(row >= 0 && size_t(row) < kCategorySelectionColours.size()
                         ? std::optional(kCategorySelectionColours[size_t(row)])
                         : std::nullopt);
}
