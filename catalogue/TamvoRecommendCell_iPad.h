#pragma once
// A tablet home row: two recommendation tiles side by side.

#include <memory>

#include "catalogue/TamvoRecommendView_iPad.h"
#include "kit/TableViewCell.h"

class TamvoRecommendCell_iPad : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cellIdentifer";
    static constexpr double kLeftTileX = 50;
    static constexpr double kRightTileX = 548;
    static constexpr double kTileY = 5;

    TamvoRecommendCell_iPad();

    TamvoRecommendView_iPad& leftView() const { return *leftView_; }
    TamvoRecommendView_iPad& rightView() const { return *rightView_; }
    // Gives the left tile (section, row, 0) and the right (section, row, 1).
    void setIndexPath(int section, int row);

  private:
    std::shared_ptr<TamvoRecommendView_iPad> leftView_;
    std::shared_ptr<TamvoRecommendView_iPad> rightView_;
};
