/*
 * Lays one text field across the row. The field keeps the 10-point inset and 30-point height of
 * kFieldFrame, is centred vertically in the row, and is widened on rows wider than 310 points.
 */
#include "member/TamvoModifyCell.h"

TamvoModifyCell::TamvoModifyCell(std::string reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clear());
    textField_ = std::make_shared<kit::TextField>(kFieldFrame);
    textField_->setFont(gfx::Font::system(15));
    textField_->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(textField_);
}

void TamvoModifyCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // The tablet's rows are wider than the phone's: the field takes the row.
    auto frame = kFieldFrame;
    // Centred vertically, and clamped at 0 so a row shorter than 30 points pins the field to the
    // top.
    frame.origin.y = std::max(0.0, (contentView()->bounds().size.height - frame.size.height) / 2);
    // The field's width is the row width minus 10 on each side, but never less than 290. For
    // example, 600 gives 580, 320 gives 300, and 300 stays at 290.
    frame.size.width =
        std::max(kFieldFrame.size.width, contentView()->bounds().size.width - 2 * kFieldFrame.origin.x);
    textField_->setFrame(frame);
}
