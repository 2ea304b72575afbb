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

    // The outlets: picture, name, description, price, comment count and stars.
    const TamvoGoodsFactsViews& goodsViews() const { return views_; }

    void fill(const TamvoGoodsFacts& goods) { views_.fill(goods); }

  private:
    TamvoGoodsFactsViews views_;
};
