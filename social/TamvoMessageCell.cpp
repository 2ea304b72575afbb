/*
 * Builds a message row's three labels and its foot line once, in the constructor. layoutSubviews
 * then splits the width between the title and the time, with the text beneath them.
 */
#include "social/TamvoMessageCell.h"

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "social/SocialViews.h"

TamvoMessageCell::TamvoMessageCell(double lineWidth)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier), lineWidth_(lineWidth) {
    setBackgroundColor(gfx::Color::clear());
    auto& content = *contentView();
    titleName_ = addSocialLabel(content, {}, gfx::Font::boldSystem(15));
    timeLable_ = addSocialLabel(content, {}, gfx::Font::system(12), gfx::Color::rgb255(0xA0, 0xA0, 0xA0));
    timeLable_->setTextAlignment(gfx::TextAlignment::right);
    messageContent_ = addSocialLabel(content, {}, gfx::Font::system(13));
    messageContent_->setNumberOfLines(2);
    messageContent_->setLineBreakMode(gfx::LineBreakMode::tailTruncation);
    auto line = std::make_shared<kit::ImageView>(gfx::Image::named(kLinePicture));
    // Two points high at y 73, the line fills the last two points of the 75-point row and keeps
    // the constructor's width.
    line->setFrame({0, 73, lineWidth_, 2});
    content.addSubview(line);
}

void TamvoMessageCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    // With a 320 width: the title runs 15–160, the time 160–305 right-aligned, and the text 15–305
    // in 36 points for its two lines.
    titleName_->setFrame({15, 8, width * 0.5 - 15, 20});
    timeLable_->setFrame({width * 0.5, 8, width * 0.5 - 15, 20});
    messageContent_->setFrame({15, 32, width - 30, 36});
}
