// The order screens' models without views: card amounts and heights, list
// paging and late answers, counts and badges, shipment and route rows, and
// the tablet coupon rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "orders/CouponListScreens.h"
#include "orders/LogistRows.h"
#include "orders/OrderCardFigures.h"
#include "orders/OrderListModel.h"
#include "services/TamvoShopCartItem.h"

namespace orders_model_test {

namespace {

using base::json::Json;
using F = OrderCardFigures;

// A goods line; its pieces are its total over its price.
struct Line {
    double price;
    double total;
};

// Builds an order whose lines go into a JSON array, each with a goodsid counted up from 100 and a
// name from its position. The coupon goes in through setMoney, and kind, pre-order amount and
// surplus are set as given; the defaults make a "common" order with neither.
std::shared_ptr<TamvoShopCartItem> makeOrder(const std::vector<Line>& lines, double coupon, double postage,
                                             const std::string& kind = "common", double preAmount = 0,
                                             double surplus = 0) {
    auto order = std::make_shared<TamvoShopCartItem>();
    auto array = Json::array();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // productcount is total over price, rounded to the nearest whole: {10, 30} gives 30 / 10 +
        // 0.5 = 3.5, so 3. A zero price counts as one piece.
        array.push_back(
            {{"goodsid", std::to_string(100 + i)},
             {"goodsname", "goods " + std::to_string(i)},
             {"productcount", lines[i].price > 0 ? int(lines[i].total / lines[i].price + 0.5) : 1},
             {"productprice", lines[i].price},
             {"producttotalprice", lines[i].total}});
    }
    // The array sits behind a shared pointer, so a test can edit an order's lines through
    // orderArray() after the order is built, as the removal test does.
    order->setOrderArray(std::make_shared<Json>(array));
    order->setMoney(coupon);
    order->setPostPrice(postage);
    order->setOrderKind(kind);
    order->setPreAmount(preAmount);
    order->setSurplusAmount(surplus);
    return order;
}

// Each case pairs an order and a list kind with the strings the card shows. For example, 100 + 50
// of goods less a 20 coupon plus 10 postage gives ¥140.00. A 20 coupon on 15 of goods takes the
// goods only to zero, leaving the 10 postage. A pre-order shows its 500 first payment while
// unpaid. On list 1 it shows 1500 - 12 = 1488 per line, with 12 postage and 1500 in all. On list 2
// it shows its line prices plus postage, 2012.
TEST(OrderCardFiguresTest, AmountsFollowTheOrderAndTheListKind) {
    struct Case {
        const char* name;
        std::shared_ptr<TamvoShopCartItem> order;
        // The list the card sits on, numbered like orderType: 0 unpaid, 1 pre-orders, 2 history.
        int listKind;
        std::vector<std::string> unitPrices;
        std::string postage, total, count, coupon;
        // False whenever the coupon is zero, even though the coupon string still reads "-0".
        bool hasCoupon;
    };
    const std::vector<Case> cases = {
        {"an ordinary order less its coupon plus postage",
         makeOrder({{100, 100}, {50, 50}}, 20, 10),
         0,
         {"¥100.00", "¥50.00"},
         "¥10.00",
         "¥140.00",
         "x2",
         "-20",
         true},
        {"a coupon larger than the goods leaves the postage",
         makeOrder({{15, 15}}, 20, 10),
         2,
         {"¥15.00"},
         "¥10.00",
         "¥10.00",
         "x1",
         "-20",
         true},
        {"no coupon, nothing bought, no postage",
         makeOrder({{0, 0}}, 0, 0),
         0,
         {"¥0.00"},
         "¥0.00",
         "¥0.00",
         "x1",
         "-0",
         false},
        {"an unpaid pre-order: its first payment, no postage",
         makeOrder({{2000, 2000}}, 0, 12, "preOrder", 500),
         0,
         {"¥500.00"},
         "¥0.00",
         "¥500.00",
         "x1",
         "-0",
         false},
        {"a pre-order on its own list: the rest less postage, then postage",
         makeOrder({{2000, 2000}}, 0, 12, "preOrder", 500, 1500),
         1,
         {"¥1488.00"},
         "¥12.00",
         "¥1500.00",
         "x1",
         "-0",
         false},
        {"a paid pre-order counts its lines",
         makeOrder({{2000, 2000}}, 0, 12, "preOrder", 500, 1500),
         2,
         {"¥2000.00"},
         "¥12.00",
         "¥2012.00",
         "x1",
         "-0",
         false},
        // Counted once for the order, not once per line.
        {"a two-line pre-order counts its amount once",
         makeOrder({{2000, 2000}, {30, 30}}, 0, 12, "preOrder", 500),
         0,
         {"¥500.00", "¥500.00"},
         "¥0.00",
         "¥500.00",
         "x2",
         "-0",
         false},
        {"a two-line pre-order on its list counts the rest once",
         makeOrder({{2000, 2000}, {30, 30}}, 0, 12, "preOrder", 500, 1500),
         1,
         {"¥1488.00", "¥1488.00"},
         "¥12.00",
         "¥1500.00",
         "x2",
         "-0",
         false},
        // Three pieces on one line and two on another are five phones, not two lines.
        {"the count is of the pieces of every line, the coupon rounded",
         makeOrder({{10, 30}, {10, 20}, {5, 5}}, 12.6, 0),
         2,
         {"¥10.00", "¥10.00", "¥5.00"},
         "¥0.00",
         "¥42.40",
         "x6",
         "-13",
         true},
    };
    // SCOPED_TRACE puts the case's name on every failure inside the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto figures = F::of(*c.order, c.listKind);
        EXPECT_EQ(figures.unitPrices, c.unitPrices);
        EXPECT_EQ(figures.postage, c.postage);
        EXPECT_EQ(figures.total, c.total);
        EXPECT_EQ(figures.pieceCount, c.count);
        // The last case has goods of 30 + 20 + 5 = 55, less 12.6, which is ¥42.40 with two
        // decimals. The shown coupon is rounded to "-13", and the count sums the pieces: 3 + 2 + 1
        // = 6.
        EXPECT_EQ(figures.coupon, c.coupon);
        EXPECT_EQ(figures.hasCoupon, c.hasCoupon);
    }
}

// On the phone a one-line card is 202 high. A coupon adds 20 (222), hold-on adds 80 (282), and
// both together give 302. The tablet card with two lines and a coupon is 291.
TEST(OrderCardFiguresTest, HeightsOfPhoneAndTabletCards) {
    auto one = makeOrder({{1, 1}}, 0, 0);
    EXPECT_EQ(F::phoneHeight(*one), 202);
    one->setIsHoldOn(true);
    EXPECT_EQ(F::phoneHeight(*one), 282);
    auto coupon = makeOrder({{1, 1}}, 10, 0);
    EXPECT_EQ(F::phoneHeight(*coupon), 222);
    coupon->setIsHoldOn(true);
    EXPECT_EQ(F::phoneHeight(*coupon), 302);
    EXPECT_EQ(F::tabletHeight(*makeOrder({{1, 1}, {2, 2}}, 10, 0)), 291);
    // An order without lines (a malformed reply) is a header and a footer.
    auto none = std::make_shared<TamvoShopCartItem>();
    EXPECT_EQ(F::phoneHeight(*none), 119);
    EXPECT_TRUE(F::of(*none, 0).unitPrices.empty());
}

// Builds `count` one-line orders with ids counted up from firstId, each carrying the same
// totalcount. The count tests read the total from these orders.
OrderListModel::Orders page(int count, int totalcount, int firstId = 1) {
    OrderListModel::Orders orders;
    for (int i = 0; i < count; ++i) {
        auto order = makeOrder({{1, 1}}, 0, 0);
        order->setOrderId(std::to_string(firstId + i));
        order->setTotalcount(totalcount);
        orders.push_back(order);
    }
    return orders;
}

// Pages of four: 4 + 4 + 1 = 9 orders arrive over three requests. The one-order page is short and
// ends paging.
TEST(OrderListModelTest, PagesOfFourAppendUntilAShortOneAndEachReloadReopensPaging) {
    OrderListModel model(OrderListModel::kUnpaid);
    // nextRequest gives nothing while a page is still unanswered, so only one page is ever asked
    // at a time.
    auto first = model.nextRequest();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->page, 1);
    // The request's parameters carry the list kind as orderType, a page size of 4 and the page
    // number.
    const auto params = model.params(*first);
    EXPECT_EQ(params.value("orderType"), "0");
    EXPECT_EQ(params.value("pager.pageSize"), "4");
    EXPECT_EQ(params.value("pager.pageNumber"), "1");
    EXPECT_FALSE(model.nextRequest()) << "one page at a time";

    ASSERT_TRUE(model.accept(*first, page(4, 9)));
    auto second = model.nextRequest();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->page, 2);
    ASSERT_TRUE(model.accept(*second, page(4, 9, 5)));
    auto third = model.nextRequest();
    ASSERT_TRUE(third);
    ASSERT_TRUE(model.accept(*third, page(1, 9, 9)));
    EXPECT_EQ(model.orders().size(), 9u);
    EXPECT_FALSE(model.hasNextPage());
    EXPECT_FALSE(model.nextRequest()) << "a short page is the last";

    // A reload from page 1 (a payment, a deletion, "alipaysuccess") reopens paging.
    auto reload = model.reload();
    ASSERT_TRUE(model.accept(reload, page(4, 8)));
    EXPECT_EQ(model.orders().size(), 4u);
    EXPECT_TRUE(model.hasNextPage());
    auto next = model.nextRequest();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->page, 2);

    // Exactly four in all: the next page is empty and closes paging.
    ASSERT_TRUE(model.accept(*next, {}));
    EXPECT_FALSE(model.hasNextPage());
    EXPECT_EQ(model.orders().size(), 4u);
}

// accept and fail return false for a request that a later reload or tab switch has overtaken, and
// then change nothing. Only the newest request's answer counts.
TEST(OrderListModelTest, LateAnswersChangeNothingAndAFailureEmptiesTheList) {
    OrderListModel model(OrderListModel::kUnpaid);
    auto first = *model.nextRequest();
    ASSERT_TRUE(model.accept(first, page(4, 5)));
    auto pull = *model.nextRequest();
    // A reload overtakes the pull: the pull's answer is dropped, whenever it comes.
    auto reload = model.reload();
    EXPECT_FALSE(model.accept(pull, page(1, 5, 5)));
    EXPECT_FALSE(model.fail(pull));
    EXPECT_EQ(model.orders().size(), 4u);
    // A tab switch overtakes the reload.
    auto tab = model.selectKind(OrderListModel::kHistory);
    EXPECT_FALSE(model.accept(reload, page(4, 5)));
    ASSERT_TRUE(model.accept(tab, page(2, 2, 20)));
    EXPECT_EQ(model.orderViewType(), OrderListModel::kHistory);
    EXPECT_EQ(model.params(tab).value("orderType"), "2");
    ASSERT_EQ(model.orders().size(), 2u);
    EXPECT_EQ(model.orders().front()->orderId(), "20");

    // A failed page empties the list; the next request asks page 1.
    auto again = model.reload();
    // A failure of the current request returns true and clears every order. Paging starts over at
    // page 1.
    EXPECT_TRUE(model.fail(again));
    EXPECT_TRUE(model.orders().empty());
    auto retry = model.nextRequest();
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->page, 1);
}

// Counts posted once a page is in, for each kind and idiom. Kind 0 posts the orders' totalcount of
// 7 on both idioms. Kind 1 posts 7 on the tablet but 0 on the phone. Kind 2 posts nothing. With no
// orders, 0 is posted although page() was given 7.
TEST(OrderListModelTest, CountsPostedAfterAPageAndBadges) {
    struct Case {
        int kind;
        bool tablet;
        int orders;
        // nullopt means no count is posted for that case.
        std::optional<int> count;
    };
    for (const auto& c : std::vector<Case>{{0, false, 3, 7},
                                           {0, false, 0, 0},
                                           {1, false, 2, 0},
                                           {1, true, 2, 7},
                                           {0, true, 0, 0},
                                           {2, false, 2, std::nullopt},
                                           {2, true, 2, std::nullopt}}) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << (c.tablet ? " tablet" : " phone"));
        OrderListModel model(c.kind);
        ASSERT_TRUE(model.accept(*model.nextRequest(), page(c.orders, 7)));
        EXPECT_EQ(model.countAfterPage(c.tablet), c.count);
    }
    // badgeText shows nothing for zero or below, the number itself from 1 to 99, and "..." from
    // 100 up.
    EXPECT_EQ(OrderListModel::badgeText(0), "");
    EXPECT_EQ(OrderListModel::badgeText(-1), "");
    EXPECT_EQ(OrderListModel::badgeText(1), "1");
    EXPECT_EQ(OrderListModel::badgeText(99), "99");
    EXPECT_EQ(OrderListModel::badgeText(100), "...");
    EXPECT_EQ(OrderListModel::badgeText(120), "...");
}

// Order "2" starts with its first line already commented and gains a second line with goodsid 200.
TEST(OrderListModelTest, MarksRemovalsAndTheLinesASheetOffers) {
    OrderListModel model(OrderListModel::kHistory);
    auto orders = page(2, 2);
    (*orders[1]->orderArray())[0]["iscomment"] = true;
    orders[1]->orderArray()->push_back({{"goodsid", "200"}, {"goodsname", "second"}});
    ASSERT_TRUE(model.accept(*model.nextRequest(), orders));

    const auto& lines = *model.order("2")->orderArray();
    // With the comment key only the second line is offered. The show-order key still offers both
    // lines, because the comment flag does not touch it.
    auto offered = OrderListModel::offeredLines(lines, OrderListModel::kCommentKey);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(base::json::stringValue(offered[0], "goodsname"), "second");
    EXPECT_EQ(OrderListModel::offeredLines(lines, OrderListModel::kShowOrderKey).size(), 2u);

    // markLine finds the line by order id and goodsid. An unknown goodsid or order id returns
    // false and marks nothing.
    EXPECT_TRUE(model.markLine("2", "200", OrderListModel::kCommentKey));
    EXPECT_TRUE(OrderListModel::offeredLines(lines, OrderListModel::kCommentKey).empty());
    EXPECT_EQ(OrderListModel::offeredLines(lines, OrderListModel::kShowOrderKey).size(), 2u);
    EXPECT_FALSE(model.markLine("2", "999", OrderListModel::kShowOrderKey));
    EXPECT_FALSE(model.markLine("9", "200", OrderListModel::kShowOrderKey));
    // Lines that are not a JSON array offer nothing rather than failing.
    EXPECT_TRUE(OrderListModel::offeredLines(Json("not lines"), OrderListModel::kCommentKey).empty());

    EXPECT_TRUE(model.setHoldOn("1", true));
    EXPECT_TRUE(model.order("1")->isHoldOn());
    EXPECT_FALSE(model.setHoldOn("9", true));
    // remove returns true only the first time: the second call finds no order "1".
    EXPECT_TRUE(model.remove("1"));
    EXPECT_FALSE(model.remove("1"));
    EXPECT_EQ(model.orders().size(), 1u);
}

// The carrier name depends only on an exact "sf" code. "yt", and even "SF", get the other name.
// The row's order text is a prefix plus the order id, and the info is the goods name plus a fixed
// suffix.
TEST(LogistRowsTest, ShipmentRowsNameTheCarrierByItsExactCode) {
    const auto reply = Json::parse(R"({"shippingList": [
        {"orderId": "11", "type": "sf", "name": "手机", "date": "2026-12-01"},
        {"orderId": "12", "type": "yt", "name": "耳机", "date": "2026-12-02"},
        {"orderId": 13, "type": "SF"}, "not a shipment"]})");
    const auto rows = logist_rows::shipmentRows(reply);
    // All four entries make rows. The numeric orderId 13 becomes the string "13", and the entry
    // that is not an object yields a row with an empty id.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].carrier, "顺风快递");
    EXPECT_EQ(rows[0].order, "运单号:11");
    EXPECT_EQ(rows[0].info, "手机已经安排快递.....");
    EXPECT_EQ(rows[0].date, "2026-12-01");
    EXPECT_EQ(rows[1].carrier, "圆通快递");
    EXPECT_EQ(rows[2].carrier, "圆通快递");
    EXPECT_EQ(rows[2].orderId, "13");
    EXPECT_EQ(rows[3].order, "运单号:");
    // A shippingList that is not an array yields no rows.
    EXPECT_TRUE(logist_rows::shipmentRows(Json::parse(R"({"shippingList": "none"})")).empty());
}

// The first routeinfo step, the order being placed, is dropped and the rest are reversed. That
// turns A, B, C into C, B, A, with C marked latest and placed at the top.
TEST(LogistRowsTest, RouteRowsLatestFirstWithoutTheOrderPlacedStep) {
    using Place = logist_rows::RouteRow::Place;
    const auto shipment = Json::parse(R"({"routeinfo": [
        {"remark": "placed", "time": "t0"}, {"remark": "A", "time": "t1"},
        {"remark": "B", "time": "t2"}, {"remark": "C", "time": "t3"}],
        "deliveryinfo": [{}, {}]})");
    const auto rows = logist_rows::routeRows(shipment, logist_rows::kPhoneRoute);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].remark, "C");
    EXPECT_EQ(rows[0].time, "t3");
    EXPECT_TRUE(rows[0].latest);
    EXPECT_EQ(rows[0].place, Place::top);
    // The top and middle rows are 63 high. The bottom row is 81 on the phone and 100 on the
    // tablet.
    EXPECT_EQ(rows[0].height, 63);
    EXPECT_EQ(rows[1].remark, "B");
    EXPECT_FALSE(rows[1].latest);
    EXPECT_EQ(rows[1].place, Place::middle);
    EXPECT_EQ(rows[2].remark, "A");
    EXPECT_EQ(rows[2].place, Place::bottom);
    EXPECT_EQ(rows[2].height, 81);
    EXPECT_EQ(logist_rows::routeRows(shipment, logist_rows::kTabletRoute)[2].height, 100);

    // One step after the order placed: the top row, the last row's height.
    const auto single = logist_rows::routeRows(
        Json::parse(R"({"routeinfo": [{"remark": "placed"}, {"remark": "A"}]})"), logist_rows::kPhoneRoute);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].place, Place::top);
    EXPECT_TRUE(single[0].latest);
    // A single remaining step is both top and latest, but it takes the last row's height of 81.
    EXPECT_EQ(single[0].height, 81);
    EXPECT_TRUE(logist_rows::routeRows(Json::parse(R"({"routeinfo": [{"remark": "placed"}]})"),
                                       logist_rows::kPhoneRoute)
                    .empty());

    // The header grows per deliveryinfo entry: 116 + 84 per entry on the phone and 125 + 97 on the
    // tablet. With no deliveryinfo it is just the base.
    EXPECT_EQ(logist_rows::headerHeight(shipment, logist_rows::kPhoneHeader), 116 + 84 * 2);
    EXPECT_EQ(logist_rows::headerHeight(shipment, logist_rows::kTabletHeader), 125 + 97 * 2);
    EXPECT_EQ(logist_rows::headerHeight(Json::object(), logist_rows::kPhoneHeader), 116);

    // shipmentOf returns the first object of "info". An empty array or a non-array gives an empty
    // result.
    EXPECT_TRUE(logist_rows::shipmentOf(Json::parse(R"({"info": []})")).empty());
    EXPECT_TRUE(logist_rows::shipmentOf(Json::parse(R"({"info": "x"})")).empty());
    EXPECT_EQ(
        base::json::stringValue(logist_rows::shipmentOf(Json::parse(R"({"info": [{"delivery_sn": "TX1"}]})")),
                                "delivery_sn"),
        "TX1");
}

// Rows hold two coupons each, so the count is n / 2 rounded up: 3 gives 2 and 5 gives 3. Row r
// takes coupons 2r and 2r + 1. The right half is empty once 2r + 1 reaches n, as for row 1 of 3.
TEST(CouponRowsTest, TwoCouponsARowTheLastAloneWhenOdd) {
    EXPECT_EQ(coupon_rows::rowCount(0), 0);
    EXPECT_EQ(coupon_rows::rowCount(3), 2);
    EXPECT_EQ(coupon_rows::rowCount(5), 3);
    const auto full = coupon_rows::halves(0, 3);
    EXPECT_EQ(full.left, 0u);
    EXPECT_EQ(full.right, 1u);
    const auto alone = coupon_rows::halves(1, 3);
    EXPECT_EQ(alone.left, 2u);
    EXPECT_FALSE(alone.right);
}

}  // namespace

}  // namespace orders_model_test
