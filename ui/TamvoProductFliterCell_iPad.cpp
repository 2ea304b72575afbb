/*
 * Builds a tablet goods row from two tile views side by side in the content view. setIndexPath
 * tags each tile with the row and its side, and setTileAction gives both tiles the same callback.
 * fill always loads the left goods and loads the right goods only when they are present.
 */
#include "ui/TamvoProductFliterCell_iPad.h"

#include "kit/RemoteImageView.h"

TamvoProductFliterCell_iPad::TamvoProductFliterCell_iPad(std::string reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    leftView_ = std::make_shared<TamvoProductFliterView_iPad>();
    rightView_ = std::make_shared<TamvoProductFliterView_iPad>();
    leftView_->setFrame(
        {kLeftTileX, 5, TamvoProductFliterView_iPad::kWidth, TamvoProductFliterView_iPad::kHeight});
    rightView_->setFrame(
        {kRightTileX, 5, TamvoProductFliterView_iPad::kWidth, TamvoProductFliterView_iPad::kHeight});
    contentView()->addSubview(leftView_);
    contentView()->addSubview(rightView_);
}

void TamvoProductFliterCell_iPad::setIndexPath(const kit::IndexPath& path) {
    indexPath_ = path;
    // Tile 0 is the left one and tile 1 the right one, so a tap on row 3's right tile reports
    // goods index 2 × 3 + 1 = 7.
    leftView_->setIndexPath({path.section, path.row, 0});
    rightView_->setIndexPath({path.section, path.row, 1});
}

void TamvoProductFliterCell_iPad::setTileAction(const std::function<void(const TamvoTilePath&)>& action) {
    leftView_->setTapAction(action);
    rightView_->setTapAction(action);
}

void TamvoProductFliterCell_iPad::fill(const TamvoGoodsFacts& left,
                                       const std::optional<TamvoGoodsFacts>& right) {
    leftView_->fill(left);
    // The tile is hidden before the early return, so a reused cell whose row has no right goods
    // never shows the previous row's right tile.
    rightView_->setHidden(!right);
    if (!right) return;
    rightView_->goodsViews().productImageView->setImageURL("");
    rightView_->fill(*right);
}
