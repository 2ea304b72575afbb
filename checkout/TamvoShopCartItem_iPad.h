#pragma once
// One row of the tablet cart: two cart lines side by side, the second absent
// in the last row of an odd cart. The lines are the cart model's own, so a
// choice or a quantity made in a row is the model's at once.

#include <memory>
#include <vector>

class TamvoShopCartItem;

class TamvoShopCartItem_iPad {
  public:
    using Line = std::shared_ptr<TamvoShopCartItem>;

    TamvoShopCartItem_iPad(Line first, Line second) : first_(std::move(first)), second_(std::move(second)) {}
    // The lines two at a time, in order.
    static std::vector<TamvoShopCartItem_iPad> rowsOf(const std::vector<Line>& lines);

    const Line& first() const { return first_; }
    // Null when the row holds one line.
    const Line& second() const { return second_; }
    const Line& half(bool isFirst) const { return isFirst ? first_ : second_; }

  private:
    Line first_;
    Line second_;
};
