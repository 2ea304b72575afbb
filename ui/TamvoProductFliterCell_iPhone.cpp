/*
 * A phone goods row whose goods outlets are built inside its content view by makeIn, given 10 and
 * the row height.
 */
#include "ui/TamvoProductFliterCell_iPhone.h"

TamvoProductFliterCell_iPhone::TamvoProductFliterCell_iPhone(std::string reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      views_(TamvoGoodsFactsViews::makeIn(*contentView(), 10, kRowHeight)) {}
