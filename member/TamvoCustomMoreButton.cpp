/*
 * Builds a 75-wide menu tile: a 25-point icon, a caption under it, and a red count badge at the
 * icon's top right. The badge stays hidden until resetNum gives it text.
 */
#include "member/TamvoCustomMoreButton.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "ui/TamvoMyPhoneCell.h"

namespace {

constexpr double kMoreBadgeSide = 22;

}  // namespace

TamvoCustomMoreButton::TamvoCustomMoreButton(const gfx::Rect& frame) : kit::Button(frame) {
    mainImage_ = std::make_shared<kit::ImageView>(gfx::Rect{25, 20, 25, 25});
    mainImage_->setUserInteractionEnabled(false);
    btnName_ = std::make_shared<kit::Label>(gfx::Rect{0, 50, 75, 20});
    btnName_->setTextAlignment(gfx::TextAlignment::center);
    btnName_->setTextColor(*gfx::Color::fromHex("#5F5F5F"));
    btnName_->setFont(gfx::Font::system(15));
    btnName_->setBackgroundColor(gfx::Color::clear());
    btnName_->setUserInteractionEnabled(false);
    auto badge = gfx::Image::named(kBadgePicture);
    if (badge) {
        // The caps are half the picture's size in each direction, so stretching to the badge's
        // frame keeps the ends of the picture and stretches only its middle.
        const double capX = badge->size().width / 2;
        const double capY = badge->size().height / 2;
        badge = badge->stretchable({capY, capX, capY, capX});
    }
    redImage_ = std::make_shared<kit::ImageView>(badge);
    // At the icon's top right, inside the button: the phone's buttons stand
    // 5 points below the top of their bordered card, so a badge above the
    // button's top lay on the card's edge.
    redImage_->setFrame({50, 3, kMoreBadgeSide, kMoreBadgeSide});
    redImage_->setHidden(true);
    redImage_->setUserInteractionEnabled(false);
    // The number label spans the badge's full 22-point width, so the count stays centred on it.
    numLable_ = std::make_shared<kit::Label>(gfx::Rect{0, 1, kMoreBadgeSide, 20});
    numLable_->setTextAlignment(gfx::TextAlignment::center);
    numLable_->setTextColor(gfx::Color::white());
    numLable_->setFont(gfx::Font::system(14));
    numLable_->setBackgroundColor(gfx::Color::clear());
    redImage_->addSubview(numLable_);
    addSubview(mainImage_);
    addSubview(btnName_);
    addSubview(redImage_);
}

void TamvoCustomMoreButton::setContent(const std::string& iconPicture, const std::string& caption) {
    mainImage_->setImage(gfx::Image::named(iconPicture));
    btnName_->setText(caption);
}

void TamvoCustomMoreButton::resetNum(int count) {
    // The raw count is kept even when the badge is hidden.
    buttonReadNum_ = count;
    const auto text = TamvoMyPhoneCell::badgeTextFor(count);
    // An empty text from badgeTextFor hides the badge entirely.
    redImage_->setHidden(text.empty());
    numLable_->setText(text);
}
