#pragma once
// One goods tile of the tablet goods rows (two a row). A tap on the tile
// reports its path: section, row, and which tile (0 left, 1 right), so the
// list opens goods 2 × row + tile.

#include <functional>
#include <memory>

#include "kit/View.h"
#include "ui/TamvoGoodsFactsView.h"

namespace kit {
class TapGestureRecognizer;
}

struct TamvoTilePath {
    int section = 0;
    int row = 0;
    int tile = 0;  // 0 left, 1 right

    int goodsIndex() const { return 2 * row + tile; }
    friend bool operator==(const TamvoTilePath&, const TamvoTilePath&) = default;
};

class TamvoProductFliterView_iPad : public kit::View {
  public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 115;

    explicit TamvoProductFliterView_iPad(const gfx::Rect& frame = {0, 5, kWidth, kHeight});

    const TamvoTilePath& indexPath() const { return indexPath_; }
    void setIndexPath(const TamvoTilePath& path) { indexPath_ = path; }

    // The outlets: picture, name, description, price, comment count and stars.
    const TamvoGoodsFactsViews& goodsViews() const { return views_; }
    kit::TapGestureRecognizer& singleTapGesture() const { return *singleTapGesture_; }

    // Told the tile's path on every tap; replaces the earlier action.
    void setTapAction(std::function<void(const TamvoTilePath&)> action) { tapAction_ = std::move(action); }

    void fill(const TamvoGoodsFacts& goods) const { views_.fill(goods); }

  private:
    TamvoGoodsFactsViews views_;
    TamvoTilePath indexPath_;
    std::shared_ptr<kit::TapGestureRecognizer> singleTapGesture_;
    std::function<void(const TamvoTilePath&)> tapAction_;
};
