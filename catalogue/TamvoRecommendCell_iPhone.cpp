/*
 * Shows one remote picture across a phone home row, filled with aspect fill and clipped to its
 * frame. The picture is fetched at low priority, and layoutSubviews sizes it to the row.
 */
#include "catalogue/TamvoRecommendCell_iPhone.h"

TamvoRecommendCell_iPhone::TamvoRecommendCell_iPhone()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier),
      showImageView_(std::make_shared<kit::RemoteImageView>()) {
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    showImageView_->setContentMode(kit::ContentMode::AspectFill);
    showImageView_->setClipsToBounds(true);
    contentView()->addSubview(showImageView_);
}

void TamvoRecommendCell_iPhone::showPicture(const std::string& url) {
    showImageView_->setImageURL(url, kit::ImageDownloader::Priority::Low);
}

void TamvoRecommendCell_iPhone::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    // For example, a content view 320 wide and 144 high gives a picture at x 8 that is 304 wide
    // and 144 high.
    showImageView_->setFrame({kSideInset, 0, bounds.size.width - 2 * kSideInset, bounds.size.height});
}
