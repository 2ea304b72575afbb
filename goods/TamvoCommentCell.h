#pragma once
// One buyer's comment: stars, name, text, the variant bought, the date and,
// when the shop answered, its reply in a speech bubble under the date. The
// heights come measured with the row (GoodsCommentRow), at the width and font
// the labels use, so the row and its cell always agree.

#include <memory>

#include "goods/GoodsCommentModel.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/TableViewCell.h"

class TamvoCommentStarView;

// The shop's reply: a stretched bubble picture as large as the view, and the
// reply text inside it, every line of it.
class TamvoCustomCommentView : public kit::View {
  public:
    static constexpr const char* kBubbleImage = "VYRK_iPhone_comment_reply_bg.png";
    static constexpr double kLeftCap = 80;
    static constexpr double kTopCap = 20;
    static inline const gfx::Rect kLabelFrame{10, 15, 270, 20};

    explicit TamvoCustomCommentView(const gfx::Rect& frame = {});
    void loadFunctionView();

    std::shared_ptr<kit::ImageView> titleImageView;
    std::shared_ptr<kit::Label> contentLable;
    std::shared_ptr<kit::Label> timeLable;
};

class TamvoCommentCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cellidentifier";
    static constexpr double kTextLeft = 10;
    static constexpr double kContentTop = 30;
    static constexpr double kLineHeight = 14;

    // Room the reply bubble takes beyond the texts' width.
    static constexpr double kBubbleExtra = 20;

    TamvoCommentCell(double cellWidth, const GoodsCommentTextBox& box);
    void showComment(const GoodsCommentRow& row);
    // The texts' width in a row `rowWidth` wide: the idiom's, narrowed so
    // that the reply bubble ends inside the row (a pane narrower than the screen).
    static double textWidthIn(double rowWidth, const GoodsCommentTextBox& box);
    void layoutSubviews() override;

    std::shared_ptr<TamvoCommentStarView> starView;
    std::shared_ptr<kit::Label> usernameLabel, contentLabel, modelLabel, buyDateLabel;
    std::shared_ptr<TamvoCustomCommentView> commentView;

  private:
    // Places the texts and the bubble at the row's width.
    void placeTexts();

    GoodsCommentTextBox box_;
    GoodsCommentRow row_;
};

class TamvoCommentCell_iPhone : public TamvoCommentCell {
  public:
    static constexpr GoodsCommentTextBox kTextBox{270, 10};
    TamvoCommentCell_iPhone() : TamvoCommentCell(320, kTextBox) {}
};

class TamvoCommentCell_iPad : public TamvoCommentCell {
  public:
    static constexpr GoodsCommentTextBox kTextBox{710, 10};
    TamvoCommentCell_iPad() : TamvoCommentCell(768, kTextBox) {}
};
