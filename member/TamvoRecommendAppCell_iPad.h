#pragma once
// A row of the tablet recommended apps: two app cards side by side.

#include <memory>

#include "kit/IndexPath.h"
#include "kit/TableViewCell.h"

class TamvoRecommendAppCell;

class TamvoRecommendAppCell_iPad : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cellidentifier";

    TamvoRecommendAppCell_iPad();

    TamvoRecommendAppCell& leftView() const { return *leftView_; }
    TamvoRecommendAppCell& rightView() const { return *rightView_; }
    const kit::IndexPath& indexPath() const { return indexPath_; }
    // Hands each card its place: (section, row, 0) left, (section, row, 1) right.
    void setIndexPath(const kit::IndexPath& indexPath);

  private:
    std::shared_ptr<TamvoRecommendAppCell> leftView_;
    std::shared_ptr<TamvoRecommendAppCell> rightView_;
    kit::IndexPath indexPath_;
};
