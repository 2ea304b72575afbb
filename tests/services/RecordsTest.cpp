/*
 * Checks that each record type builds itself from parsed server JSON. Each factory reads its own
 * reply keys and accepts a number given either as JSON text or as a JSON number. Missing keys read
 * as empty text or zero, and only the fields its source carries are filled. No network or files
 * are involved: each test parses a literal and compares the getters one by one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/TamvoAddressItem.h"
#include "services/TamvoCouponItem.h"
#include "services/TamvoMapItem.h"
#include "services/TamvoMessageItem.h"
#include "services/TamvoShopCartItem.h"

namespace records_test {

namespace {

using nlohmann::json;

TEST(RecordsTest, ServerCartLineIsChosenAndKeepsMoneyExact) {
    // The numeric productid becomes the text "88", while the price and quantity strings become
    // numbers; totalprice arrives as a number.
    auto line = TamvoShopCartItem::fromCartLine(json::parse(R"({
        "productid": 88, "cartid": "c-9", "goodsImage": "upload/p.png", "price": "1999.99",
        "quantity": "3", "totalprice": 5999.97, "productname": "手机", "sign": "accessories"})"));
    EXPECT_EQ(line->goodsId(), "88");
    EXPECT_EQ(line->cartid(), "c-9");
    EXPECT_EQ(line->goodsImage(), "upload/p.png");
    EXPECT_DOUBLE_EQ(line->goodsPrice(), 1999.99);
    EXPECT_EQ(line->goodsNum(), 3);
    EXPECT_DOUBLE_EQ(line->totalPrice(), 5999.97);
    EXPECT_EQ(line->goodsName(), "手机");
    EXPECT_EQ(line->sign(), "accessories");
    // A line built from the cart reply starts selected, and orderId is empty because a cart line
    // carries none.
    EXPECT_TRUE(line->isSelect());
    EXPECT_EQ(line->orderId(), "");
}

TEST(RecordsTest, OrdersShareTheReplyCountAndMissingKeysReadEmpty) {
    // totalcount sits on the reply, not on each order, so it is passed to every fromOrder call.
    const json reply = json::parse(R"({"totalcount": 7, "order": [
        {"orderid": "o1", "ordersn": "SN1", "address": "北京", "time": "2024-01-02", "postprice": 10.5,
         "people": "张三", "PreAmount": 100.25, "orderKind": "preOrder", "surplusAmount": 899.75, "money": 20,
         "orderitem": [{"goodsid": "g1", "productcount": 2, "iscomment": 0}]},
        {"orderid": "o2"}]})");
    const auto& orders = reply["order"];
    auto first = TamvoShopCartItem::fromOrder(orders[0], reply["totalcount"].get<int>());
    auto second = TamvoShopCartItem::fromOrder(orders[1], reply["totalcount"].get<int>());
    EXPECT_EQ(first->orderSn(), "SN1");
    EXPECT_EQ(first->orderAdderess(), "北京");
    EXPECT_EQ(first->orderTime(), "2024-01-02");
    EXPECT_DOUBLE_EQ(first->postPrice(), 10.5);
    EXPECT_EQ(first->userName(), "张三");
    EXPECT_DOUBLE_EQ(first->PreAmount(), 100.25);
    EXPECT_EQ(first->orderKind(), "preOrder");
    EXPECT_DOUBLE_EQ(first->surplusAmount(), 899.75);
    EXPECT_DOUBLE_EQ(first->money(), 20);
    ASSERT_TRUE(first->orderArray());
    EXPECT_EQ((*first->orderArray())[0]["goodsid"], "g1");
    EXPECT_FALSE(first->isHoldOn());
    EXPECT_EQ(first->totalcount(), 7);
    // The second order has only an orderid, yet it reports the shared count 7, a money of 0, an
    // empty orderSn and a non-null, empty goods list.
    EXPECT_EQ(second->totalcount(), 7);
    EXPECT_EQ(second->money(), 0);
    EXPECT_EQ(second->orderSn(), "");
    ASSERT_TRUE(second->orderArray());
    EXPECT_TRUE(second->orderArray()->empty());

    // The goods list is held, so a screen's change is seen through the order.
    (*first->orderArray())[0]["iscomment"] = 1;
    EXPECT_EQ((*first->orderArray())[0]["iscomment"], 1);
}

TEST(RecordsTest, AddressReadsItsReplyKeys) {
    // The numeric id becomes the text "12", the string "true" reads as true, and the string
    // deliveryfee becomes postPrice 12.5.
    auto address = TamvoAddressItem::fromReply(json::parse(R"({"id": 12, "areaid": "110105", "name": "李四",
        "phone": "13912345678", "isdefual": "true", "address": "朝阳路1号", "zipcode": "100020",
        "addressinfo": "北京 北京 朝阳", "deliveryfee": "12.5"})"));
    EXPECT_EQ(address->opertionId(), "12");
    EXPECT_EQ(address->areaid(), "110105");
    EXPECT_EQ(address->name(), "李四");
    EXPECT_EQ(address->phone(), "13912345678");
    EXPECT_TRUE(address->isdefual());
    EXPECT_EQ(address->addressDetail(), "朝阳路1号");
    EXPECT_EQ(address->zipcode(), "100020");
    EXPECT_EQ(address->addressInfo(), "北京 北京 朝阳");
    EXPECT_DOUBLE_EQ(address->postPrice(), 12.5);
    // With no isdefual key, the address is not the default.
    EXPECT_FALSE(TamvoAddressItem::fromReply(json::parse(R"({"id": 13})"))->isdefual());
}

TEST(RecordsTest, CouponCodesOnlyFromTheCheckoutReply) {
    // The same entry feeds both factories, so any difference below comes from the factory alone.
    const json entry = json::parse(R"({"couponnum": "N1", "couponsid": 5, "name": "满减", "money": 50.5,
        "status": "2", "validcode": "V9", "enddate": "2024-12-31"})");
    auto listed = TamvoCouponItem::fromReply(entry);
    EXPECT_EQ(listed->couponNum(), "N1");
    EXPECT_EQ(listed->couponId(), "5");
    EXPECT_EQ(listed->couponName(), "满减");
    EXPECT_DOUBLE_EQ(listed->couponPrice(), 50.5);
    // The status text "2" maps to TamvoCouponItem::unused.
    EXPECT_EQ(listed->couponStatue(), TamvoCouponItem::unused);
    EXPECT_EQ(listed->couponTime(), "2024-12-31");
    // fromReply leaves the codes empty even though the entry has validcode.
    EXPECT_EQ(listed->validCode(), "");
    EXPECT_EQ(listed->productCode(), "");

    // The checkout form reads validcode from the entry and takes the product code from its second
    // argument.
    auto picked = TamvoCouponItem::fromCheckoutReply(entry, "P-100");
    EXPECT_EQ(picked->validCode(), "V9");
    EXPECT_EQ(picked->productCode(), "P-100");
}

TEST(RecordsTest, MessagesFillTheFieldsOfTheirSource) {
    // The shop factory ignores messid and sendusername, which is why the id reads 0 and the sender
    // reads empty.
    auto shop = TamvoMessageItem::fromShopMessage(json::parse(
        R"({"content": "已发货", "time": "10:00", "messageType": "logistics", "messid": 3, "sendusername": "x"})"));
    EXPECT_EQ(shop->megContent(), "已发货");
    EXPECT_EQ(shop->megTime(), "10:00");
    EXPECT_EQ(shop->messageType(), "logistics");
    EXPECT_EQ(shop->megId(), 0);
    EXPECT_EQ(shop->sender(), "");

    auto forum = TamvoMessageItem::fromForumMessage(json::parse(
        R"({"content": "你好", "messid": 9000000000, "senddate": "2024-01-01", "sendusername": "老王", "status": 1})"));
    EXPECT_EQ(forum->megContent(), "你好");
    EXPECT_EQ(forum->megId(), 9000000000);
    EXPECT_EQ(forum->megTime(), "2024-01-01");
    EXPECT_EQ(forum->sender(), "老王");
    EXPECT_TRUE(forum->megStatue());
    // Forum messages carry no type, so messageType stays empty.
    EXPECT_EQ(forum->messageType(), "");
}

TEST(RecordsTest, StorePointXIsLongitudeAndPointYLatitude) {
    auto store =
        TamvoMapItem::fromReply(json::parse(R"({"name": "旗舰店", "address": "长安街", "phone": "010-1",
        "description": "全天营业", "x_position": 116.397, "y_position": "39.908"})"));
    EXPECT_EQ(store->mapName(), "旗舰店");
    EXPECT_EQ(store->mapAddress(), "长安街");
    EXPECT_EQ(store->phoneNum(), "010-1");
    EXPECT_EQ(store->description(), "全天营业");
    EXPECT_DOUBLE_EQ(store->pointx(), 116.397);
    EXPECT_DOUBLE_EQ(store->pointy(), 39.908);
}

}  // namespace

}  // namespace records_test
