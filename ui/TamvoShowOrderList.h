#pragma once
// What the goods detail needs of the show-order list it opens from its
// show-order row: the goods whose show-orders to list, set before the push.

#include <string>

class TamvoShowOrderList {
  public:
    virtual ~TamvoShowOrderList() = default;
    virtual void setGoodsId(const std::string& goodsId) = 0;
};
