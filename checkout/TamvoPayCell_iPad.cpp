/*
 * Builds a white, unselectable table cell holding one TamvoCartCustomView across its content view.
 */
#include "checkout/TamvoPayCell_iPad.h"

#include "checkout/TamvoCartCustomView.h"

TamvoPayCell_iPad::TamvoPayCell_iPad()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(gfx::Color::white());
    lineView_ =
        std::make_shared<TamvoCartCustomView>(gfx::Rect{0, 0, kWidth, TamvoCartCustomView::kHeight}, "%.2f");
    // The line view stretches with the cell's width.
    lineView_->setAutoresizingMask(kit::FlexibleWidth);
    contentView()->addSubview(lineView_);
}
