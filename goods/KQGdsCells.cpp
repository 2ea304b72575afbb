/*
 * Builds the goods detail table's cells and the parameter value button of row 3. The
 * title-and-price cell sets up a bold, wrapping title, a wrapping detail line, a price line, a
 * second price line that starts hidden, and a struck-through market price, all without frames. The
 * count cell lays out a caption and a count at fixed frames; the comment cell adds a star view on
 * top of it, and the show-order cell reuses it under a caller-given reuse identifier.
 * TamvoParaBtn::sizeFor lets a caller size a value button for its title before building it, and
 * the button then lays out and frames that title itself.
 */
#include "goods/KQGdsCells.h"

#include <algorithm>
#include <cmath>

#include "gfx/Context.h"
#include "gfx/Font.h"
#include "goods/GoodsLabels.h"
#include "services/TamvoCommon.h"
#include "ui/TamvoCommentStarView.h"
#include "ui/TamvoStrikeLabel.h"

namespace {

const gfx::Color kGdsCellText = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
// Besides the prices, this orange outlines a selected parameter button in TamvoParaBtn::draw.
const gfx::Color kGdsCellPrice = gfx::Color::rgb255(0xF0, 0x5B, 0x0C);

std::shared_ptr<kit::Label> gdsCellLabel(kit::View& parent, double fontSize, const gfx::Color& colour) {
    return addGoodsLabel(parent, gfx::Font::system(fontSize), colour);
}

}  // namespace

KQTitlePriceCell::KQTitlePriceCell(double width)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, width, 60});
    auto& content = *contentView();
    aTitleLabel = gdsCellLabel(content, 16, kGdsCellText);
    aTitleLabel->setFont(gfx::Font::boldSystem(16));
    // Zero lines lets a long goods title wrap onto as many lines as it needs.
    aTitleLabel->setNumberOfLines(0);
    aDetailLabel = gdsCellLabel(content, 13, gfx::Color::grey());
    aDetailLabel->setNumberOfLines(0);
    phonePriceTitle = gdsCellLabel(content, 14, kGdsCellText);
    phonePriceTitle->setText("价格:");
    phonePriceLabel = gdsCellLabel(content, 16, kGdsCellPrice);
    secondPriceTitle = gdsCellLabel(content, 14, kGdsCellText);
    secondPriceTitle->setText("尾款:");
    secondPriceLabel = gdsCellLabel(content, 14, kGdsCellPrice);
    // Both parts of the second price line start hidden, so a cell shows it only if a caller
    // unhides them.
    secondPriceTitle->setHidden(true);
    secondPriceLabel->setHidden(true);
    marketPriceTitle = gdsCellLabel(content, 13, gfx::Color::grey());
    marketPriceTitle->setText("市场价:");
    // The market price uses TamvoStrikeLabel rather than gdsCellLabel, so its font, colour, clear
    // background and place in the content view are all set by hand here.
    marketPriceLabel = std::make_shared<TamvoStrikeLabel>();
    marketPriceLabel->setFont(gfx::Font::system(13));
    marketPriceLabel->setTextColor(gfx::Color::grey());
    marketPriceLabel->setBackgroundColor(gfx::Color::clear());
    content.addSubview(marketPriceLabel);
    disclosureIV = std::make_shared<kit::ImageView>();
    content.addSubview(disclosureIV);
}

KQCountCell::KQCountCell(const char* reuseIdentifier, const char* caption, double width)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, reuseIdentifier) {
    setFrame({0, 0, width, 40});
    showLabel = gdsCellLabel(*contentView(), 15, kGdsCellText);
    showLabel->setFrame({10, 10, 80, 20});
    showLabel->setText(caption);
    memberCntLabel = gdsCellLabel(*contentView(), 13, gfx::Color::grey());
    memberCntLabel->setFrame({190, 10, 100, 20});
    // The disclosure arrow marks the row as one that opens more detail when tapped.
    setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
}

KQGdsCmtCell::KQGdsCmtCell(double width) : KQCountCell(kReuseIdentifier, "商品评价", width) {
    starView = std::make_shared<TamvoCommentStarView>(gfx::Rect{90, 12, 90, 16});
    contentView()->addSubview(starView);
}

KQShowOrderCell::KQShowOrderCell(const char* reuseIdentifier, double width)
    : KQCountCell(reuseIdentifier, "晒单", width) {}

TamvoParaBtn::TamvoParaBtn(const gfx::Rect& frame) : kit::Button(frame) {
    titleLabel().setNumberOfLines(0);
    titleLabel().setLineBreakMode(gfx::LineBreakMode::wordWrap);
    titleLabel().setTextAlignment(gfx::TextAlignment::center);
}

// The width is the one-line width plus both insets, at least kNarrowest and at most widest; the
// height is the wrapped text's height plus both insets, at least kHeight. Example: a title 30 wide
// with widest 200 gives max(min(200, 42), 50) = 50, which wraps at 38. A title 300 wide gives 200,
// which wraps at 188; if that text measures 34 high, the height is 46. A widest under 50 caps the
// width at widest.
gfx::Size TamvoParaBtn::sizeFor(const std::string& title, const gfx::Font& font, double widest) {
    const double oneLine = std::ceil(TamvoCommon::widthForString(title, font, {1e4, 1e4}));
    const double width = std::max(std::min(widest, oneLine + 2 * kInset), std::min(widest, kNarrowest));
    const double lines = TamvoCommon::heightForString(title, font, {width - 2 * kInset, 1e4});
    return {width, std::max(kHeight, lines + 2 * kInset)};
}

void TamvoParaBtn::layoutSubviews() {
    kit::Button::layoutSubviews();
    // The name takes the whole inside, wrapped at its width, never the frame's edge.
    titleLabel().setFrame(bounds().inset(kInset, kBorder));
}

void TamvoParaBtn::draw(gfx::Context& context) {
    // A disabled button gets neither the white fill nor the frame, only the base button's own
    // drawing.
    if (isEnabled()) {
        // The rectangle is inset by half the border so that a stroke kBorder wide, centred on it,
        // stays within the bounds.
        const auto inner = bounds().inset(kBorder / 2, kBorder / 2);
        context.fillRect(bounds(), gfx::Color::white());
        context.strokeRect(inner, isSelected() ? kGdsCellPrice : kGdsCellText, {kBorder});
    }
    kit::Button::draw(context);
}
