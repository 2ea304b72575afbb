#pragma once
// The phone goods row of the goods, activity, promotion and favourites lists.

#include <string>

#include "kit/TableViewCell.h"
#include "ui/TamvoGoodsFactsView.h"

class TamvoProductFliterCell_iPhone : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "ProductFliterCell";
    static constexpr double kRowHeight = 116;

    explicit TamvoProductFliterCell_iPhone(std::string reuseIdentifier = kReuseIdentifier);

    kit::RemoteImageView& productImageView() const { return *views_.productImageView; }
    kit::Label& brandLabel() const { return *views_.brandLabel; }
    kit::Label& productDescribeLabel() const { return *views_.productDescribeLabel; }
    kit::Label& favorLabel() const { return *views_.favorLabel; }
    kit::Label& priceLabel() const { return *views_.priceLabel; }
    TamvoCommentStarView& commentStartView() const { return *views_.commentStartView; }

    void fill(const TamvoGoodsFacts& goods) { views_.fill(goods); }

  private:
    TamvoGoodsFactsViews views_;
};
