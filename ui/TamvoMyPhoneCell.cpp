/*
 * Builds the rows of the "my phone" list: a fixed icon, title and separator line set up once, and
 * an optional count badge. fill sets the icon and title, removes any badge the reused cell still
 * carries, then adds a stretchable badge image view holding a centred white label. The badge is
 * found again through its tag, and badgeText reads the label that is its first subview.
 */
#include "ui/TamvoMyPhoneCell.h"

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"

namespace {

constexpr double kBadgeSize = 22;
constexpr double kBadgeCap = 11;

}  // namespace

TamvoMyPhoneCell::TamvoMyPhoneCell(std::string reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clear());
    setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    setSelectedBackgroundView(std::make_shared<kit::ImageView>(gfx::Image::named(kPressedPicture)));
    // These frames use fixed positions, and the separator below assumes a 320-point-wide row.
    myPhoneImage_ = std::make_shared<kit::ImageView>(gfx::Rect{20, 17, 22, 22});
    myPhoneLable_ = std::make_shared<kit::Label>(gfx::Rect{50, 18, 200, 20});
    myPhoneLable_->setFont(gfx::Font::system(16));
    myPhoneLable_->setTextColor(*gfx::Color::fromHex("#5F5F5F"));
    myPhoneLable_->setBackgroundColor(gfx::Color::clear());
    auto line = std::make_shared<kit::ImageView>(gfx::Image::named(kSeparatorPicture));
    line->setFrame({0, 55, 320, 2});
    contentView()->addSubview(myPhoneImage_);
    contentView()->addSubview(myPhoneLable_);
    contentView()->addSubview(line);
}

std::string TamvoMyPhoneCell::badgeTextFor(int count) {
    // Zero and negative counts give no badge, 1 to 99 show their digits, and 100 or more show
    // "...".
    if (count <= 0) return {};
    return count > 99 ? "..." : std::to_string(count);
}

kit::ImageView* TamvoMyPhoneCell::badge() const {
    // The badge is looked up by its tag among the content view's subviews.
    return dynamic_cast<kit::ImageView*>(contentView()->viewWithTag(kBadgeTag));
}

std::string TamvoMyPhoneCell::badgeText() const {
    auto* shown = badge();
    // A missing badge, or one without subviews, gives an empty string.
    if (!shown || shown->subviews().empty()) return {};
    auto* label = dynamic_cast<kit::Label*>(shown->subviews().front().get());
    return label ? label->text() : std::string();
}

void TamvoMyPhoneCell::fill(const std::string& iconPicture, const std::string& title, int badgeCount) {
    myPhoneImage_->setImage(gfx::Image::named(iconPicture));
    myPhoneLable_->setText(title);
    // A reused row never keeps the badge of the row it showed before.
    while (auto* old = badge()) old->removeFromSuperview();
    const std::string text = badgeTextFor(badgeCount);
    if (text.empty()) return;
    auto picture = gfx::Image::named(kBadgePicture);
    // The 11-point caps match half the 22-point badge, so the round ends are kept if the picture
    // is stretched.
    if (picture) picture = picture->stretchable({kBadgeCap, kBadgeCap, kBadgeCap, kBadgeCap});
    auto mark = std::make_shared<kit::ImageView>(picture);
    mark->setFrame(kBadgeFrame);
    mark->setTag(kBadgeTag);
    // The label spans the badge's 22-point width, one point down, so the count sits centred on the
    // picture.
    auto number = std::make_shared<kit::Label>(gfx::Rect{0, 1, kBadgeSize, 20});
    number->setText(text);
    number->setFont(gfx::Font::system(14));
    number->setTextColor(gfx::Color::white());
    number->setTextAlignment(gfx::TextAlignment::center);
    number->setBackgroundColor(gfx::Color::clear());
    mark->addSubview(number);
    contentView()->addSubview(mark);
}
