#include "social/KQAccountCell.h"

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "social/SocialViews.h"
#include "social/UserCentreModel.h"
#include "ui/TamvoNoNetworkMark.h"
#include "ui/VerticalAlign.h"

namespace {

void styleUserCentreCell(kit::TableViewCell& cell) {
    cell.setBackgroundColor(gfx::Color::clear());
    cell.setSelectionStyle(kit::TableViewCellSelectionStyle::Gray);
    cell.textLabel().setTextColor(kSocialText);
    cell.textLabel().setBackgroundColor(gfx::Color::clear());
    if (auto* detail = cell.detailTextLabel()) {
        detail->setTextColor(kSocialText);
        detail->setBackgroundColor(gfx::Color::clear());
    }
}

}  // namespace

KQAccountCell::KQAccountCell() : kit::TableViewCell(kit::TableViewCellStyle::Subtitle, kReuseIdentifier) {
    styleUserCentreCell(*this);
    textLabel().setFont(gfx::Font::system(17));
    detailTextLabel()->setFont(gfx::Font::system(13));
    // The avatar comes by URL, so it is a view of its own over the cell's picture place.
    avatar_ = std::make_shared<kit::RemoteImageView>();
    avatar_->setContentMode(kit::ContentMode::AspectFill);
    avatar_->setClipsToBounds(true);
    avatar_->setPlaceholder(gfx::Image::named(kUserCentreRows[0].picture));
    contentView()->addSubview(avatar_);
    signLabel_ = std::make_shared<kit::Label>();
    signLabel_->setFont(gfx::Font::system(12));
    signLabel_->setTextColor(kSocialText);
    signLabel_->setBackgroundColor(gfx::Color::clear());
    signLabel_->setNumberOfLines(2);
    signLabel_->setHidden(true);
    contentView()->addSubview(signLabel_);
}

void KQAccountCell::setIsLogin(bool login) {
    isLogin_ = login;
    setNeedsLayout();
}

void KQAccountCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const double height = contentView()->bounds().size.height;
    const double width = contentView()->bounds().size.width;
    imageView().setHidden(true);
    avatar_->setFrame({53 - 77.0 / 2, (height - 77) / 2, 77, 77});
    const double lift = isLogin_ ? 4 : 0;
    auto& title = textLabel();
    auto& detail = *detailTextLabel();
    const double textWidth = width - 103 - 10;
    title.setFrame({103, height / 2 - 24 - lift - (isLogin_ ? 10 : 0), textWidth, 22});
    detail.setFrame({103, height / 2 + 2 - lift - (isLogin_ ? 10 : 0), textWidth, 18});
    signLabel_->setHidden(!isLogin_);
    if (unreached_) unreached_->placeOn(title.frame(), gfx::TextAlignment::left);
    if (!isLogin_) return;
    signLabel_->setFrame({103, detail.frame().origin.y + 10 + 10, width - 103 - 10, 32});
    alignTop(*signLabel_);
}

void KQAccountCell::showUnreached(std::shared_ptr<TamvoNoNetworkMark> mark) {
    if (unreached_ == mark) return;
    if (unreached_ && unreached_->superview() == contentView().get()) unreached_->removeFromSuperview();
    unreached_ = std::move(mark);
    if (unreached_) contentView()->addSubview(unreached_);
    setNeedsLayout();
}

KQMineCell::KQMineCell() : kit::TableViewCell(kit::TableViewCellStyle::Subtitle, kReuseIdentifier) {
    styleUserCentreCell(*this);
    setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    imageView().setContentMode(kit::ContentMode::AspectFit);
    textLabel().setFont(gfx::Font::system(16));
    detailTextLabel()->setFont(gfx::Font::system(11));
}

void KQMineCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    auto picture = imageView().frame();
    const auto centre = picture.center();
    picture.size = {picture.size.width * 0.6, picture.size.height * 0.6};
    picture.origin = {centre.x - 5 - picture.size.width / 2, centre.y - picture.size.height / 2};
    imageView().setFrame(picture);
    auto title = textLabel().frame();
    title.origin.x -= 21;
    textLabel().setFrame(title);
    auto detail = detailTextLabel()->frame();
    detail.origin.x -= 21;
    detail.origin.y -= 1;
    detailTextLabel()->setFrame(detail);
}

std::shared_ptr<kit::View> makeCountBadge(std::int64_t count, int tag) {
    auto badge = std::make_shared<kit::ImageView>(gfx::Image::named("msg_num_b.png"));
    badge->setFrame({200, 15, 22, 22});
    badge->setTag(tag);
    auto label = std::make_shared<kit::Label>(gfx::Rect{0, 1, 22, 20});
    label->setTextColor(gfx::Color::white());
    label->setFont(gfx::Font::system(14));
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setBackgroundColor(gfx::Color::clear());
    badge->addSubview(label);
    const auto text = userCentreBadgeText(count);
    label->setText(text.value_or(""));
    badge->setHidden(!text);
    return badge;
}
