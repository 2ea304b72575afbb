/*
 * A tablet table row holding two app cards on a clear background with no selection style. The left
 * card sits at x 50 and the right at x 400, both 5 down. setIndexPath passes the row's section and
 * row to each card, with side 0 for the left and 1 for the right.
 */
#include "member/TamvoRecommendAppCell_iPad.h"

#include "member/TamvoRecommendAppCell.h"

TamvoRecommendAppCell_iPad::TamvoRecommendAppCell_iPad()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(gfx::Color::clear());
    leftView_ = std::make_shared<TamvoRecommendAppCell>();
    rightView_ = std::make_shared<TamvoRecommendAppCell>();
    // Each card keeps the 330 × 135 size from its constructor; only the origin changes, so the
    // right card ends at x 730.
    auto frame = leftView_->frame();
    frame.origin = {50, 5};
    leftView_->setFrame(frame);
    frame.origin = {400, 5};
    rightView_->setFrame(frame);
    contentView()->addSubview(leftView_);
    contentView()->addSubview(rightView_);
}

void TamvoRecommendAppCell_iPad::setIndexPath(const kit::IndexPath& indexPath) {
    indexPath_ = indexPath;
    leftView_->setIndexPath({indexPath.section, indexPath.row, 0});
    rightView_->setIndexPath({indexPath.section, indexPath.row, 1});
}
