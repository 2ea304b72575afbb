#include "social/TamvoFriendListCell.h"

#include <cmath>

#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "social/SocialViews.h"
#include "ui/TamvoSlideAsideRow.h"

namespace {

const gfx::Rect kFriendAvatarFrame{10, 10, 55, 55};
constexpr double kFriendTextLeft = 75;

std::shared_ptr<kit::RemoteImageView> addFriendAvatar(kit::View& content) {
    auto avatar = std::make_shared<kit::RemoteImageView>(kFriendAvatarFrame);
    avatar->setContentMode(kit::ContentMode::AspectFill);
    avatar->setClipsToBounds(true);
    content.addSubview(avatar);
    return avatar;
}

}  // namespace

TamvoFriendListCell::TamvoFriendListCell()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    auto& content = *contentView();
    headIconIV_ = addFriendAvatar(content);
    nickNameLabel_ = addSocialLabel(content, {}, gfx::Font::system(16));
    signLabel_ = addSocialLabel(content, {}, gfx::Font::system(13), gfx::Color::rgb255(0xA0, 0xA0, 0xA0));
}

void TamvoFriendListCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // A swiped friend keeps both lines whole beside its 删除.
    slideRowAsideForDelete(*this);
    const double width = contentView()->bounds().size.width - kFriendTextLeft - 10;
    nickNameLabel_->setFrame({kFriendTextLeft, 14, width, 22});
    signLabel_->setFrame({kFriendTextLeft, 42, width, 20});
}

TamvoNoRequestCell::TamvoNoRequestCell()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto& content = *contentView();
    picture_ = std::make_shared<kit::ImageView>(gfx::Image::named(kPicture));
    content.addSubview(picture_);
    textLine_ = addSocialLabel(content, {}, gfx::Font::system(15));
    textLine_->setTextAlignment(gfx::TextAlignment::center);
    textLine_->setText(kText);
}

void TamvoNoRequestCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    constexpr double kSide = 80;
    picture_->setFrame({std::round((width - kSide) / 2), 12, kSide, kSide});
    textLine_->setFrame({0, 12 + kSide + 6, width, 22});
}

TamvoUnVerifyCell::TamvoUnVerifyCell()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto& content = *contentView();
    headIconIV_ = addFriendAvatar(content);
    nickNameLabel_ = addSocialLabel(content, {}, gfx::Font::system(16));
    ignoreBtn_ = addSocialButton(content, {}, kRefuseTitle, false);
    addBtn_ = addSocialButton(content, {}, kAcceptTitle, true);
}

void TamvoUnVerifyCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    nickNameLabel_->setFrame({kFriendTextLeft, 26, width - kFriendTextLeft - 120, 22});
    ignoreBtn_->setFrame({width - 114, 22, 48, 30});
    addBtn_->setFrame({width - 58, 22, 48, 30});
}
