/*
 * Exercises the shop server's order flow end to end, placing, paying, cancelling and querying
 * orders through HTTP calls made as seeded members and as a guest, then checking the replies
 * against direct database reads. The OrderTest fixture supplies lookups for these steps: the
 * cheapest stocked product of a sale type, a member's default address, cart lines, balances,
 * stock, and an order within one list tab. Payment-service notices are signed with a test private
 * key over the content OrderPayment::signedContent builds, in the RSA-SHA1 base64 form the server
 * checks. Several tests rely on seeded rows such as coupons, addresses, payment configs and two
 * history orders.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <sstream>

#include "CoreFixture.h"
#include "server/core/Database.h"
#include "server/modules/OrderPayment.h"

namespace server_test {
namespace order_test {

// Image body sent for both ID card photo uploads with an image/png content type; the explicit
// length 8 keeps the embedded bytes intact when the literal is built.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "card";

// Signs like the payment service: RSA-SHA1 over the sorted fields, in base64.
std::string serviceSignature(const std::string& content) {
    // Reads the whole PEM file from the test data directory; if it is missing the text is empty,
    // key parsing returns null and the EXPECT records a failure.
    std::ifstream in(std::string(TAMVO_TEST_DATA_DIR) + "/keys/payment-service-private.pem");
    std::stringstream pem;
    pem << in.rdbuf();
    std::string text = pem.str();
    // The memory BIO only borrows text's buffer, so it is freed right after the key is parsed,
    // while text is still alive.
    BIO* bio = BIO_new_mem_buf(text.data(), static_cast<int>(text.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    EXPECT_NE(key, nullptr);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t size = 0;
    EVP_DigestSignInit(context, nullptr, EVP_sha1(), nullptr, key);
    // With a null output buffer this call only reports the largest possible signature length in
    // size; the second call fills the buffer and sets size to the actual length.
    EVP_DigestSign(context, nullptr, &size, reinterpret_cast<const unsigned char*>(content.data()),
                   content.size());
    std::vector<unsigned char> signature(size);
    EVP_DigestSign(context, signature.data(), &size, reinterpret_cast<const unsigned char*>(content.data()),
                   content.size());
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    // Base64 of n bytes takes 4*ceil(n/3) characters plus one for the terminator EVP_EncodeBlock
    // writes, e.g. a 256-byte signature needs 4*86 = 344 characters plus 1; the return copies up
    // to that terminator.
    std::vector<unsigned char> base64(4 * ((size + 2) / 3) + 1);
    EVP_EncodeBlock(base64.data(), signature.data(), static_cast<int>(size));
    return reinterpret_cast<const char*>(base64.data());
}

// Helpers build on ServerFixture's running server, its database and visitor sessions so each test
// can set up data and read results without repeating queries.
class OrderTest : public ServerFixture {
  protected:
    server::Database& db() { return server().database(); }

    // Picks the offset-th cheapest product, ties broken by id, among goods of the given sale type
    // with at least 10 in stock, and returns its id as a string for form fields; offset 1 yields a
    // second, different product.
    std::string product(const std::string& saleType, int offset = 0) {
        auto row = db().queryOne(
            "SELECT p.id FROM product p JOIN goods g ON g.id = p.goods_id WHERE g.sale_type = ? AND p.stock "
            ">= 10"
            " ORDER BY p.price, p.id LIMIT 1 OFFSET ?",
            {saleType, offset});
        return std::to_string(row->integer("id"));
    }
    // Returns the id of the first address flagged isdefual in the member's list; with none it
    // records a failure and returns an empty string.
    std::string defaultAddress(Visitor& member) {
        auto reply = member.shopGet("receiver!list.action");
        for (const auto& address : reply["list"]) {
            if (address["isdefual"] == true) return address["id"];
        }
        ADD_FAILURE() << "no default address";
        return {};
    }
    // Adds quantity units through the shop API, expecting status 200, then finds the cart line id
    // for that product in the listing; an empty string means no line matched.
    std::string cartLine(Visitor& member, const std::string& productId, int quantity) {
        EXPECT_EQ(member.shopGet("cart_item!add.action",
                                 {{"id", productId}, {"quantity", std::to_string(quantity)}})["ResultStatus"],
                  200);
        auto cart = member.shopGet("cart_item!list.action");
        for (const auto& line : cart["cartitem"]) {
            if (line["productid"] == productId) return line["cartid"];
        }
        return {};
    }
    // Reads the stored balance directly so tests compare against the database rather than any
    // reply.
    double balance(std::int64_t memberId) {
        return db().queryOne("SELECT balance FROM members WHERE id = ?", {memberId})->real("balance");
    }
    std::int64_t stock(const std::string& productId) {
        return db().queryOne("SELECT stock FROM product WHERE id = ?", {productId})->integer("stock");
    }
    // The tests use orderType 0 for unpaid orders, 1 for pre-orders awaiting their second payment
    // and 2 for history; only the first page of 50 is searched, and a null Json means the order is
    // not in that tab.
    Json orderIn(Visitor& member, int type, const std::string& orderId) {
        auto list = member.shopGet(
            "order!listForOrder.action",
            {{"orderType", std::to_string(type)}, {"pager.pageSize", "50"}, {"pager.pageNumber", "1"}});
        for (const auto& order : list["order"]) {
            if (order["orderid"] == orderId) return order;
        }
        return Json();
    }
    Json counts(Visitor& member) { return member.shopGet("order!getOrderNumber.action"); }
    // The signature is computed over the fields as given, before sign and sign_type are added;
    // with sign false the caller's own sign field, if any, is sent unchanged.
    Json notify(Visitor& sender, std::map<std::string, std::string> fields, bool sign = true) {
        if (sign) fields["sign"] = serviceSignature(server::OrderPayment::signedContent(fields));
        fields["sign_type"] = "RSA";
        return sender.shopPost(server::OrderPayment::kNotifyPath, Fields(fields.begin(), fields.end()));
    }
};

// A two-line cart order paid with payment config 1, which the pay reply reports as a deposit, i.e.
// a balance payment, followed through stock, counts, listing fields, the debit, repeated actions
// and shipment routing.
TEST_F(OrderTest, CartOrderPaidFromTheBalanceMovesToHistory) {
    auto member = demoMember();
    auto first = product("common"), second = product("common", 1);
    auto stockBefore = stock(first);
    auto line1 = cartLine(member, first, 2), line2 = cartLine(member, second, 1);
    // Seeded orders already add to unPaidCount, so the count is taken as a baseline and compared
    // relatively.
    auto unpaidBefore = counts(member)["unPaidCount"].get<int>();

    auto saved = member.shopPost("order!save.action", {{"receiver.id", defaultAddress(member)},
                                                       {"cartItems", line1 + "," + line2},
                                                       {"paymentConfig.id", "1"},
                                                       {"isSaveReceiver", "0"}});
    ASSERT_EQ(saved["ResultStatus"], 200);
    std::string orderId = saved["orderId"];
    EXPECT_TRUE(member.shopGet("cart_item!list.action")["cartitem"].empty())
        << "ordered lines leave the cart";
    // Only the first product's stock is checked: its line ordered 2 units.
    EXPECT_EQ(stock(first), stockBefore - 2);
    EXPECT_EQ(counts(member)["unPaidCount"], unpaidBefore + 1);

    auto order = orderIn(member, 0, orderId);
    ASSERT_TRUE(order.is_object());
    for (const char* key : {"ordersn", "address", "time", "postprice", "people", "PreAmount", "orderKind",
                            "surplusAmount", "money"}) {
        EXPECT_TRUE(order.contains(key)) << key;
    }
    // orderitem[0] is taken to be the first product's line, so its count is 2 and its total twice
    // the unit price, e.g. 2 × 12.5 = 25.
    ASSERT_EQ(order["orderitem"].size(), 2u);
    const auto& item = order["orderitem"][0];
    EXPECT_EQ(item["productcount"], 2);
    EXPECT_DOUBLE_EQ(item["producttotalprice"].get<double>(), 2 * item["productprice"].get<double>());
    for (const char* key : {"goodsid", "goodsname", "goodsImage", "iscomment", "isshoworder"})
        EXPECT_TRUE(item.contains(key)) << key;
    // The default address is billed no postage; the coupon test shows the other address billed 5.
    EXPECT_EQ(order["postprice"], 0.0) << "Beijing delivers free";
    // The total from the save reply is what the balance must drop by when paid.
    double total = saved["totalprice"];

    // Member id 1 is the account the demo member pays from in these tests.
    auto before = balance(1);
    auto paid = member.shopPost("order!pay.action", {{"id", orderId}});
    EXPECT_EQ(paid["paymentType"], "deposit");
    EXPECT_EQ(paid["paymentStatus"], "success");
    EXPECT_DOUBLE_EQ(balance(1), before - total);
    EXPECT_EQ(counts(member)["unPaidCount"], unpaidBefore);
    EXPECT_TRUE(orderIn(member, 2, orderId).is_object());
    EXPECT_TRUE(orderIn(member, 0, orderId).is_null());
    // A second pay is refused with 409, and the repeated balance check proves no second debit;
    // cancelling a paid order is refused with 409 too.
    EXPECT_EQ(member.shopPost("order!pay.action", {{"id", orderId}})["ResultStatus"], 409) << "paid once";
    EXPECT_DOUBLE_EQ(balance(1), before - total);
    EXPECT_EQ(member.shopPost("order!invalid.action", {{"id", orderId}})["ResultStatus"], 409)
        << "paid orders stay";

    // Querying by order id returns route info whose first entry holds two delivery entries and a
    // non-empty route.
    auto route = member.shopGet("order!routeQuery.action", {{"id", orderId}});
    ASSERT_EQ(route["ResultStatus"], 200);
    EXPECT_EQ(route["info"][0]["deliveryinfo"].size(), 2u);
    EXPECT_FALSE(route["info"][0]["routeinfo"].empty());
    // The shipments list names the shipment by its waybill number, the one
    // its route shows, and the route is asked by that number.
    auto shipments = member.shopGet("shipping!getShippingList.action")["shippingList"];
    // The waybill is "TX" followed by the order's serial number; the shipments list and a route
    // query by waybill must both use that same number.
    const std::string waybill = route["info"][0]["delivery_sn"];
    EXPECT_EQ(waybill, "TX" + order["ordersn"].get<std::string>());
    EXPECT_EQ(shipments[0]["orderId"], waybill);
    auto byWaybill = member.shopGet("order!routeQuery.action", {{"id", waybill}});
    ASSERT_EQ(byWaybill["ResultStatus"], 200);
    EXPECT_EQ(byWaybill["info"][0]["delivery_sn"], waybill);
    // A waybill in the right form that matches no shipment gives 404.
    EXPECT_EQ(member.shopGet("order!routeQuery.action", {{"id", "TX0"}})["ResultStatus"], 404);
}

// Coupon checks: five invalid coupons are refused without taking stock, a valid one discounts by
// its own value, is held while its order is open and is freed when the order is cancelled.
TEST_F(OrderTest, CouponsAreCheckedUsedAndGivenBackOnCancel) {
    auto member = demoMember();
    auto productId = product("common");
    auto stockBefore = stock(productId);
    // Empties cart_items first so every save orders exactly one fresh unit of the product, plus
    // any coupon fields appended to the form.
    auto save = [&](const Fields& coupon) {
        db().run("DELETE FROM cart_items");
        Fields form = {{"receiver.id", defaultAddress(member)},
                       {"cartItems", cartLine(member, productId, 1)}};
        form.insert(form.end(), coupon.begin(), coupon.end());
        return member.shopPost("order!save.action", form);
    };
    struct Case {
        const char* name;
        Fields coupon;
    };
    // Each case names one reason a seeded coupon must give 400: a wrong or missing validation
    // code, or a coupon that is not activated, expired or owned by another member.
    const Case refused[] = {
        {"wrong code", {{"coupon.couponNum", "C20001"}, {"coupon.validCode", "0000"}}},
        {"no code", {{"coupon.couponNum", "C20001"}}},
        {"not activated", {{"coupon.couponNum", "C20003"}, {"coupon.validCode", "2046"}}},
        {"expired", {{"coupon.couponNum", "C20005"}, {"coupon.validCode", "3302"}}},
        {"another member's", {{"coupon.couponNum", "C20006"}, {"coupon.validCode", "6675"}}},
    };
    for (const auto& c : refused) EXPECT_EQ(save(c.coupon)["ResultStatus"], 400) << c.name;
    // Each refused save still added a cart line, but stock moves only when an order is created.
    EXPECT_EQ(stock(productId), stockBefore) << "refused orders take no stock";

    auto plain = save({});
    // coupon.money 9999 is sent to show a client-supplied amount is ignored: the discount is the
    // coupon's own 20, so totalprice is the plain total minus 20 and the listing's money is 20.
    auto withCoupon =
        save({{"coupon.couponNum", "C20001"}, {"coupon.validCode", "7391"}, {"coupon.money", "9999"}});
    ASSERT_EQ(withCoupon["ResultStatus"], 200);
    EXPECT_DOUBLE_EQ(withCoupon["totalprice"].get<double>(), plain["totalprice"].get<double>() - 20)
        << "the coupon's own value";
    EXPECT_EQ(orderIn(member, 0, withCoupon["orderId"])["money"], 20.0);
    // While the order holding C20001 is unpaid, the same coupon cannot be applied again.
    EXPECT_EQ(save({{"coupon.couponNum", "C20001"}, {"coupon.validCode", "7391"}})["ResultStatus"], 400)
        << "occupied";

    // Cancelling returns 200 and takes the order out of the unpaid tab.
    EXPECT_EQ(member.shopPost("order!invalid.action", {{"id", withCoupon["orderId"]}})["ResultStatus"], 200);
    EXPECT_TRUE(orderIn(member, 0, withCoupon["orderId"]).is_null());
    // Both the plain and coupon orders took a unit; the cancel returns one, so stockBefore - 1
    // remains, held by the plain order.
    EXPECT_EQ(stock(productId), stockBefore - 1) << "the cancelled order gives its unit back";
    EXPECT_EQ(save({{"coupon.couponNum", "C20001"}, {"coupon.validCode", "7391"}})["ResultStatus"], 200)
        << "free again";
}

// One unit ordered to the non-default address, billed postage 5, with no coupon, a coupon smaller
// than the goods and one larger, then paid from the balance.
TEST_F(OrderTest, CouponComesOffTheGoodsAndThePostageIsAlwaysBilled) {
    auto member = demoMember();
    std::string shanghai;
    auto addresses = member.shopGet("receiver!list.action");
    // Keeps the last non-default address in the list.
    for (const auto& address : addresses["list"]) {
        if (address["isdefual"] != true) shanghai = address["id"];
    }
    ASSERT_FALSE(shanghai.empty());
    auto cheapest = product("common");
    double price = db().queryOne("SELECT price FROM product WHERE id = ?", {cheapest})->real("price");
    // The C20002 coupon is worth 50, so goods under 50 let it exceed their price.
    ASSERT_LT(price, 50.0) << "the 50 coupon must be worth more than the goods";
    struct Case {
        const char* name;
        Fields coupon;
        double due;
    };
    // Expected due is the goods less the coupon, floored at zero, plus 5 postage the coupon never
    // reduces; e.g. price 30 gives 35, 30 - 20 + 5 = 15, and 0 + 5 = 5.
    const Case cases[] = {
        {"no coupon", {}, price + 5},
        {"coupon below the goods",
         {{"coupon.couponNum", "C20001"}, {"coupon.validCode", "7391"}},
         price - 20 + 5},
        {"coupon above the goods", {{"coupon.couponNum", "C20002"}, {"coupon.validCode", "5128"}}, 5},
    };
    for (const auto& c : cases) {
        // Clearing the cart first makes each case order a single unit.
        db().run("DELETE FROM cart_items");
        Fields form = {{"receiver.id", shanghai}, {"cartItems", cartLine(member, cheapest, 1)}};
        form.insert(form.end(), c.coupon.begin(), c.coupon.end());
        auto saved = member.shopPost("order!save.action", form);
        ASSERT_EQ(saved["ResultStatus"], 200) << c.name;
        EXPECT_DOUBLE_EQ(saved["totalprice"].get<double>(), c.due) << c.name;
        auto listed = orderIn(member, 0, saved["orderId"]);
        EXPECT_DOUBLE_EQ(listed["postprice"].get<double>(), 5) << c.name;
        EXPECT_DOUBLE_EQ(listed["amountDue"].get<double>(), c.due) << c.name;
        // Each order is paid from the balance and the debit must equal the due amount, postage
        // included.
        auto before = balance(1);
        EXPECT_EQ(member.shopPost("order!pay.action", {{"id", saved["orderId"]}})["paymentStatus"], "success")
            << c.name;
        EXPECT_DOUBLE_EQ(balance(1), before - c.due) << c.name;
    }
}

// Failed saves and payments must leave cart, balance and order untouched, other members get 404
// for the order and a guest gets 401 everywhere.
TEST_F(OrderTest, RefusedOrdersAndPaymentsChangeNothing) {
    auto member = secondMember();
    // A balance of 10 is below any order total here, so a balance payment must fail.
    db().run("UPDATE members SET balance = 10 WHERE id = 2");
    auto productId = product("common");
    auto line = cartLine(member, productId, 1);
    auto address = defaultAddress(member);

    // With no stock the save answers 601 and the cart line stays; stock is then set to 5 so the
    // next save can succeed.
    db().run("UPDATE product SET stock = 0 WHERE id = ?", {productId});
    EXPECT_EQ(
        member.shopPost("order!save.action", {{"receiver.id", address}, {"cartItems", line}})["ResultStatus"],
        601);
    EXPECT_EQ(member.shopGet("cart_item!list.action")["cartitem"].size(), 1u);
    db().run("UPDATE product SET stock = 5 WHERE id = ?", {productId});

    auto saved = member.shopPost("order!save.action", {{"receiver.id", address}, {"cartItems", line}});
    ASSERT_EQ(saved["ResultStatus"], 200);
    // The total above 10 makes pay answer 705, leaving the balance at 10 and the order unpaid.
    EXPECT_GT(saved["totalprice"].get<double>(), 10.0);
    EXPECT_EQ(member.shopPost("order!pay.action", {{"id", saved["orderId"]}})["ResultStatus"], 705);
    EXPECT_DOUBLE_EQ(balance(2), 10.0);
    EXPECT_TRUE(orderIn(member, 0, saved["orderId"]).is_object());

    auto demo = demoMember();
    // Another member's order answers 404 on pay, cancel and route, the same as an order that does
    // not exist.
    EXPECT_EQ(demo.shopPost("order!pay.action", {{"id", saved["orderId"]}})["ResultStatus"], 404)
        << "not the demo member's";
    EXPECT_EQ(demo.shopPost("order!invalid.action", {{"id", saved["orderId"]}})["ResultStatus"], 404);
    EXPECT_EQ(demo.shopGet("order!routeQuery.action", {{"id", saved["orderId"]}})["ResultStatus"], 404);
    // The owner's unpaid order has no shipment, so its route is 404 too.
    EXPECT_EQ(member.shopGet("order!routeQuery.action", {{"id", saved["orderId"]}})["ResultStatus"], 404)
        << "not shipped";

    // A visitor without a login gets 401 on every order endpoint, whatever fields are sent.
    auto guest = visitor();
    for (const char* path : {"order!listForOrder.action", "order!getOrderNumber.action", "order!save.action",
                             "order!savePreOrder.action", "order!pay.action", "order!invalid.action",
                             "shipping!getShippingList.action", "order!routeQuery.action"}) {
        EXPECT_EQ(guest.shopPost(path, {{"id", saved["orderId"]}})["ResultStatus"], 401) << path;
    }
}

// A pre-sale order first takes first_payment from the balance, moving to tab 1, then the rest,
// moving to history.
TEST_F(OrderTest, PreOrderIsPaidInTwoSteps) {
    auto member = demoMember();
    auto productId = product("preOrder");
    // Seeded pre-orders already count, so preCount is compared against this baseline.
    auto seededPre = counts(member)["preCount"].get<int>();
    auto saved = member.shopPost(
        "order!savePreOrder.action",
        {{"receiver.id", defaultAddress(member)}, {"product.id", productId}, {"paymentConfig.id", "1"}});
    ASSERT_EQ(saved["ResultStatus"], 200);
    std::string orderId = saved["orderId"];
    auto payments =
        db().queryOne("SELECT first_payment, second_payment FROM product WHERE id = ?", {productId});
    auto unpaid = orderIn(member, 0, orderId);
    EXPECT_EQ(unpaid["orderKind"], "preOrder");
    // An unpaid pre-order shows the product's first_payment as PreAmount.
    EXPECT_DOUBLE_EQ(unpaid["PreAmount"].get<double>(), payments->real("first_payment"));

    auto before = balance(1);
    EXPECT_EQ(member.shopPost("order!pay.action", {{"id", orderId}})["paymentStatus"], "success");
    EXPECT_DOUBLE_EQ(balance(1), before - payments->real("first_payment"));
    EXPECT_EQ(counts(member)["preCount"], seededPre + 1);
    auto waiting = orderIn(member, 1, orderId);
    ASSERT_TRUE(waiting.is_object());
    // The remainder due is second_payment plus postage, e.g. 80 + 0 = 80; the second pay debits
    // exactly surplusAmount.
    EXPECT_DOUBLE_EQ(waiting["surplusAmount"].get<double>() - waiting["postprice"].get<double>(),
                     payments->real("second_payment"));

    EXPECT_EQ(member.shopPost("order!pay.action", {{"id", orderId}})["paymentStatus"], "success");
    EXPECT_DOUBLE_EQ(balance(1),
                     before - payments->real("first_payment") - waiting["surplusAmount"].get<double>());
    EXPECT_TRUE(orderIn(member, 2, orderId).is_object());
    EXPECT_EQ(counts(member)["preCount"], seededPre);

    // savePreOrder accepts only pre-sale products; a common product gives 404.
    EXPECT_EQ(
        member.shopPost("order!savePreOrder.action", {{"receiver.id", defaultAddress(member)},
                                                      {"product.id", product("common")}})["ResultStatus"],
        404)
        << "only pre-sale products";
}

// Payment config 2 hands the trade to a payment client; only a correctly signed notice with the
// right fee settles it, and a repeat changes nothing.
TEST_F(OrderTest, PaymentClientTradeIsSettledOnceBySignedNotice) {
    auto member = demoMember();
    auto line = cartLine(member, product("common"), 1);
    auto saved = member.shopPost(
        "order!save.action",
        {{"receiver.id", defaultAddress(member)}, {"cartItems", line}, {"paymentConfig.id", "2"}});
    std::string orderId = saved["orderId"];
    auto reply = member.shopPost("order!pay.action", {{"id", orderId}});
    // The pay reply carries client parameters: the notify URL built from the server's base URL and
    // the total formatted to two decimals, e.g. 123.5 as "123.50".
    ASSERT_EQ(reply["paymentType"], "mobile");
    EXPECT_EQ(reply["paymentStatus"], "ready");
    const auto& params = reply["paymentParams"];
    std::string tradeNo = params["out_trade_no"], fee = params["total_fee"];
    EXPECT_EQ(params["notify_url"], server().baseUrl() + "/qelmart/api/payment!notify.action");
    EXPECT_EQ(fee, fmt::format("{:.2f}", saved["totalprice"].get<double>()));

    auto service = visitor();
    std::map<std::string, std::string> notice = {
        {"out_trade_no", tradeNo}, {"total_fee", fee}, {"trade_status", "TRADE_SUCCESS"}, {"trade_no", "S1"}};
    // The forged notice carries a real signature over out_trade_no alone and is sent unsigned by
    // notify, so its signature fails over the full content and the server answers 403.
    auto forged = notice;
    forged["sign"] = serviceSignature("out_trade_no=" + tradeNo);
    EXPECT_EQ(notify(service, forged, false)["ResultStatus"], 403);
    // Correctly signed but with the wrong fee, the notice answers 400 and the order stays unpaid.
    auto cheap = notice;
    cheap["total_fee"] = "0.01";
    EXPECT_EQ(notify(service, cheap)["ResultStatus"], 400);
    EXPECT_TRUE(orderIn(member, 0, orderId).is_object()) << "still unpaid";

    auto before = balance(1);
    // A genuine notice moves the order to history; a repeat is acknowledged with 200 but leaves
    // the balance alone, and exactly one system message names the order's serial number.
    EXPECT_EQ(notify(service, notice)["ResultStatus"], 200);
    EXPECT_TRUE(orderIn(member, 2, orderId).is_object());
    EXPECT_EQ(notify(service, notice)["ResultStatus"], 200) << "a repeated notice is acknowledged";
    EXPECT_DOUBLE_EQ(balance(1), before) << "and changes nothing";
    EXPECT_EQ(db().queryOne("SELECT COUNT(*) AS n FROM system_messages WHERE content LIKE ?",
                            {"%" + orderIn(member, 2, orderId)["ordersn"].get<std::string>() + "%"})
                  ->integer("n"),
              1);

    // A top-up through the payment client, and one from the balance.
    auto topUp = member.shopPost("order!pay.action",
                                 {{"phone", "13800138000"}, {"price", "50"}, {"paymentConfig.id", "2"}});
    // The client top-up only prepares parameters for 50.00 and takes nothing; the balance top-up
    // of 30 debits 30 at once.
    EXPECT_EQ(topUp["paymentStatus"], "ready");
    EXPECT_EQ(topUp["paymentParams"]["total_fee"], "50.00");
    EXPECT_EQ(member.shopPost(
                  "order!pay.action",
                  {{"phone", "13800138000"}, {"price", "30"}, {"paymentConfig.id", "1"}})["paymentStatus"],
              "success");
    EXPECT_DOUBLE_EQ(balance(1), before - 30);
    // A short phone number, a negative price, a huge price and a missing price are each refused
    // with 400.
    for (const Fields& bad :
         {Fields{{"phone", "138"}, {"price", "30"}}, Fields{{"phone", "13800138000"}, {"price", "-5"}},
          Fields{{"phone", "13800138000"}, {"price", "1e9"}}, Fields{{"phone", "13800138000"}}}) {
        EXPECT_EQ(member.shopPost("order!pay.action", bad)["ResultStatus"], 400);
    }
}

// A contract package needs the buyer's details, both ID photos and a free number from the pool
// linked to the product's goods; the buyer's own unpaid order can hand the number on, others are
// refused.
TEST_F(OrderTest, ContractPackageNeedsNameCardPhotosAndAFreeNumber) {
    auto member = demoMember();
    auto productId = product("combo");
    // The first free number, by id, in the pool of the product's goods.
    auto number = db().queryOne(
        "SELECT n.id FROM phone_number n JOIN goods g ON g.pool_id = n.pool_id JOIN product p ON p.goods_id "
        "= g.id"
        " WHERE p.id = ? AND n.taken = 0 ORDER BY n.id LIMIT 1",
        {productId});
    ASSERT_TRUE(number);
    std::string numberId = std::to_string(number->integer("id"));
    // Field order matters: the third entry, comboInfo.name, is the one erased for the missing-name
    // case.
    Fields form = {{"product.id", productId},          {"receiver.id", defaultAddress(member)},
                   {"comboInfo.name", "张明"},         {"comboInfo.sex", "男"},
                   {"comboInfo.cardType", "身份证"},   {"comboInfo.cardPhone", "110101199003070011"},
                   {"comboInfo.phoneNo.id", numberId}, {"isSaveReceiver", "0"}};
    std::vector<Visitor::FilePart> photos = {{"cardImg", "image1.jpg", kPng, "image/png"},
                                             {"backImg", "image2.jpg", kPng, "image/png"}};
    const std::string combo = "/qelmart/api/order!saveCombo.action";

    auto noName = form;
    noName.erase(noName.begin() + 2);
    // Without a name the server answers 613.
    EXPECT_EQ(member.postMultipart(combo, noName, photos)["ResultStatus"], 613);
    // One photo, no photos, or a file with a path-like name and a non-image body are each refused
    // with 400.
    EXPECT_EQ(member.postMultipart(combo, form, {photos[0]})["ResultStatus"], 400) << "both photos";
    EXPECT_EQ(member.postMultipart(combo, form, {})["ResultStatus"], 400);
    EXPECT_EQ(
        member.postMultipart(
            combo, form, {{"cardImg", "../../evil.sh", "#!/bin/sh", "image/png"}, photos[1]})["ResultStatus"],
        400);

    auto saved = member.postMultipart(combo, form, photos);
    ASSERT_EQ(saved["ResultStatus"], 200);
    auto order = db().queryOne("SELECT card_front, card_back, kind FROM orders WHERE id = ?",
                               {saved["orderId"].get<std::string>()});
    EXPECT_EQ(order->text("kind"), "combo");
    // Stored photo paths start with "uploads/" and resolve under the server-data directory in the
    // test's temp directory.
    EXPECT_EQ(order->text("card_front").rfind("uploads/", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(tempDir() / "server-data" / order->text("card_back")));

    // The buyer's own unpaid order gives the number to their new one, the old
    // order cancelled with the stock back; another member, or the buyer once
    // the order is paid, is refused the number.
    const auto stockBefore = stock(productId);
    auto again = member.postMultipart(combo, form, photos);
    ASSERT_EQ(again["ResultStatus"], 200) << "the buyer's own unpaid order gives way";
    EXPECT_EQ(orderIn(member, 0, saved["orderId"]), Json()) << "no longer unpaid";
    EXPECT_TRUE(orderIn(member, 0, again["orderId"]).is_object());
    // The cancelled order gives back one unit and the new order takes one, so stock stays at
    // stockBefore.
    EXPECT_EQ(stock(productId), stockBefore);
    // Every order ever given this number, oldest first: the cancelled original, then the new
    // unpaid one.
    const auto holders =
        db().query("SELECT state FROM orders WHERE phone_number_id = ? ORDER BY id", {numberId});
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0].text("state"), "cancelled");
    EXPECT_EQ(holders[1].text("state"), "unpaid");

    auto second = secondMember();
    auto secondForm = form;
    // The second member's form keeps the same number but uses that member's own default address.
    for (auto& field : secondForm)
        if (field.first == "receiver.id") field.second = defaultAddress(second);
    EXPECT_EQ(second.postMultipart(combo, secondForm, photos)["ResultStatus"], 618)
        << "another member's order";
    EXPECT_TRUE(orderIn(member, 0, again["orderId"]).is_object()) << "kept";

    ASSERT_EQ(member.shopPost("order!pay.action", {{"id", again["orderId"]}})["paymentStatus"], "success");
    // Once the holding order is paid, even its buyer gets 618 for the number.
    EXPECT_EQ(member.postMultipart(combo, form, photos)["ResultStatus"], 618) << "the number is sold";
}

// Relies on exactly two seeded history orders to check paging, then sends malformed or
// out-of-range parameters to each order endpoint.
TEST_F(OrderTest, ListsPageAndRefuseHostileParameters) {
    auto member = demoMember();
    auto history = member.shopGet("order!listForOrder.action",
                                  {{"orderType", "2"}, {"pager.pageSize", "1"}, {"pager.pageNumber", "1"}});
    ASSERT_EQ(history["order"].size(), 1u);
    // With page size 1, pages 1 and 2 hold different orders and page 3 is empty.
    EXPECT_EQ(history["totalcount"], 2);
    auto page2 = member.shopGet("order!listForOrder.action",
                                {{"orderType", "2"}, {"pager.pageSize", "1"}, {"pager.pageNumber", "2"}});
    ASSERT_EQ(page2["order"].size(), 1u);
    EXPECT_NE(page2["order"][0]["orderid"], history["order"][0]["orderid"]);
    EXPECT_TRUE(
        member
            .shopGet("order!listForOrder.action",
                     {{"orderType", "2"}, {"pager.pageSize", "1"}, {"pager.pageNumber", "3"}})["order"]
            .empty());
    // Two payment methods are configured, each listed with an id and a name.
    auto methods = member.shopGet("payment_config!list.action")["list"];
    ASSERT_EQ(methods.size(), 2u);
    EXPECT_TRUE(methods[0].contains("id") && methods[0].contains("name"));

    struct Case {
        const char* path;
        Fields fields;
    };
    // Cases cover an unknown tab, SQL text in parameters, bad numbers, missing or unknown cart
    // lines, another member's address, an oversized product id, an unknown payment config, an
    // empty id and an unsigned notice.
    const Case cases[] = {
        {"order!listForOrder.action", {{"orderType", "3"}}},
        {"order!listForOrder.action", {{"orderType", "0 OR 1=1"}}},
        {"order!listForOrder.action", {{"pager.pageNumber", "-"}}},
        {"order!save.action", {{"receiver.id", "1"}}},
        {"order!save.action", {{"receiver.id", "1"}, {"cartItems", "1,x"}}},
        {"order!save.action", {{"receiver.id", "1"}, {"cartItems", "424242"}}},
        {"order!save.action", {{"receiver.id", "3"}, {"cartItems", "1"}}},
        {"order!save.action", {{"receiver.id", "../1"}, {"cartItems", "1"}}},
        {"order!savePreOrder.action", {{"receiver.id", "1"}, {"product.id", "99999999999999999999999"}}},
        {"order!savePreOrder.action",
         {{"receiver.id", "1"}, {"product.id", "1"}, {"paymentConfig.id", "77"}}},
        {"order!pay.action", {{"id", "'; DELETE FROM orders; --"}}},
        {"order!pay.action", {{"id", "1"}, {"paymentConfig.id", "x"}}},
        {"order!invalid.action", {}},
        {"order!routeQuery.action", {{"id", ""}}},
        {"payment!notify.action", {{"out_trade_no", "T1"}}},
    };
    // A reply without ResultStatus counts as 200 here, so it fails the check.
    for (const auto& c : cases)
        EXPECT_NE(member.shopPost(c.path, c.fields).value("ResultStatus", 200), 200) << c.path;
    // History still holds two orders, so none of the refused requests changed any order.
    EXPECT_EQ(member.shopGet("order!listForOrder.action", {{"orderType", "2"}})["totalcount"], 2);
}

}  // namespace order_test
}  // namespace server_test
