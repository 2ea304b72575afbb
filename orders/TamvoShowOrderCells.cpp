/*
 * Builds the two show-order rows: a post in the list and a reply under a post. Each constructor
 * sizes the cell to the given width and makes its labels with empty frames through
 * after_sale::addLabel. layoutSubviews then places them from the content view's current bounds
 * using show_order's layout functions. showRow and showReply only set texts, so a reused cell
 * takes new data without being rebuilt. The iPad variants fix the width at 768 and clear the
 * background.
 */
#include "orders/TamvoShowOrderCells.h"

#include "orders/AfterSaleParts.h"

TamvoShowOrderCell::TamvoShowOrderCell(double width)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, width, show_order::kRowHeight});
    setBackgroundColor(gfx::Color::white());
    auto& content = *contentView();
    // Empty frames here; layoutSubviews gives each label its place.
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
    // The base layout runs first so the content view's bounds are current when they are measured.
    kit::TableViewCell::layoutSubviews();
    // The post row's layout depends on width alone, since every post row is kRowHeight tall.
    const auto layout = show_order::rowLayout(contentView()->bounds().size.width);
    contentLabel->setFrame(layout.title);
    dateLabel->setFrame(layout.date);
    replyLabel->setFrame(layout.replies);
}

TamvoShowOrderCell_iPad::TamvoShowOrderCell_iPad() : TamvoShowOrderCell(768) {
    setBackgroundColor(gfx::Color::clear());
}

TamvoShowOrderReplyCell::TamvoShowOrderReplyCell(double width)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    // The cell starts at the minimum reply height; the table's height for the row gives its real
    // height.
    setFrame({0, 0, width, show_order::kReplyMinHeight});
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(gfx::Color::white());
    auto& content = *contentView();
    userLabel = after_sale::addLabel(content, {}, gfx::Font::system(12), after_sale::kOrange);
    dateLabel = after_sale::addLabel(content, {}, gfx::Font::system(11), after_sale::kText);
    dateLabel->setTextAlignment(gfx::TextAlignment::right);
    contentLabel =
        after_sale::addLabel(content, {}, gfx::Font::system(show_order::kReplyFontSize), gfx::Color::black());
    // Zero lines lets the reply wrap as far as its frame allows, and anything longer is cut at the
    // tail.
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
    // The reply layout takes the whole size, height included, because reply rows differ in height.
    const auto layout = show_order::replyLayout(contentView()->bounds().size);
    userLabel->setFrame(layout.user);
    dateLabel->setFrame(layout.date);
    contentLabel->setFrame(layout.content);
}

TamvoShowOrderReplyCell_iPad::TamvoShowOrderReplyCell_iPad() : TamvoShowOrderReplyCell(768) {
    setBackgroundColor(gfx::Color::clear());
}
