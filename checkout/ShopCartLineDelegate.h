#pragma once
// What a cart cell asks of its screen, by the line's goods id (and the
// server's cart-line id, empty for the device cart).

#include <string>

class ShopCartLineDelegate {
  public:
    virtual ~ShopCartLineDelegate() = default;
    virtual void updataData(const std::string& goodsId, bool isSelect) = 0;
    virtual void addGoodsNum(const std::string& goodsId, const std::string& cartId) = 0;
    virtual void reduceGoodsNum(const std::string& goodsId, const std::string& cartId) = 0;
    virtual void deleteGoodsFromCart(const std::string& goodsId, const std::string& cartId) = 0;
};
