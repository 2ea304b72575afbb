/*
 * Builds the five labels once and fills their texts from a JSON row. It places them by the content
 * view's current size each time the cell lays out.
 */
#include "forum/TamvoMyPostCell.h"

#include "base/Json.h"
#include "gfx/Font.h"
#include "kit/Label.h"
#include "services/TamvoCommon.h"

namespace {

std::shared_ptr<kit::Label> myPostCellLabel(double size, bool bold, const gfx::Color& colour) {
    auto label = std::make_shared<kit::Label>();
    label->setFont(bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size));
    label->setTextColor(colour);
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

}  // namespace

TamvoMyPostCell::TamvoMyPostCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    const auto text = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
    const auto faint = gfx::Color::rgb255(0xA0, 0xA0, 0xA0);
    titleLabel_ = myPostCellLabel(15, true, text);
    contentLabel_ = myPostCellLabel(13, false, text);
    // Zero lines lets the text wrap over as many lines as its frame height holds.
    contentLabel_->setNumberOfLines(0);
    userLabel_ = myPostCellLabel(12, false, gfx::Color::rgb255(0xFF, 0x7F, 0x00));
    postdateLabel_ = myPostCellLabel(12, false, faint);
    areaLabel_ = myPostCellLabel(12, false, faint);
    areaLabel_->setTextAlignment(gfx::TextAlignment::right);
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    // Labels are added only here. setRow changes only their texts, so a reused cell never stacks
    // extra labels.
    for (const auto& label : {titleLabel_, contentLabel_, userLabel_, postdateLabel_, areaLabel_})
        contentView()->addSubview(label);
}

void TamvoMyPostCell::setRow(const nlohmann::json& row) {
    namespace js = base::json;
    titleLabel_->setText(js::stringValue(row, "title"));
    contentLabel_->setText(TamvoCommon::flattenHTML(js::stringValue(row, "content")));
    userLabel_->setText(js::stringValue(row, "username"));
    postdateLabel_->setText(js::stringValue(row, "createtime"));
    areaLabel_->setText(js::stringValue(row, "sectionname"));
    setNeedsLayout();
}

void TamvoMyPostCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    // foot is the top of the 18-point bottom line, 26 above the bottom. For a 320 by 96 content
    // view: width = 320 - 24 = 296 and foot = 70.
    const double inset = 12, width = size.width - 2 * inset, foot = size.height - 26;
    titleLabel_->setFrame({inset, 8, width, 20});
    // The text fills the gap from 32 down to 2 above the foot, 36 points at height 96. The max
    // keeps the height at zero, never negative, for rows shorter than 60.
    contentLabel_->setFrame({inset, 32, width, std::max(0.0, foot - 34)});
    // The foot is split 30/40/30 per cent of the width: at width 296 that is 88.8, 118.4 and 88.8
    // points, starting at x 12, 100.8 and 219.2.
    userLabel_->setFrame({inset, foot, width * 0.3, 18});
    postdateLabel_->setFrame({inset + width * 0.3, foot, width * 0.4, 18});
    areaLabel_->setFrame({inset + width * 0.7, foot, width * 0.3, 18});
}
