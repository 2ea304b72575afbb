#include "social/TamvoForumMsgCell.h"

#include "kit/Label.h"
#include "services/TamvoMessageItem.h"
#include "social/MessageListModels.h"
#include "social/SocialViews.h"

namespace {

constexpr double kMessageMargin = 8;

}  // namespace

TamvoForumMsgCell::TamvoForumMsgCell(double textWidth)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier), textWidth_(textWidth) {
    setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto& content = *contentView();
    buttomImageView_ = std::make_shared<kit::View>();
    content.addSubview(buttomImageView_);
    userLabel_ = addSocialLabel(content, {}, gfx::Font::boldSystem(14));
    dateLabel_ = addSocialLabel(content, {}, gfx::Font::system(12), gfx::Color::rgb255(0xA0, 0xA0, 0xA0));
    dateLabel_->setTextAlignment(gfx::TextAlignment::right);
    contentLabel_ = addSocialLabel(content, {}, gfx::Font::system(kForumMessageFontSize));
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setLineBreakMode(gfx::LineBreakMode::tailTruncation);
}

void TamvoForumMsgCell::showMessage(const ForumMessageRow& row) {
    const auto& item = *row.item;
    userLabel_->setText(item.sender());
    dateLabel_->setText(item.megTime());
    contentLabel_->setText(item.megContent());
    buttomImageView_->setBackgroundColor(forumMessageBacking(item.megStatue()));
    textHeight_ = row.height - kForumMessageRowPadding;
    // The backing is as high as the measured row; its place and width stay.
    buttomImageView_->setFrame(
        {kMessageMargin / 2, 2, contentView()->bounds().size.width - kMessageMargin, row.height - 4});
    setNeedsLayout();
}

void TamvoForumMsgCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    auto backing = buttomImageView_->frame();
    backing.size.width = width - kMessageMargin;
    buttomImageView_->setFrame(backing);
    const double left = (width - textWidth_) / 2;
    userLabel_->setFrame({left, 6, textWidth_ * 0.55, 18});
    dateLabel_->setFrame({left + textWidth_ * 0.55, 6, textWidth_ * 0.45, 18});
    // Top-aligned: the label is as high as its text, which the row measured once.
    contentLabel_->setFrame({left, 28, textWidth_, textHeight_});
}
