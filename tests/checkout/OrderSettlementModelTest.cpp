// The order being settled without views: totals with coupon and postage,
// the confirm checks in order, and each kind's save request as sent.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "checkout/OrderSettlementModel.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoCouponItem.h"
#include "services/TamvoShopCartItem.h"
#include "ui/TamvoOrderSettlement.h"

namespace order_settlement_model_test {

namespace {

// Builds a one-piece cart line whose unit price equals its total, so each test states a line by
// its total alone; an empty sign is the default.
std::shared_ptr<TamvoShopCartItem> settleLine(const std::string& id, const std::string& cartId, double total,
                                              const std::string& sign = "") {
    auto line = std::make_shared<TamvoShopCartItem>();
    line->setGoodsId(id);
    line->setCartid(cartId);
    line->setTotalPrice(total);
    line->setGoodsPrice(total);
    line->setGoodsNum(1);
    line->setSign(sign);
    return line;
}

// Every address carries the receiver name 张三, which the package save form reports back as
// comboInfo.contactName.
std::shared_ptr<TamvoAddressItem> settleAddress(const std::string& id, double postage, bool isDefault) {
    auto address = std::make_shared<TamvoAddressItem>();
    address->setOpertionId(id);
    address->setName("张三");
    address->setPostPrice(postage);
    address->setIsdefual(isDefault);
    return address;
}

// The coupon number C1 and valid code V1 are the values the cart save form is expected to send as
// coupon.couponNum and coupon.validCode.
std::shared_ptr<TamvoCouponItem> settleCoupon(double price, const std::string& productCode = "P9") {
    auto coupon = std::make_shared<TamvoCouponItem>();
    coupon->setCouponPrice(price);
    coupon->setCouponNum("C1");
    coupon->setValidCode("V1");
    coupon->setProductCode(productCode);
    return coupon;
}

// The form's fields as "key=value" lines, in order.
std::string settleFields(const net::Params& form) {
    std::string text;
    // Each field ends in a newline, so an expected string ends in "\n" even after its last field.
    for (const auto& [key, value] : form.items()) text += key + "=" + value + "\n";
    return text;
}

TEST(OrderSettlementModelTest, TotalsTakeTheCouponOffTheGoodsThenAddThePostage) {
    // Each row traces goods minus coupon, floored at zero, plus postage: for the first, 10 + 5.5 =
    // 15.5, minus 4 gives 11.5, plus 8 gives 19.5; for the second, 15 - 20 floors at 0, then plus
    // 8 gives 8.
    struct Case {
        int type;
        std::vector<double> lines;
        double coupon;  // 0: none
        double postage;
        double total;
    } cases[] = {
        {TamvoOrderSettlement::kCartOrder, {10.0, 5.5}, 4, 8, 19.5},
        {TamvoOrderSettlement::kCartOrder, {15}, 20, 8, 8},  // the goods floor at 0
        {TamvoOrderSettlement::kCartOrder, {15}, 15, 8, 8},  // a coupon equal to the goods
        {TamvoOrderSettlement::kPreOrder, {15}, 0, 8, 15},   // a pre-order carries no postage
        {TamvoOrderSettlement::kContractPackage, {99}, 0, 8, 107},
    };
    for (const auto& c : cases) {
        // A fresh model per case keeps one case's coupon and address from reaching the next.
        OrderSettlementModel model;
        OrderSettlementModel::Lines lines;
        for (double total : c.lines) lines.push_back(settleLine("g", "1", total, "accessories"));
        model.setOrder(lines, c.type, std::nullopt);
        model.setAddresses({settleAddress("7", c.postage, true)});
        // A coupon of 0 stands for no coupon, so setCoupon is never called for that row.
        if (c.coupon > 0) model.setCoupon(settleCoupon(c.coupon));
        EXPECT_DOUBLE_EQ(model.total(), c.total) << "type " << c.type << " coupon " << c.coupon;
    }
}

// Of two marked addresses, "2" is chosen over "3"; with none marked, the first is chosen and gets
// the mark itself.
TEST(OrderSettlementModelTest, TheChosenAddressIsTheFirstMarkedElseTheFirst) {
    OrderSettlementModel model;
    model.setAddresses(
        {settleAddress("1", 5, false), settleAddress("2", 6, true), settleAddress("3", 7, true)});
    EXPECT_EQ(model.address()->opertionId(), "2");
    model.setAddresses({settleAddress("4", 5, false), settleAddress("5", 6, false)});
    EXPECT_EQ(model.address()->opertionId(), "4");
    EXPECT_TRUE(model.address()->isdefual());
    // Choosing another address moves the mark, leaving the first one unmarked.
    model.chooseAddress(model.addresses()[1]);
    EXPECT_FALSE(model.addresses()[0]->isdefual());
    EXPECT_EQ(model.address()->opertionId(), "5");
    // An empty list leaves no chosen address, and address() returns null.
    model.setAddresses({});
    EXPECT_EQ(model.address(), nullptr);
}

TEST(OrderSettlementModelTest, ConfirmChecksMethodsThenAddressAndPaysASavedOrderAgain) {
    OrderSettlementModel model;
    model.setOrder({settleLine("g", "1", 10)}, TamvoOrderSettlement::kCartOrder, std::nullopt);
    model.setAddresses({settleAddress("7", 8, true)});
    // No payment methods have been set yet, so confirming stops there even though an address is
    // chosen.
    EXPECT_EQ(model.confirm(), OrderSettlementModel::Confirm::noPaymentMethods);
    // An empty array still counts as a list of methods that was answered.
    model.setPaymentMethods(nlohmann::json::array());
    // An address with an empty id is treated as no address.
    model.setAddresses({settleAddress("", 8, true)});
    EXPECT_EQ(model.confirm(), OrderSettlementModel::Confirm::noAddress);
    model.setAddresses({settleAddress("7", 8, true)});
    EXPECT_EQ(model.confirm(), OrderSettlementModel::Confirm::chooseMethod);
    model.setBusy(true);
    // Busy wins even though methods and address are both in place.
    EXPECT_EQ(model.confirm(), OrderSettlementModel::Confirm::busy);
    model.setBusy(false);
    // Once an order id is known, confirming pays that order instead of asking for a method again.
    model.orderSaved("88");
    EXPECT_EQ(model.confirm(), OrderSettlementModel::Confirm::payOrder);
}

// What could not be fetched is said so, never taken for none; what was known
// before a failed fetch still serves, and an answer ends the failure.
TEST(OrderSettlementModelTest, ConfirmTellsWhatCouldNotBeFetchedFromWhatIsNone) {
    // With both fetches failed, the address failure is the one reported first.
    OrderSettlementModel model;
    model.setOrder({settleLine("g", "1", 10)}, TamvoOrderSettlement::kCartOrder, std::nullopt);
    model.paymentMethodsFailed();
    model.addressesFailed();
    EXPECT_TRUE(model.addressesUnknown());
    EXPECT_EQ(model.confirm(), OrderSettlementModel::Confirm::addressesUnknown);
    // An answered empty list clears the unknown state, so the payment failure is now the first
    // check that fails.
    model.setAddresses({});
    EXPECT_FALSE(model.addressesUnknown());
    EXPECT_EQ(model.confirm(), OrderSettlementModel::Confirm::paymentMethodsUnknown);
    model.setPaymentMethods(nlohmann::json::array());
    EXPECT_EQ(model.confirm(), OrderSettlementModel::Confirm::noAddress) << "an answer with none is none";
    // A failure after an answer keeps the methods already known, so the address check is reached
    // again.
    model.paymentMethodsFailed();
    EXPECT_EQ(model.confirm(), OrderSettlementModel::Confirm::noAddress) << "the methods known stay";
    model.setAddresses({settleAddress("7", 8, true)});
    model.addressesFailed();
    EXPECT_FALSE(model.addressesUnknown()) << "the address known before stays";
    EXPECT_EQ(model.confirm(), OrderSettlementModel::Confirm::chooseMethod);
}

TEST(OrderSettlementModelTest, EachKindSavesItsOwnFields) {
    // One method id is a JSON number and the other a string; saveForm's argument picks a method by
    // its place in this list, so 0 sends 3 and 1 sends 4.
    const auto methods =
        nlohmann::json::parse(R"([{"id":3,"name":"余额支付"},{"id":"4","name":"手机客户端支付"}])");

    OrderSettlementModel cart;
    // All three cart ids are joined in line order into cartItems, the accessory line among them.
    cart.setOrder(
        {settleLine("101", "11", 10), settleLine("102", "12", 5), settleLine("103", "13", 1, "accessories")},
        TamvoOrderSettlement::kCartOrder, std::nullopt);
    cart.setAddresses({settleAddress("7", 8, true)});
    cart.setPaymentMethods(methods);
    // The coupon's product code is empty, yet its number, valid code and money are still sent.
    cart.setCoupon(settleCoupon(4.5, ""));
    EXPECT_EQ(settleFields(cart.saveForm(0)),
              "receiver.id=7\ncartItems=11,12,13\npaymentConfig.id=3\nisSaveReceiver=0\n"
              "coupon.couponNum=C1\ncoupon.validCode=V1\ncoupon.money=4.5\n");

    OrderSettlementModel preOrder;
    preOrder.setOrder({settleLine("201", "", 15)}, TamvoOrderSettlement::kPreOrder, std::nullopt);
    preOrder.setAddresses({settleAddress("7", 8, true)});
    preOrder.setPaymentMethods(methods);
    // A pre-order sends its goods id as product.id, sends no cart items and sends no coupon
    // fields.
    EXPECT_EQ(settleFields(preOrder.saveForm(1)),
              "receiver.id=7\nproduct.id=201\npaymentConfig.id=4\nisSaveReceiver=0\n");

    // The form mixes strings, ints and a JSON value; the JSON phone number 42 is sent as
    // comboInfo.phoneNo.id.
    base::UserInfo form{{"comboInfo.name", std::string("李四")},
                        {"comboInfo.sex", 1},
                        {"comboInfo.cardType", 0},
                        {"comboInfo.cardPhone", std::string("110105200001011234")},
                        {"comboInfo.phone", std::string("13800138000")},
                        {"comboInfo.phoneNo", nlohmann::json(42)},
                        {"comboInfo.birthday", std::string("2000-01-01")},
                        {"comboInfo.email", std::string("a@b.cn")}};
    OrderSettlementModel combo;
    // Only the package is given a form; the other kinds pass std::nullopt.
    combo.setOrder({settleLine("301", "", 99)}, TamvoOrderSettlement::kContractPackage, form);
    combo.setAddresses({settleAddress("7", 8, true)});
    combo.setPaymentMethods(methods);
    // The expected field order differs from the form's own order, and contactName comes from the
    // chosen address rather than from the form.
    EXPECT_EQ(settleFields(combo.saveForm(0)),
              "receiver.id=7\nproduct.id=301\npaymentConfig.id=3\nisSaveReceiver=0\n"
              "comboInfo.name=李四\ncomboInfo.contactName=张三\ncomboInfo.birthday=2000-01-01\n"
              "comboInfo.cardPhone=110105200001011234\ncomboInfo.cardType=0\ncomboInfo.email=a@b.cn\n"
              "comboInfo.phone=13800138000\ncomboInfo.phoneNo.id=42\ncomboInfo.sex=1\n");
}

}  // namespace

}  // namespace order_settlement_model_test
