/*
 * Serves the shop's order screens: a member's orders listed by state, the badge counts, cancelling
 * an unpaid order, the payment methods, shipments of paid orders and the delivery route of each.
 * It also creates the order, item, payment-method and trade tables and seeds sample orders from
 * orders.json. It registers the OrderPlacement and OrderPayment routes before its own. Amounts due
 * and cancellation go through OrderLedger. Shipments are not stored: the carrier, waybill number
 * and route steps are derived from the order's id, number and paid_at.
 */
#include "server/modules/OrderModule.h"

#include <fmt/format.h>

#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/modules/OrderLedger.h"
#include "server/modules/OrderPayment.h"
#include "server/modules/OrderPlacement.h"

namespace server {

namespace {

// Reply code for cancelling an order that is no longer unpaid.
constexpr int kNotCancellable = 409;

// The carrier of a shipment ("sf" or "yt"), alternating over the orders.
const char* carrierOf(std::int64_t orderId) {
    // Odd ids get sf and even ids get yt: order 7 is sf and order 8 is yt. It is derived from the
    // id alone, so it is the same on every call.
    return orderId % 2 == 1 ? "sf" : "yt";
}

// A shipment's waybill number: the carrier's prefix before the order number.
// The shipments list names a shipment by it and the route query takes it.
constexpr std::string_view kWaybillPrefix = "TX";

// An order number 12345 gives TX12345; routeQuery strips the prefix to find the order again.
std::string waybillOf(const std::string& orderSn) {
    return std::string(kWaybillPrefix) + orderSn;
}

// The lists of the order screens: 0 unpaid, 1 pre-orders awaiting their
// second payment, 2 history (paid).
constexpr const char* kListCondition[] = {
    "o.state = 'unpaid'",
    "o.kind = 'preOrder' AND o.state = 'deposit'",
    "o.state = 'paid'",
};

// Looks the name up in SQLite's schema table, so the order queries work whether or not the
// catalogue's tables exist.
bool tableExists(Database& db, const char* name) {
    return db.queryOne("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {name}).has_value();
}

Json orderItems(Database& db, std::int64_t orderId) {
    // Comments and show-orders live in the catalogue's tables when it is present.
    bool withComments = tableExists(db, "goods_comment");
    bool withShowOrders = tableExists(db, "show_order");
    // When a table is missing, its EXISTS test is replaced by the constant 0, so the flag reads
    // false rather than the query failing on an unknown table.
    std::string sql = fmt::format(
        "SELECT i.goods_id, i.product_id, i.name, i.image_path, i.price, i.quantity, {} AS commented, {} AS "
        "shown"
        " FROM order_items i WHERE i.order_id = ? ORDER BY i.id",
        withComments ? "EXISTS (SELECT 1 FROM goods_comment c WHERE c.order_id = i.order_id AND c.goods_id = "
                       "i.goods_id)"
                     : "0",
        withShowOrders
            ? "EXISTS (SELECT 1 FROM show_order s WHERE s.order_id = i.order_id AND s.goods_id = i.goods_id)"
            : "0");
    Json items = Json::array();
    for (const auto& row : db.query(sql, {orderId})) {
        // Ids go out as strings. The line total is price times quantity: 12.5 × 3 = 37.5.
        items.push_back(
            {{"goodsid", std::to_string(row.integer("goods_id"))},
             {"productid", std::to_string(row.integer("product_id"))},
             {"goodsname", row.text("name")},
             {"goodsImage", row.text("image_path")},
             {"productcount", row.integer("quantity")},
             {"productprice", row.real("price")},
             {"producttotalprice", row.real("price") * static_cast<double>(row.integer("quantity"))},
             {"iscomment", row.integer("commented") != 0},
             {"isshoworder", row.integer("shown") != 0}});
    }
    return items;
}

// totalprice is goods plus postage before any coupon, while amountDue is what OrderLedger says is
// owed now. An unpaid normal order with goods 100, postage 10 and coupon 20 shows 110 and 90.
Json orderJson(Database& db, const DbRow& order) {
    return {{"orderid", std::to_string(order.integer("id"))},
            {"ordersn", order.text("order_sn")},
            {"orderKind", order.text("kind")},
            {"status", order.text("state")},
            {"time", order.text("created_at")},
            {"people", order.text("receiver_name")},
            {"address", order.text("receiver_address")},
            {"postprice", order.real("postage")},
            {"money", order.real("coupon_money")},
            {"PreAmount", order.real("pre_amount")},
            {"surplusAmount", order.real("surplus_amount")},
            {"totalprice", order.real("goods_amount") + order.real("postage")},
            {"amountDue", OrderLedger::amountDue(order)},
            {"orderitem", orderItems(db, order.integer("id"))}};
}

// Route events of a shipment, oldest first (the order being placed, then the
// steps after payment as far as time has gone): the route screen reads the
// last entry as the latest step.
Json routeOf(Database& db, std::int64_t orderId) {
    // The first row is the placing of the order, with step -1 so it sorts first. The other rows
    // pair each fixed step with the order and keep those whose paid_at plus that many hours is
    // already past. Five hours after payment, the route holds the placing plus the 0- and 3-hour
    // steps. When paid_at is NULL, the datetime is NULL and no step is kept.
    auto rows = db.query(
        "WITH steps(hours, remark) AS (VALUES (0, '订单已付款，仓库正在备货'), (3, '商品已出库，交给快递'),"
        " (20, '快件已到达本市分拨中心'), (40, '快件正在派送中，请保持电话畅通'), (48, "
        "'已签收，感谢您的惠顾'))"
        " SELECT o.created_at AS time, '您提交了订单，请等待付款' AS remark, -1 AS step FROM orders o"
        " WHERE o.id = ?"
        " UNION ALL"
        " SELECT datetime(o.paid_at, '+' || hours || ' hours'), remark, hours FROM steps, orders o"
        " WHERE o.id = ? AND datetime(o.paid_at, '+' || hours || ' hours') <= datetime('now', 'localtime')"
        " ORDER BY step",
        {orderId, orderId});
    Json route = Json::array();
    for (const auto& row : rows)
        route.push_back({{"time", row.text("time")}, {"remark", row.text("remark")}});
    return route;
}

// Checks and cancels in one transaction. The order must belong to the member, or it is reported as
// not found; it must still be unpaid, or the reply is kNotCancellable.
void cancelOrder(Database& db, std::int64_t memberId, std::int64_t orderId) {
    db.transaction([&] {
        auto order =
            db.queryOne("SELECT state FROM orders WHERE id = ? AND member_id = ?", {orderId, memberId});
        if (!order) throw ApiError(kNotFound, "订单不存在");
        if (order->text("state") != OrderLedger::kUnpaid)
            throw ApiError(kNotCancellable, "只能删除未付款订单");
        OrderLedger::cancel(db, orderId);
    });
}

}  // namespace

// trades.for_state keeps the order state a payment was made against, so a later payment notice can
// tell whether the order has moved on. A trade without an order_id is a phone top-up.
void OrderModule::createTables(Database& db) {
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS payment_configs (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  kind TEXT NOT NULL                      -- 'deposit' (balance) or 'mobile' (payment client)
);
CREATE TABLE IF NOT EXISTS orders (
  id INTEGER PRIMARY KEY,
  member_id INTEGER NOT NULL REFERENCES members(id),
  order_sn TEXT NOT NULL DEFAULT '',
  kind TEXT NOT NULL,                     -- 'normal', 'preOrder' or 'combo'
  state TEXT NOT NULL,                    -- 'unpaid', 'deposit', 'paid', 'cancelled'
  receiver_name TEXT NOT NULL,
  receiver_mobile TEXT NOT NULL,
  receiver_address TEXT NOT NULL,
  postage REAL NOT NULL DEFAULT 0,
  goods_amount REAL NOT NULL DEFAULT 0,
  coupon_id INTEGER,
  coupon_money REAL NOT NULL DEFAULT 0,
  pre_amount REAL NOT NULL DEFAULT 0,     -- pre-orders: the first payment
  surplus_amount REAL NOT NULL DEFAULT 0, -- pre-orders: the rest, postage included
  payment_config_id INTEGER,
  combo_info TEXT NOT NULL DEFAULT '',    -- contract packages: the buyer form (JSON)
  card_front TEXT NOT NULL DEFAULT '',    -- contract packages: ID-card photos under uploads/
  card_back TEXT NOT NULL DEFAULT '',
  phone_number_id INTEGER,
  created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
  deposit_paid_at TEXT,
  paid_at TEXT
);
CREATE INDEX IF NOT EXISTS orders_by_member ON orders(member_id, state);
CREATE TABLE IF NOT EXISTS order_items (
  id INTEGER PRIMARY KEY,
  order_id INTEGER NOT NULL REFERENCES orders(id),
  goods_id INTEGER NOT NULL,
  product_id INTEGER NOT NULL,
  name TEXT NOT NULL,
  image_path TEXT NOT NULL,
  price REAL NOT NULL,
  quantity INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS items_by_order ON order_items(order_id);
CREATE TABLE IF NOT EXISTS trades (
  out_trade_no TEXT PRIMARY KEY,
  member_id INTEGER NOT NULL REFERENCES members(id),
  order_id INTEGER,                       -- none for a phone top-up
  for_state TEXT,                         -- the order state this payment settles
  phone TEXT,
  amount REAL NOT NULL,
  method TEXT NOT NULL,                   -- 'deposit' or 'mobile'
  state TEXT NOT NULL,                    -- 'pending', 'paid', 'void'
  service_trade_no TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
  paid_at TEXT
);
)");
}

// Loads payment methods and sample orders from orders.json. Each order uses the member's default
// receiver, or their first by id. The full address joins the names of three levels of the area
// tree and the receiver's address. Postage is the top area's delivery_fee.
void OrderModule::seed(Database& db, const SeedContext& seed) {
    auto data = seed.loadJson("orders.json");
    for (const auto& config : data.at("paymentConfigs")) {
        db.insert("INSERT INTO payment_configs (id, name, kind) VALUES (?, ?, ?)",
                  {config.at("id").get<std::int64_t>(), config.at("name").get<std::string>(),
                   config.at("kind").get<std::string>()});
    }
    for (const auto& order : data.at("orders")) {
        auto kind = order.at("kind").get<std::string>();
        auto receiver = db.queryOne(
            "SELECT r.name, r.mobile, p.name || c.name || d.name || r.address AS full, p.delivery_fee"
            " FROM receivers r JOIN areas d ON d.id = r.area_id JOIN areas c ON c.id = d.parent_id"
            " JOIN areas p ON p.id = c.parent_id WHERE r.member_id = ? ORDER BY r.is_default DESC, r.id "
            "LIMIT 1",
            {order.at("memberId").get<std::int64_t>()});
        // Normal orders draw on goods whose sale_type is common; other kinds use their own name as
        // the sale type.
        std::string saleType = kind == "normal" ? "common" : kind;
        // The n-th products on sale of that kind (of one goods when named), so
        // the sample stays the same on every seeding.
        auto goodsId = order.value("goods", std::int64_t{0});
        // goods 0 means any goods of that sale type. lines and productOffset pick a fixed slice of
        // in-stock products by id, one unit each.
        auto products = db.query(
            "SELECT p.id, p.goods_id, p.name, p.price, p.first_payment, p.second_payment, g.image_path FROM "
            "product p"
            " JOIN goods g ON g.id = p.goods_id WHERE g.sale_type = ? AND (? = 0 OR g.id = ?) AND p.stock > 0"
            " ORDER BY p.id LIMIT ? OFFSET ?",
            {saleType, goodsId, goodsId, order.at("lines").get<int>(), order.at("productOffset").get<int>()});
        double goodsAmount = 0;
        for (const auto& product : products) goodsAmount += product.real("price");
        double postage = receiver->real("delivery_fee");
        const auto& first = products.front();
        auto daysAgo = fmt::format("-{} days", order.at("daysAgo").get<int>());
        auto state = order.at("state").get<std::string>();
        // Times are counted back the given number of days: daysAgo 3 becomes '-3 days'. A deposit
        // or paid state is stamped one hour after creation, and other states leave both payment
        // times NULL. A pre-order takes the first product's first payment as pre_amount and its
        // second payment plus postage as surplus_amount.
        auto orderId = db.insert(
            "INSERT INTO orders (member_id, kind, state, receiver_name, receiver_mobile, receiver_address, "
            "postage,"
            " goods_amount, pre_amount, surplus_amount, payment_config_id, created_at, deposit_paid_at, "
            "paid_at)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, datetime('now', 'localtime', ?),"
            " CASE WHEN ? = 'deposit' THEN datetime('now', 'localtime', ?, '+1 hours') END,"
            " CASE WHEN ? = 'paid' THEN datetime('now', 'localtime', ?, '+1 hours') END)",
            {order.at("memberId").get<std::int64_t>(), kind, state, receiver->text("name"),
             receiver->text("mobile"), receiver->text("full"), postage, goodsAmount,
             kind == "preOrder" ? first.real("first_payment") : 0.0,
             kind == "preOrder" ? first.real("second_payment") + postage : 0.0, daysAgo, state, daysAgo,
             state, daysAgo});
        // The order number needs the new id, so it is set after the insert: the creation date as
        // YYYYMMDD, then the id padded to six digits, so id 42 ends in 000042.
        db.run(
            "UPDATE orders SET order_sn = strftime('%Y%m%d', created_at) || printf('%06d', id) WHERE id = ?",
            {orderId});
        for (const auto& product : products) {
            db.insert(
                "INSERT INTO order_items (order_id, goods_id, product_id, name, image_path, price, quantity)"
                " VALUES (?, ?, ?, ?, ?, ?, 1)",
                {orderId, product.integer("goods_id"), product.integer("id"), product.text("name"),
                 product.text("image_path"), product.real("price")});
        }
    }
}

void OrderModule::registerRoutes(httplib::Server& http, ServerContext& context) {
    // Placement and payment routes go on the same server before the list routes.
    OrderPlacement::registerRoutes(http, context);
    OrderPayment::registerRoutes(http, context);
    Routes shop(http, context, kShopApi);

    shop.any("order!listForOrder.action", [](Call& call) {
        auto memberId = call.member();
        // orderType defaults to 0 (unpaid) and must be 0 to 2 before it indexes kListCondition.
        auto type = call.params().integer("orderType", 0);
        if (type < 0 || type > 2) throw ApiError(kBadRequest, "参数格式错误: orderType");
        auto paging = pagingOf(call.params(), "pager", 4);
        auto& db = call.context().db;
        std::string condition = kListCondition[type];
        // The count uses the same condition as the page, so totalcount is the size of the whole
        // list, not of this page.
        auto total = db.queryOne("SELECT COUNT(*) AS n FROM orders o WHERE o.member_id = ? AND " + condition,
                                 {memberId});
        auto rows = db.query("SELECT * FROM orders o WHERE o.member_id = ? AND " + condition +
                                 " ORDER BY o.created_at DESC, o.id DESC LIMIT ? OFFSET ?",
                             {memberId, paging.pageSize, paging.offset()});
        Json orders = Json::array();
        // orderJson runs its item queries once for each order on the page.
        for (const auto& row : rows) orders.push_back(orderJson(db, row));
        call.ok({{"order", orders}, {"totalcount", total->integer("n")}});
    });

    shop.any("order!getOrderNumber.action", [](Call& call) {
        // SUM over a comparison counts the matching rows. COALESCE turns the NULL that SUM gives
        // for a member without orders into 0.
        auto counts = call.context().db.queryOne(
            "SELECT COALESCE(SUM(state = 'unpaid'), 0) AS unpaid,"
            " COALESCE(SUM(kind = 'preOrder' AND state = 'deposit'), 0) AS pre FROM orders WHERE member_id = "
            "?",
            {call.member()});
        call.ok({{"unPaidCount", counts->integer("unpaid")}, {"preCount", counts->integer("pre")}});
    });

    // Cancelling is accepted only as POST.
    shop.post("order!invalid.action", [](Call& call) {
        auto memberId = call.member();
        cancelOrder(call.context().db, memberId, call.params().integer("id"));
        call.ok();
    });

    shop.any("payment_config!list.action", [](Call& call) {
        Json list = Json::array();
        for (const auto& row :
             call.context().db.query("SELECT id, name, kind FROM payment_configs ORDER BY id")) {
            list.push_back({{"id", std::to_string(row.integer("id"))},
                            {"name", row.text("name")},
                            {"type", row.text("kind")}});
        }
        call.ok({{"list", list}});
    });

    shop.any("shipping!getShippingList.action", [](Call& call) {
        // Only paid orders count as shipped, newest payment first. The name shown is that of the
        // order's first item by id.
        auto rows = call.context().db.query(
            "SELECT o.id, o.order_sn, o.paid_at,"
            " (SELECT name FROM order_items i WHERE i.order_id = o.id ORDER BY i.id LIMIT 1) AS name"
            " FROM orders o WHERE o.member_id = ? AND o.state = 'paid' ORDER BY o.paid_at DESC, o.id DESC",
            {call.member()});
        Json list = Json::array();
        for (const auto& row : rows) {
            // The list's screens show "orderId" as the waybill number and ask the route by it.
            list.push_back({{"orderId", waybillOf(row.text("order_sn"))},
                            {"ordersn", row.text("order_sn")},
                            {"date", row.text("paid_at")},
                            {"type", carrierOf(row.integer("id"))},
                            {"name", row.text("name")}});
        }
        call.ok({{"shippingList", list}});
    });

    shop.any("order!routeQuery.action", [](Call& call) {
        auto memberId = call.member();
        auto& db = call.context().db;
        // A waybill number from the shipments list, or an order's id.
        const std::string id = call.params().text("id");
        std::optional<DbRow> order;
        // An id starting with TX is read as a waybill and matched on the order number after the
        // prefix. Anything else is read as a numeric order id. Both lookups are scoped to the
        // calling member.
        if (id.rfind(kWaybillPrefix, 0) == 0) {
            order = db.queryOne("SELECT id, order_sn, state FROM orders WHERE order_sn = ? AND member_id = ?",
                                {id.substr(kWaybillPrefix.size()), memberId});
        } else {
            order = db.queryOne("SELECT id, order_sn, state FROM orders WHERE id = ? AND member_id = ?",
                                {call.params().integer("id"), memberId});
        }
        if (!order) throw ApiError(kNotFound, "订单不存在");
        const auto orderId = order->integer("id");
        // An order that is not yet paid has no shipment and gets a not-found reply.
        if (order->text("state") != OrderLedger::kPaid) throw ApiError(kNotFound, "该订单尚未发货");
        Json delivery = Json::array();
        for (const auto& item :
             db.query("SELECT name, image_path, price, quantity FROM order_items WHERE order_id = ?"
                      " ORDER BY id",
                      {orderId})) {
            delivery.push_back({{"img_url", item.text("image_path")},
                                {"price", item.real("price")},
                                {"productname", item.text("name")},
                                {"quantity", item.integer("quantity")}});
        }
        Json route = routeOf(db, orderId);
        Json info = {{"delivery_sn", waybillOf(order->text("order_sn"))},
                     {"shipping_type", carrierOf(orderId)},
                     {"deliveryinfo", delivery},
                     {"routeinfo", route}};
        // The same delivery and route arrays appear both inside info and at the top level of the
        // reply.
        call.ok({{"info", Json::array({info})}, {"deliveryinfo", delivery}, {"routeinfo", route}});
    });
}

}  // namespace server
