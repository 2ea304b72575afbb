#pragma once
// The tablet goods row: two tiles side by side (x 20 and 348), goods 2r on
// the left and goods 2r + 1 on the right, the right tile hidden when the list
// has no such goods.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/IndexPath.h"
#include "kit/TableViewCell.h"
#include "ui/TamvoProductFliterView_iPad.h"

class TamvoProductFliterCell_iPad : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cell";
    static constexpr double kRowHeight = 125;
    static constexpr double kLeftTileX = 20;
    static constexpr double kRightTileX = 348;

    explicit TamvoProductFliterCell_iPad(std::string reuseIdentifier = kReuseIdentifier);

    TamvoProductFliterView_iPad& leftView() const { return *leftView_; }
    TamvoProductFliterView_iPad& rightView() const { return *rightView_; }
    const kit::IndexPath& indexPath() const { return indexPath_; }
    // Gives the tiles (section, row, 0) and (section, row, 1).
    void setIndexPath(const kit::IndexPath& path);
    // Both tiles report their taps here.
    void setTileAction(const std::function<void(const TamvoTilePath&)>& action);

    // The row's goods: the right one absent hides the right tile. A reused
    // right tile drops its old picture before the new one loads.
    void fill(const TamvoGoodsFacts& left, const std::optional<TamvoGoodsFacts>& right);

    // Rows for `goodsCount` goods, two a row.
    static int rowsFor(int goodsCount) { return goodsCount <= 0 ? 0 : (goodsCount + 1) / 2; }

  private:
    std::shared_ptr<TamvoProductFliterView_iPad> leftView_;
    std::shared_ptr<TamvoProductFliterView_iPad> rightView_;
    kit::IndexPath indexPath_;
};
