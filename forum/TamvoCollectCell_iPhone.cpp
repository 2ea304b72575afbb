/*
 * Builds the collection row's three labels once in the constructor, fills them from one JSON row
 * in setRow, and places them in layoutSubviews. setRow only sets text and asks for layout, so the
 * frames always follow the content view's current size. The content text is flattened from HTML
 * before it shows, and the post info joins username and createtime with "|".
 */
#include "forum/TamvoCollectCell_iPhone.h"

#include "base/Json.h"
#include "gfx/Font.h"
#include "kit/Label.h"
#include "services/TamvoCommon.h"

namespace {

// Each label is transparent, so the cell's and content view's clear backgrounds let the list's
// pattern show through.
std::shared_ptr<kit::Label> collectCellLabel(double size, bool bold, const gfx::Color& colour) {
    auto label = std::make_shared<kit::Label>();
    label->setFont(bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size));
    label->setTextColor(colour);
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

}  // namespace

TamvoCollectCell_iPhone::TamvoCollectCell_iPhone()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    titleLabel_ = collectCellLabel(15, true, gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    contentLabel_ = collectCellLabel(13, false, gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    // Two lines fit the 32-high frame that layoutSubviews gives the content label.
    contentLabel_->setNumberOfLines(2);
    postInfoLabel_ = collectCellLabel(12, false, gfx::Color::rgb255(0xA0, 0xA0, 0xA0));
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    for (const auto& label : {titleLabel_, contentLabel_, postInfoLabel_}) contentView()->addSubview(label);
}

void TamvoCollectCell_iPhone::setRow(const nlohmann::json& row) {
    namespace js = base::json;
    titleLabel_->setText(js::stringValue(row, "title"));
    contentLabel_->setText(TamvoCommon::flattenHTML(js::stringValue(row, "content")));
    postInfoLabel_->setText(js::stringValue(row, "username") + "|" + js::stringValue(row, "createtime"));
    // The frames are set on the next layout pass, not here.
    setNeedsLayout();
}

void TamvoCollectCell_iPhone::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    // For a content view 320 wide, each label is 296 wide.
    const double inset = 12, width = size.width - 2 * inset;
    titleLabel_->setFrame({inset, 6, width, 20});
    contentLabel_->setFrame({inset, 28, width, 32});
    // The post info is pinned to the bottom. In a row 80 high it starts at 60, just under the
    // content label, which ends at 28 + 32 = 60.
    postInfoLabel_->setFrame({inset, size.height - 20, width, 16});
}
