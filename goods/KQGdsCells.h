#pragma once
// The cells of the goods detail table: title and prices (row 0), comments
// (row 1), show-order posts (row 4), and the parameter value button of
// row 3, which draws its own frame.

#include <memory>

#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/TableViewCell.h"

class TamvoCommentStarView;
class TamvoStrikeLabel;

class KQTitlePriceCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "KQOTitlePriceCell";
    explicit KQTitlePriceCell(double width);

    std::shared_ptr<kit::Label> aTitleLabel, aDetailLabel;
    std::shared_ptr<kit::Label> phonePriceTitle, marketPriceTitle, secondPriceTitle;
    std::shared_ptr<kit::Label> phonePriceLabel, secondPriceLabel;
    std::shared_ptr<TamvoStrikeLabel> marketPriceLabel;
    std::shared_ptr<kit::ImageView> disclosureIV;
};

// A caption with a "(n人)" count; the comment row adds the stars.
class KQCountCell : public kit::TableViewCell {
  public:
    KQCountCell(const char* reuseIdentifier, const char* caption, double width);
    std::shared_ptr<kit::Label> showLabel, memberCntLabel;
};

class KQGdsCmtCell : public KQCountCell {
  public:
    static constexpr const char* kReuseIdentifier = "KQOGdsCmtCell";
    explicit KQGdsCmtCell(double width);
    std::shared_ptr<TamvoCommentStarView> starView;
};

class KQShowOrderCell : public KQCountCell {
  public:
    KQShowOrderCell(const char* reuseIdentifier, double width);
};

// A parameter value: its name inside a frame, kept clear of the frame by an
// inner margin; a name too long for one line wraps and the button grows.
class TamvoParaBtn : public kit::Button {
  public:
    static constexpr double kBorder = 2;
    static constexpr double kInset = 6;
    static constexpr double kNarrowest = 50;
    static constexpr double kHeight = 30;

    explicit TamvoParaBtn(const gfx::Rect& frame);
    // The size that shows the whole `title`, at most `widest` wide.
    static gfx::Size sizeFor(const std::string& title, const gfx::Font& font, double widest);
    void draw(gfx::Context& context) override;
    void layoutSubviews() override;
};
