#include "orders/TamvoShowOrderCells.h"

#include "orders/AfterSaleParts.h"

namespace {

constexpr double kShowCellMargin = 10;

}  // namespace

TamvoShowOrderCell::TamvoShowOrderCell(double width)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, width, show_order::kRowPadding});
    setBackgroundColor(gfx::Color::white());
    auto& content = *contentView();
    contentLabel = after_sale::addLabel(content, {}, gfx::Font::system(15), gfx::Color::black());
    dateLabel = after_sale::addLabel(content, {}, gfx::Font::system(11), after_sale::kText);
    replyLabel = after_sale::addLabel(content, {}, gfx::Font::system(11), after_sale::kOrange);
    replyLabel->setTextAlignment(gfx::TextAlignment::right);
}

void TamvoShowOrderCell::showRow(const show_order::Row& row) {
    contentLabel->setText(row.title);
    dateLabel->setText(row.createtime);
    replyLabel->setText(row.replyText);
}

void TamvoShowOrderCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const double width = size.width - 2 * kShowCellMargin;
    contentLabel->setFrame({kShowCellMargin, 6, width, 20});
    dateLabel->setFrame({kShowCellMargin, size.height - 18, width / 2, 14});
    replyLabel->setFrame({kShowCellMargin + width / 2, size.height - 18, width / 2, 14});
}

TamvoShowOrderCell_iPad::TamvoShowOrderCell_iPad() : TamvoShowOrderCell(768) {
    setBackgroundColor(gfx::Color::clear());
}

TamvoShowOrderReplyCell::TamvoShowOrderReplyCell(double width)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, width, show_order::kReplyMinHeight});
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(gfx::Color::white());
    auto& content = *contentView();
    userLabel = after_sale::addLabel(content, {}, gfx::Font::system(12), after_sale::kOrange);
    dateLabel = after_sale::addLabel(content, {}, gfx::Font::system(11), after_sale::kText);
    dateLabel->setTextAlignment(gfx::TextAlignment::right);
    contentLabel =
        after_sale::addLabel(content, {}, gfx::Font::system(show_order::kReplyFontSize), gfx::Color::black());
    contentLabel->setNumberOfLines(0);
    contentLabel->setLineBreakMode(gfx::LineBreakMode::tailTruncation);
}

void TamvoShowOrderReplyCell::showReply(const show_order::ReplyRow& reply) {
    userLabel->setText(reply.username);
    dateLabel->setText(reply.createtime);
    contentLabel->setText(reply.content);
}

void TamvoShowOrderReplyCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const auto layout = show_order::replyLayout(contentView()->bounds().size);
    userLabel->setFrame(layout.user);
    dateLabel->setFrame(layout.date);
    contentLabel->setFrame(layout.content);
}

TamvoShowOrderReplyCell_iPad::TamvoShowOrderReplyCell_iPad() : TamvoShowOrderReplyCell(768) {
    setBackgroundColor(gfx::Color::clear());
}
