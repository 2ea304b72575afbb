/*
 * Builds cart-line and order records from server reply dictionaries; each factory fills only its
 * own half of the fields and leaves the rest at their defaults.
 */
#include "services/TamvoShopCartItem.h"

#include "base/Json.h"

using namespace base::json;

// Reply keys map onto differently named fields, e.g. "productid" to goodsId and "price" to
// goodsPrice; "totalprice" is kept as sent, not computed from price and quantity.
std::shared_ptr<TamvoShopCartItem> TamvoShopCartItem::fromCartLine(const nlohmann::json& line) {
    auto item = std::make_shared<TamvoShopCartItem>();
    item->setGoodsId(stringValue(line, "productid"));
    item->setCartid(stringValue(line, "cartid"));
    item->setGoodsImage(stringValue(line, "goodsImage"));
    item->setGoodsPrice(doubleValue(line, "price"));
    item->setGoodsNum(intValue(line, "quantity"));
    item->setTotalPrice(doubleValue(line, "totalprice"));
    item->setGoodsName(stringValue(line, "productname"));
    item->setSign(stringValue(line, "sign"));
    // Server lines arrive chosen for settlement.
    item->setIsSelect(true);
    return item;
}

std::shared_ptr<TamvoShopCartItem> TamvoShopCartItem::fromOrder(const nlohmann::json& order, int totalcount) {
    auto item = std::make_shared<TamvoShopCartItem>();
    item->setOrderId(stringValue(order, "orderid"));
    item->setOrderSn(stringValue(order, "ordersn"));
    item->setOrderAdderess(stringValue(order, "address"));
    item->setOrderTime(stringValue(order, "time"));
    item->setPostPrice(doubleValue(order, "postprice"));
    item->setUserName(stringValue(order, "people"));
    // The array goes into a new json that the record owns, so a change made through orderArray
    // does not touch the reply it was read from.
    item->setOrderArray(std::make_shared<nlohmann::json>(arrayValue(order, "orderitem")));
    item->setPreAmount(doubleValue(order, "PreAmount"));
    item->setOrderKind(stringValue(order, "orderKind"));
    item->setSurplusAmount(doubleValue(order, "surplusAmount"));
    item->setMoney(doubleValue(order, "money"));
    item->setTotalcount(totalcount);
    return item;
}
