#pragma once
// A coupon row (the member's coupon list and the checkout's coupon picker):
// number, name, value in whole yuan, state and end date. Every fill sets
// every text and colour, so a reused row keeps nothing of the coupon it
// showed before; a state outside 1–5 shows no state text.

#include <memory>
#include <string>

#include "kit/TableViewCell.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

class TamvoCouponCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "productCellIdentifier";
    static constexpr double kRowHeight = 80;
    static constexpr const char* kBackgroundPicture = "VYRK_iPhone_coupon_bg.png";

    struct Coupon {
        std::string number;
        std::string name;
        double price = 0;  // yuan
        int status = 0;    // 1 not activated … 5 expired
        std::string endDate;
    };

    explicit TamvoCouponCell(std::string reuseIdentifier = kReuseIdentifier);

    kit::Label& couponNumLable() const { return *couponNumLable_; }
    kit::Label& couponCategory() const { return *couponCategory_; }
    kit::Label& priceLable() const { return *priceLable_; }
    kit::Label& statueLable() const { return *statueLable_; }
    kit::Label& timeLable() const { return *timeLable_; }
    kit::ImageView& backImage() const { return *backImage_; }

    void fill(const Coupon& coupon);

    // "未激活", "未使用", "已占用", "已使用", "已过期" for 1–5; empty for any other state.
    static std::string statusText(int status);
    // The price in whole yuan, rounded: 49.9 → "50元".
    static std::string priceText(double price);

  private:
    std::shared_ptr<kit::ImageView> backImage_;
    std::shared_ptr<kit::Label> couponNumLable_;
    std::shared_ptr<kit::Label> couponCategory_;
    std::shared_ptr<kit::Label> priceLable_;
    std::shared_ptr<kit::Label> statueLable_;
    std::shared_ptr<kit::Label> timeLable_;
};
