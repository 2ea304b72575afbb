#pragma once
// A package goods of the discount-package list: picture, name, description
// (top-aligned), market price struck through, discounted price and the
// button that opens its detail. The phone shows one per row; the tablet row
// TamvoDiscountPackCell_iPad carries two side by side.

#include <memory>

#include "base/Json.h"
#include "kit/Button.h"
#include "kit/IndexPath.h"
#include "kit/Label.h"
#include "kit/TableViewCell.h"

namespace kit {
class RemoteImageView;
}
class TamvoStrikeLabel;

class TamvoDiscountGoodsCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cellidentifier";
    static constexpr double kWidth = 320;
    static constexpr double kTabletWidth = 330;
    static constexpr double kHeight = 145;
    static constexpr const char* kButtonTitle = "查看套餐";

    explicit TamvoDiscountGoodsCell(double width = kWidth);
    // Fills the views from a package goods of the list.
    void showGoods(const base::json::Json& goods);

    std::shared_ptr<kit::RemoteImageView> goodImageView;
    std::shared_ptr<kit::Label> goodsTitleLabel, describLabel, discountPriceLabel;
    std::shared_ptr<TamvoStrikeLabel> originPriceLabel;
    std::shared_ptr<kit::Button> buyPackBtn;
    kit::IndexPath indexPath;
};

class TamvoDiscountPackCell_iPad : public kit::TableViewCell {
  public:
    static constexpr double kLeftX = 50;
    static constexpr double kRightX = 400;

    TamvoDiscountPackCell_iPad();
    void initCell();

    std::shared_ptr<TamvoDiscountGoodsCell> leftView, rightView;
};
