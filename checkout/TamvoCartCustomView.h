#pragma once
// One line of the order being settled: picture, name, unit price and
// quantity; an accessory line also offers a coupon (its button carries the
// line's goods id) and shows the deduction of the coupon chosen for it.
// The phone stacks one a line; the tablet's TamvoPayCell_iPad holds one.

#include <functional>
#include <memory>
#include <string>

#include "kit/View.h"

namespace kit {
class Label;
class RemoteImageView;
}  // namespace kit
class TamvoCustomOrderButton;
class TamvoShopCartItem;

class TamvoCartCustomView : public kit::View {
  public:
    static constexpr double kHeight = 83;
    static constexpr const char* kCouponTitle = "使用消费卷";

    // `unitFormat`: "¥%.2f" on the phone, "%.2f" on the tablet.
    TamvoCartCustomView(const gfx::Rect& frame, std::string unitFormat);

    // `deduction` is the coupon chosen for this line, if any.
    void fill(const TamvoShopCartItem& line, const double* deduction);
    void setCouponAction(std::function<void(TamvoCustomOrderButton&)> action) {
        couponAction_ = std::move(action);
    }

    TamvoCustomOrderButton& couponButton() const { return *couponButton_; }
    kit::Label& couponPriceLabel() const { return *couponPrice_; }

  private:
    std::string unitFormat_;
    std::function<void(TamvoCustomOrderButton&)> couponAction_;
    std::shared_ptr<kit::RemoteImageView> picture_;
    std::shared_ptr<kit::Label> name_;
    std::shared_ptr<kit::Label> unitPrice_;
    std::shared_ptr<kit::Label> quantity_;
    std::shared_ptr<kit::Label> couponLabel_;
    std::shared_ptr<kit::Label> couponPrice_;
    std::shared_ptr<TamvoCustomOrderButton> couponButton_;
};
