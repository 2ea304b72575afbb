#pragma once
// One cart line, and also one order of the order lists: a cart line fills the
// goods fields, an order the order fields. A plain record, filled field by
// field; a missing reply key leaves its text empty and its number 0.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>

class TamvoShopCartItem {
  public:
    // A line of the server cart ("cartitem" entry of cart_item!list.action).
    static std::shared_ptr<TamvoShopCartItem> fromCartLine(const nlohmann::json& line);
    // An order ("order" entry of order!listForOrder.action); `totalcount` is the
    // reply's top-level count, the same in every order of one reply.
    static std::shared_ptr<TamvoShopCartItem> fromOrder(const nlohmann::json& order, int totalcount);

    // Cart line.
    const std::string& goodsName() const { return goodsName_; }
    void setGoodsName(std::string value) { goodsName_ = std::move(value); }
    const std::string& goodsImage() const { return goodsImage_; }
    void setGoodsImage(std::string value) { goodsImage_ = std::move(value); }
    double goodsPrice() const { return goodsPrice_; }
    void setGoodsPrice(double value) { goodsPrice_ = value; }
    int goodsNum() const { return goodsNum_; }
    void setGoodsNum(int value) { goodsNum_ = value; }
    const std::string& goodsInfo() const { return goodsInfo_; }
    void setGoodsInfo(std::string value) { goodsInfo_ = std::move(value); }
    const std::string& goodsId() const { return goodsId_; }
    void setGoodsId(std::string value) { goodsId_ = std::move(value); }
    const std::string& cartid() const { return cartid_; }
    void setCartid(std::string value) { cartid_ = std::move(value); }
    double totalPrice() const { return totalPrice_; }
    void setTotalPrice(double value) { totalPrice_ = value; }
    const std::string& sign() const { return sign_; }
    void setSign(std::string value) { sign_ = std::move(value); }
    bool isSelect() const { return isSelect_; }
    void setIsSelect(bool value) { isSelect_ = value; }

    // Order.
    const std::string& orderKind() const { return orderKind_; }
    void setOrderKind(std::string value) { orderKind_ = std::move(value); }
    const std::string& orderId() const { return orderId_; }
    void setOrderId(std::string value) { orderId_ = std::move(value); }
    const std::string& userName() const { return userName_; }
    void setUserName(std::string value) { userName_ = std::move(value); }
    const std::string& orderTime() const { return orderTime_; }
    void setOrderTime(std::string value) { orderTime_ = std::move(value); }
    const std::string& orderAdderess() const { return orderAdderess_; }
    void setOrderAdderess(std::string value) { orderAdderess_ = std::move(value); }
    double postPrice() const { return postPrice_; }
    void setPostPrice(double value) { postPrice_ = value; }
    bool isHoldOn() const { return isHoldOn_; }
    void setIsHoldOn(bool value) { isHoldOn_ = value; }
    double PreAmount() const { return preAmount_; }
    void setPreAmount(double value) { preAmount_ = value; }
    const std::string& orderSn() const { return orderSn_; }
    void setOrderSn(std::string value) { orderSn_ = std::move(value); }
    // The goods of the order: an array of dictionaries ("goodsid", "goodsname",
    // "goodsImage", "productcount", "productprice", "producttotalprice",
    // "iscomment", "isshoworder"). Held, not copied: the order screens change it.
    const std::shared_ptr<nlohmann::json>& orderArray() const { return orderArray_; }
    void setOrderArray(std::shared_ptr<nlohmann::json> value) { orderArray_ = std::move(value); }
    int totalcount() const { return totalcount_; }
    void setTotalcount(int value) { totalcount_ = value; }
    double surplusAmount() const { return surplusAmount_; }
    void setSurplusAmount(double value) { surplusAmount_ = value; }
    double money() const { return money_; }
    void setMoney(double value) { money_ = value; }

  private:
    std::string goodsName_;
    std::string goodsImage_;
    double goodsPrice_ = 0;
    int goodsNum_ = 0;
    std::string goodsInfo_;
    std::string goodsId_;
    std::string cartid_;
    double totalPrice_ = 0;
    std::string sign_;
    bool isSelect_ = false;

    std::string orderKind_;
    std::string orderId_;
    std::string userName_;
    std::string orderTime_;
    std::string orderAdderess_;
    double postPrice_ = 0;
    bool isHoldOn_ = false;
    double preAmount_ = 0;
    std::string orderSn_;
    std::shared_ptr<nlohmann::json> orderArray_;
    int totalcount_ = 0;
    double surplusAmount_ = 0;
    double money_ = 0;
};
