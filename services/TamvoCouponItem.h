#pragma once
// One coupon of the member ("couponList" entry of coupon!getCouponList.action).

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

class TamvoCouponItem {
  public:
    // States of couponStatue.
    enum Status { notActivated = 1, unused = 2, occupied = 3, used = 4, expired = 5 };

    // The coupon list of the member centre: no validation or product code.
    static std::shared_ptr<TamvoCouponItem> fromReply(const nlohmann::json& entry);
    // The checkout's coupon picker also keeps the validation code and the
    // reply's top-level "productCode", which an order sends back.
    static std::shared_ptr<TamvoCouponItem> fromCheckoutReply(const nlohmann::json& entry,
                                                              const std::string& productCode);

    const std::string& couponNum() const { return couponNum_; }
    void setCouponNum(std::string value) { couponNum_ = std::move(value); }
    const std::string& couponId() const { return couponId_; }
    void setCouponId(std::string value) { couponId_ = std::move(value); }
    const std::string& couponName() const { return couponName_; }
    void setCouponName(std::string value) { couponName_ = std::move(value); }
    // Face value in yuan.
    double couponPrice() const { return couponPrice_; }
    void setCouponPrice(double value) { couponPrice_ = value; }
    int couponStatue() const { return couponStatue_; }
    void setCouponStatue(int value) { couponStatue_ = value; }
    const std::string& validCode() const { return validCode_; }
    void setValidCode(std::string value) { validCode_ = std::move(value); }
    const std::string& productCode() const { return productCode_; }
    void setProductCode(std::string value) { productCode_ = std::move(value); }
    // Last day of validity.
    const std::string& couponTime() const { return couponTime_; }
    void setCouponTime(std::string value) { couponTime_ = std::move(value); }

  private:
    std::string couponNum_;
    std::string couponId_;
    std::string couponName_;
    double couponPrice_ = 0;
    int couponStatue_ = 0;
    std::string validCode_;
    std::string productCode_;
    std::string couponTime_;
};
