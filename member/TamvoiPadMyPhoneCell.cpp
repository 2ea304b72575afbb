/*
 * Builds and refills the tablet member hub's row. The constructor lays out a fixed icon, title and
 * 2-pixel line once, and fill() sets the icon and title and rebuilds the badge on each reuse. The
 * badge's text and picture come from TamvoMyPhoneCell, so they match the phone row. badgeText()
 * reads back the label that fill() put inside the view under the badge tag.
 */
#include "member/TamvoiPadMyPhoneCell.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "ui/TamvoMyPhoneCell.h"

namespace {

// The badge label's width equals the 22-point side of kBadgeFrame, so the centred text sits inside
// the round mark.
constexpr double kPadHubBadgeSide = 22;

}  // namespace

TamvoiPadMyPhoneCell::TamvoiPadMyPhoneCell()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    setSelectedBackgroundView(
        std::make_shared<kit::ImageView>(gfx::Image::named("VYRK_iPadHD_btnbar_p.png")));
    titleImage_ = std::make_shared<kit::ImageView>(gfx::Rect{20, 17, 22, 22});
    titleLable_ = std::make_shared<kit::Label>(gfx::Rect{50, 17, 200, 20});
    titleLable_->setFont(gfx::Font::system(17));
    titleLable_->setTextColor(*gfx::Color::fromHex("#5F5F5F"));
    titleLable_->setBackgroundColor(gfx::Color::clear());
    auto line = std::make_shared<kit::ImageView>(gfx::Image::named("VYRK_iPadHD_listline_sty2_H2pix.png"));
    line->setFrame({20, 55, 740, 2});
    contentView()->addSubview(titleImage_);
    contentView()->addSubview(titleLable_);
    contentView()->addSubview(line);
}

std::string TamvoiPadMyPhoneCell::badgeText() const {
    auto* shown = contentView()->viewWithTag(kBadgeTag);
    // No badge view, or one without its label, reads as "", the same as having no badge.
    if (!shown || shown->subviews().empty()) return {};
    auto* label = dynamic_cast<kit::Label*>(shown->subviews().front().get());
    return label ? label->text() : std::string();
}

void TamvoiPadMyPhoneCell::fill(const std::string& iconPicture, const std::string& title, int badgeCount) {
    titleImage_->setImage(gfx::Image::named(iconPicture));
    titleLable_->setText(title);
    // A reused row never keeps the badge of the row it showed before.
    while (auto* old = contentView()->viewWithTag(kBadgeTag)) old->removeFromSuperview();
    const std::string text = TamvoMyPhoneCell::badgeTextFor(badgeCount);
    // When badgeTextFor gives empty text the row stays bare, because the old badge was already
    // removed above.
    if (text.empty()) return;
    auto picture = gfx::Image::named(TamvoMyPhoneCell::kBadgePicture);
    // Stretching with 11-point caps keeps the round ends when the picture is drawn into the frame;
    // a missing picture stays null.
    if (picture) picture = picture->stretchable({11, 11, 11, 11});
    auto mark = std::make_shared<kit::ImageView>(picture);
    mark->setFrame(kBadgeFrame);
    mark->setTag(kBadgeTag);
    auto number = std::make_shared<kit::Label>(gfx::Rect{0, 1, kPadHubBadgeSide, 20});
    number->setText(text);
    number->setFont(gfx::Font::system(14));
    number->setTextColor(gfx::Color::white());
    number->setTextAlignment(gfx::TextAlignment::center);
    number->setBackgroundColor(gfx::Color::clear());
    mark->addSubview(number);
    contentView()->addSubview(mark);
}
