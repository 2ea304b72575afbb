/*
 * Draws a category row: a remote icon on the left, with a bold title above a smaller description,
 * all placed in layoutSubviews from the content view's size. showCategory fills the three views
 * from a category JSON object and records a selection colour by row for rows 0 to 4. setSelected
 * paints a light tint of that colour when the row is selected and fades back to clear when it is
 * deselected. It also switches the description's colour so the text stays readable on the tint.
 */
#include "catalogue/TamvoProductCell_iPhone.h"

#include <array>

#include "catalogue/HomeFeed.h"
#include "gfx/Font.h"
#include "gfx/Image.h"

namespace {

// Yellow, magenta, purple, orange, green: the first five rows when tapped.
const std::array<gfx::Color, 5> kCategorySelectionColours{
    gfx::Color::rgb(1, 0.85, 0), gfx::Color::rgb(0.9, 0.2, 0.6), gfx::Color::rgb(0.55, 0.3, 0.75),
    gfx::Color::rgb(1, 0.5, 0), gfx::Color::rgb(0.29, 0.69, 0)};

// A marked row shows a light tint of its colour, so the dark text on it stays
// readable whichever colour the row has (the full colours leave too little
// contrast under grey text, and white text fails on yellow and orange).
const double kSelectionTint = 0.2;

gfx::Color lightTint(const gfx::Color& colour) {
    // Moves each channel 80% of the way toward white; yellow (1, 0.85, 0) becomes (1, 0.97, 0.8).
    auto toward = [](double channel) { return 1 - kSelectionTint * (1 - channel); };
    return gfx::Color::rgb(toward(colour.r), toward(colour.g), toward(colour.b));
}

const gfx::Color kCategoryText = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
const gfx::Color kCategoryDescription = gfx::Color::rgb255(0xA0, 0xA0, 0xA0);

const double kProductCellIconSide = 64;
const double kProductCellGap = 12;

}  // namespace

TamvoProductCell_iPhone::TamvoProductCell_iPhone()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier),
      productImageView_(std::make_shared<kit::RemoteImageView>()),
      productTitleLabel_(std::make_shared<kit::Label>()),
      productDescribeLabel_(std::make_shared<kit::Label>()) {
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    // The built-in highlight is turned off because setSelected draws its own marking.
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    productImageView_->setPlaceholder(gfx::Image::named(kIconPlaceholder));
    productTitleLabel_->setFont(gfx::Font::boldSystem(17));
    productTitleLabel_->setTextColor(kCategoryText);
    productDescribeLabel_->setFont(gfx::Font::system(13));
    productDescribeLabel_->setTextColor(kCategoryDescription);
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>>{
             productImageView_, productTitleLabel_, productDescribeLabel_})
        contentView()->addSubview(view);
}

void TamvoProductCell_iPhone::setSelected(bool selected, bool animated) {
    kit::TableViewCell::setSelected(selected, animated);
    // The light grey description would fade into a marked row: it takes the title's colour there.
    const bool marked = selected && selectedColor_;
    productDescribeLabel_->setTextColor(marked ? kCategoryText : kCategoryDescription);
    if (selected) {
        // A selected row without a colour, such as row 5 and beyond or a negative row, stays
        // clear.
        setBackgroundColor(selectedColor_ ? lightTint(*selectedColor_) : gfx::Color::clear());
        return;
    }
    // A weak pointer, so the deselect fade does not keep a removed cell alive.
    std::weak_ptr<kit::View> weak = sharedSelf();
    kit::View::animate(kDeselectFade, [weak] {
        if (auto cell = weak.lock()) cell->setBackgroundColor(gfx::Color::clear());
    });
}

void TamvoProductCell_iPhone::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    // Worked example: in a 90-point row, the icon sits at y 13, the title at y 19 and the
    // description at y 47. The text starts at x 88 and, in a 320-point width, is 220 points wide.
    const double iconY = (bounds.size.height - kProductCellIconSide) / 2;
    productImageView_->setFrame({kProductCellGap, iconY, kProductCellIconSide, kProductCellIconSide});
    const double textX = 2 * kProductCellGap + kProductCellIconSide;
    const double textWidth = bounds.size.width - textX - kProductCellGap;
    productTitleLabel_->setFrame({textX, iconY + 6, textWidth, 24});
    productDescribeLabel_->setFrame({textX, iconY + 34, textWidth, 20});
}

void TamvoProductCell_iPhone::showCategory(const base::json::Json& category, int row) {
    productTitleLabel_->setText(base::json::stringValue(category, "name"));
    productDescribeLabel_->setText(base::json::stringValue(category, "metaDescription"));
    productImageView_->setImageURL(HomeFeed::imageURL(base::json::stringValue(category, "iconPath")),
                                   kit::ImageDownloader::Priority::Low);
    // The bounds check covers negative rows as well as rows past the five colours.
    setSelectedColor(row >= 0 && size_t(row) < kCategorySelectionColours.size()
                         ? std::optional(kCategorySelectionColours[size_t(row)])
                         : std::nullopt);
}
