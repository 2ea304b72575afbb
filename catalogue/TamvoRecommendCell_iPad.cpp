/*
 * Builds a tablet home row holding two fixed-size recommendation tiles at y 5, the left one at x
 * 50 and the right one at x 548, on a clear background with no selection highlight. setIndexPath
 * stamps each tile with its path, so a tap tells which tile it was.
 */
#include "catalogue/TamvoRecommendCell_iPad.h"

TamvoRecommendCell_iPad::TamvoRecommendCell_iPad()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier),
      leftView_(std::make_shared<TamvoRecommendView_iPad>(
          gfx::Rect{kLeftTileX, kTileY, TamvoRecommendView_iPad::kWidth, TamvoRecommendView_iPad::kHeight})),
      rightView_(std::make_shared<TamvoRecommendView_iPad>(gfx::Rect{
          kRightTileX, kTileY, TamvoRecommendView_iPad::kWidth, TamvoRecommendView_iPad::kHeight})) {
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    for (const auto& tile : {leftView_, rightView_}) {
        // installTap needs the tile to be owned by a shared_ptr already, which make_shared in the
        // initialiser has done.
        tile->installTap();
        contentView()->addSubview(tile);
    }
}

void TamvoRecommendCell_iPad::setIndexPath(int section, int row) {
    leftView_->setIndexPath({section, row, 0});
    rightView_->setIndexPath({section, row, 1});
}
