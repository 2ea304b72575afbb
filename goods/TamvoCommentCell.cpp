/*
 * Builds the buyer-comment cell and the reply bubble view it holds. The constructor makes every
 * label and gives it a first frame at the idiom's text width. showComment keeps a copy of the row,
 * fills the labels and places them. layoutSubviews places them again after the base layout, so a
 * resized row reflows. placeTexts works out its width through textWidthIn and stacks content,
 * variant, date and bubble down from kContentTop, using the heights measured with the row.
 */
#include "goods/TamvoCommentCell.h"

#include <algorithm>

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "goods/GoodsLabels.h"
#include "ui/TamvoCommentStarView.h"

namespace {

// The dark grey shared by the name, the comment text and the reply text.
const gfx::Color kCommentCellText = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);

// Every label here uses the system font at `fontSize` and is added to `parent` by addGoodsLabel.
std::shared_ptr<kit::Label> commentCellLabel(kit::View& parent, double fontSize, const gfx::Color& colour) {
    return addGoodsLabel(parent, gfx::Font::system(fontSize), colour);
}

}  // namespace

TamvoCustomCommentView::TamvoCustomCommentView(const gfx::Rect& frame) : kit::View(frame) {
    loadFunctionView();
}

void TamvoCustomCommentView::loadFunctionView() {
    // The picture fills the bubble and resizes with it, so the picture stretches when placeTexts
    // changes the bubble's frame.
    titleImageView = std::make_shared<kit::ImageView>(bounds());
    titleImageView->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    // Without the image the bubble has no picture. The caps keep the edges unstretched while the
    // middle grows.
    if (auto bubble = gfx::Image::named(kBubbleImage))
        titleImageView->setImage(bubble->stretchable({kTopCap, kLeftCap, 9, 19}));
    addSubview(titleImageView);
    contentLable = commentCellLabel(*this, 10, kCommentCellText);
    contentLable->setFrame(kLabelFrame);
    // The row is sized for the whole reply, so the bubble shows all of it.
    contentLable->setNumberOfLines(0);
    // Created hidden, and nothing here shows it.
    timeLable = commentCellLabel(*this, 10, gfx::Color::grey());
    timeLable->setHidden(true);
}

TamvoCommentCell::TamvoCommentCell(double cellWidth, const GoodsCommentTextBox& box)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier), box_(box) {
    // The height is only a starting value; the table gives the row its real height.
    setFrame({0, 0, cellWidth, 100});
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(gfx::Color::white());
    auto& content = *contentView();
    // The stars are 90 wide at kTextLeft, so the name starts 100 further right, 10 past them.
    starView = std::make_shared<TamvoCommentStarView>(gfx::Rect{kTextLeft, 8, 90, 16});
    content.addSubview(starView);
    usernameLabel = commentCellLabel(content, 12, kCommentCellText);
    usernameLabel->setFrame({kTextLeft + 100, 6, box.width - 100, 20});
    contentLabel = commentCellLabel(content, box.fontSize, kCommentCellText);
    contentLabel->setNumberOfLines(0);
    contentLabel->setFrame({kTextLeft, kContentTop, box.width, kLineHeight});
    modelLabel = commentCellLabel(content, 10, gfx::Color::grey());
    buyDateLabel = commentCellLabel(content, 10, gfx::Color::grey());
    // The y of 0 and height of 40 are placeholders; placeTexts sets the real frame once a row is
    // shown.
    commentView =
        std::make_shared<TamvoCustomCommentView>(gfx::Rect{kTextLeft, 0, box.width + kBubbleExtra, 40});
    // The reply uses the box's font, the same one the row's replyHeight was measured with.
    commentView->contentLable->setFont(gfx::Font::system(box.fontSize));
    content.addSubview(commentView);
}

// A width of zero or less means the row has not been laid out yet, so the idiom's width is used.
// Phone: 320 − 20 − 20 = 280, clamped to 270. A 250 pane gives 210, and a row too narrow gives 0.
double TamvoCommentCell::textWidthIn(double rowWidth, const GoodsCommentTextBox& box) {
    if (rowWidth <= 0) return box.width;
    return std::clamp(rowWidth - 2 * kTextLeft - kBubbleExtra, 0.0, box.width);
}

void TamvoCommentCell::showComment(const GoodsCommentRow& row) {
    // The row is kept so that layoutSubviews can place the texts again without it.
    row_ = row;
    starView->setRateNum(row.level);
    usernameLabel->setText(row.username);
    contentLabel->setText(row.content);
    modelLabel->setText(row.specLine);
    buyDateLabel->setText(row.buyDate);
    // With no reply the bubble hides; its text is still set, to the empty reply.
    commentView->setHidden(row.replyText.empty());
    commentView->contentLable->setText(row.replyText);
    placeTexts();
}

void TamvoCommentCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    placeTexts();
}

void TamvoCommentCell::placeTexts() {
    const double width = textWidthIn(bounds().size.width, box_);
    // Clamped at 0 so that a narrow row never gives the name a negative width.
    usernameLabel->setFrame({kTextLeft + 100, 6, std::max(0.0, width - 100), 20});
    // Never shorter than kMinContentHeight, even for a short or empty comment.
    const double contentHeight = std::max(row_.contentHeight, GoodsCommentRow::kMinContentHeight);
    contentLabel->setFrame({kTextLeft, kContentTop, width, contentHeight});
    // The variant and date lines stack under the text. With contentHeight 40, text takes 30–70,
    // variant 70–84, date 84–98, and the bubble starts at 98.
    modelLabel->setFrame({kTextLeft, kContentTop + contentHeight, width, kLineHeight});
    buyDateLabel->setFrame({kTextLeft, kContentTop + contentHeight + kLineHeight, width, kLineHeight});
    // No reply: the bubble stays hidden and keeps its old frames.
    if (row_.replyText.empty()) return;
    const auto& label = TamvoCustomCommentView::kLabelFrame;
    // The reply label keeps kLabelFrame's origin (10,15) but takes the texts' width and the
    // measured reply height.
    commentView->contentLable->setFrame({label.origin.x, label.origin.y, width, row_.replyHeight});
    const double bubbleTop = buyDateLabel->frame().origin.y + kLineHeight;
    commentView->setFrame(
        {kTextLeft, bubbleTop, width + kBubbleExtra, row_.replyHeight + GoodsCommentRow::kReplyPadding});
}
