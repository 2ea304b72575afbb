/*
 * Lays out as the phone's row, then pins the content label's text to the top.
 */
#include "forum/TamvoCollectCell.h"

#include "ui/VerticalAlign.h"

void TamvoCollectCell::layoutSubviews() {
    TamvoCollectCell_iPhone::layoutSubviews();
    alignTop(*contentLabel_);
}
