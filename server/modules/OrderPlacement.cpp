#include "server/modules/OrderPlacement.h"

#include <fmt/format.h>

#include <functional>
#include <optional>
#include <vector>

#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/core/Pictures.h"
#include "server/modules/AddressModule.h"
#include "server/modules/OrderLedger.h"

namespace server {

namespace {

constexpr int kOrderOutOfStock = 601;
constexpr int kComboNameMissing = 613;
constexpr int kNumberTaken = 618;

struct Line {
    std::int64_t goodsId = 0;
    std::int64_t productId = 0;
    std::string name;
    std::string image;
    double price = 0;
    std::int64_t quantity = 0;
    std::optional<std::int64_t> cartId;
};

// What every kind of order shares: who, where to, how paid, which coupon.
struct Draft {
    std::int64_t memberId = 0;
    std::string kind;
    std::vector<Line> lines;
    std::string receiverName, receiverMobile, receiverAddress;
    double postage = 0;
    std::optional<std::int64_t> paymentConfigId;
    std::optional<std::int64_t> couponId;
    double couponMoney = 0;
    double preAmount = 0;
    double surplusAmount = 0;
    std::string comboInfo;
    std::string cardFront, cardBack;
    std::optional<std::int64_t> phoneNumberId;
};

void readReceiver(Database& db, const Params& params, Draft& draft) {
    auto address = AddressModule::addressOf(db, draft.memberId, params.integer("receiver.id"));
    if (!address) throw ApiError(kNotFound, "收货地址不存在");
    draft.receiverName = address->text("name");
    draft.receiverMobile = address->text("mobile");
    draft.receiverAddress = address->text("addressinfo") + address->text("address");
    draft.postage = address->real("deliveryfee");
}

void readPaymentConfig(Database& db, const Params& params, Draft& draft) {
    if (!params.has("paymentConfig.id")) return;
    auto id = params.integer("paymentConfig.id");
    if (!db.queryOne("SELECT id FROM payment_configs WHERE id = ?", {id}))
        throw ApiError(kBadRequest, "支付方式不存在");
    draft.paymentConfigId = id;
}

// A coupon is taken by number and checked against the member's own coupons
// with its validation code; its value comes from our table, not the request.
void readCoupon(Database& db, const Params& params, Draft& draft) {
    if (!params.has("coupon.couponNum")) return;
    auto coupon = db.queryOne(
        "SELECT id, valid_code, money FROM coupons WHERE coupon_num = ? AND member_id = ? AND status = 2"
        " AND end_date >= date('now', 'localtime')",
        {params.text("coupon.couponNum"), draft.memberId});
    if (!coupon || coupon->text("valid_code") != params.text("coupon.validCode")) {
        throw ApiError(kBadRequest, "优惠券不可用");
    }
    draft.couponId = coupon->integer("id");
    draft.couponMoney = coupon->real("money");
}

// The product with its goods, when the goods is sold as `saleType`.
Line productLine(Database& db, std::int64_t productId, const std::string& saleType, std::int64_t quantity) {
    auto row = db.queryOne(
        "SELECT p.id, p.goods_id, p.name, p.price, p.stock, g.image_path FROM product p"
        " JOIN goods g ON g.id = p.goods_id WHERE p.id = ? AND g.sale_type = ?",
        {productId, saleType});
    if (!row) throw ApiError(kNotFound, "商品不存在");
    if (row->integer("stock") < quantity) throw ApiError(kOrderOutOfStock, "商品库存不足");
    return Line{row->integer("goods_id"), productId, row->text("name"), row->text("image_path"),
                row->real("price"),       quantity,  std::nullopt};
}

std::int64_t insertOrder(Database& db, const Draft& draft) {
    double goodsAmount = 0;
    for (const auto& line : draft.lines) goodsAmount += line.price * static_cast<double>(line.quantity);
    auto orderId = db.insert(
        "INSERT INTO orders (member_id, kind, state, receiver_name, receiver_mobile, receiver_address, "
        "postage,"
        " goods_amount, coupon_id, coupon_money, pre_amount, surplus_amount, payment_config_id, combo_info,"
        " card_front, card_back, phone_number_id) VALUES (?, ?, 'unpaid', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?)",
        {draft.memberId, draft.kind, draft.receiverName, draft.receiverMobile, draft.receiverAddress,
         draft.postage, goodsAmount, draft.couponId, draft.couponMoney, draft.preAmount, draft.surplusAmount,
         draft.paymentConfigId, draft.comboInfo, draft.cardFront, draft.cardBack, draft.phoneNumberId});
    db.run(
        "UPDATE orders SET order_sn = strftime('%Y%m%d', 'now', 'localtime') || printf('%06d', id) WHERE id "
        "= ?",
        {orderId});
    for (const auto& line : draft.lines) {
        db.insert(
            "INSERT INTO order_items (order_id, goods_id, product_id, name, image_path, price, quantity)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)",
            {orderId, line.goodsId, line.productId, line.name, line.image, line.price, line.quantity});
        if (db.run("UPDATE product SET stock = stock - ? WHERE id = ? AND stock >= ?",
                   {line.quantity, line.productId, line.quantity}) != 1) {
            throw ApiError(kOrderOutOfStock, "商品库存不足");
        }
        if (line.cartId) db.run("DELETE FROM cart_items WHERE id = ?", {*line.cartId});
    }
    if (draft.couponId)
        db.run("UPDATE coupons SET status = 3, order_id = ? WHERE id = ?", {orderId, *draft.couponId});
    if (draft.phoneNumberId) db.run("UPDATE phone_number SET taken = 1 WHERE id = ?", {*draft.phoneNumberId});
    return orderId;
}

Json savedReply(Database& db, std::int64_t orderId) {
    auto order = db.queryOne("SELECT * FROM orders WHERE id = ?", {orderId});
    return {{"orderId", std::to_string(orderId)},
            {"ordersn", order->text("order_sn")},
            {"totalprice", OrderLedger::amountDue(*order)}};
}

// Lines from the member's cart ids ("1,2,3"); unknown or foreign ids refuse the order.
std::vector<Line> cartLines(Database& db, std::int64_t memberId, const std::vector<std::int64_t>& cartIds) {
    if (cartIds.empty()) throw ApiError(kBadRequest, "缺少参数: cartItems");
    std::vector<Line> lines;
    for (auto cartId : cartIds) {
        auto item = db.queryOne("SELECT product_id, quantity FROM cart_items WHERE id = ? AND member_id = ?",
                                {cartId, memberId});
        if (!item) throw ApiError(kNotFound, "购物车中没有该商品");
        for (const auto& line : lines) {
            if (line.cartId == cartId) throw ApiError(kBadRequest, "参数格式错误: cartItems");
        }
        auto line = productLine(db, item->integer("product_id"), "common", item->integer("quantity"));
        line.cartId = cartId;
        lines.push_back(std::move(line));
    }
    return lines;
}

// The member placing an order of `kind`.
Draft draftFor(Call& call, const char* kind) {
    Draft draft;
    draft.memberId = call.member();
    draft.kind = kind;
    return draft;
}

// Reads what every kind shares (receiver, payment, coupon), lets `addLines`
// add the kind's own lines and amounts, and stores the order in one
// transaction; the reply names the saved order. `first` runs at the start of
// that transaction, before anything is read.
void saveOrder(Call& call, Draft& draft, const std::function<void(Database&)>& addLines,
               const std::function<void(Database&)>& first = {}) {
    const auto& params = call.params();
    auto& db = call.context().db;
    auto orderId = db.transaction([&] {
        if (first) first(db);
        readReceiver(db, params, draft);
        readPaymentConfig(db, params, draft);
        readCoupon(db, params, draft);
        addLines(db);
        return insertOrder(db, draft);
    });
    call.ok(savedReply(db, orderId));
}

// A member who saved a package order and could not pay it (the balance too
// small, say) orders the same number again to pay another way, or with the
// form changed: their own unpaid order holding the number gives way to the
// new one, so a number is never refused as taken by its own buyer. Another
// member's order, or a paid one, keeps it.
void replaceOwnUnpaidHolder(Database& db, std::int64_t memberId, std::int64_t numberId) {
    const auto holders =
        db.query("SELECT id FROM orders WHERE member_id = ? AND phone_number_id = ? AND state = ?",
                 {memberId, numberId, OrderLedger::kUnpaid});
    for (const auto& holder : holders) OrderLedger::cancel(db, holder.integer("id"));
}

Json comboInfoOf(const Params& params) {
    Json info = Json::object();
    for (const char* key : {"name", "sex", "cardType", "cardPhone", "phone", "birthday", "cardAddress",
                            "cardDate", "email", "contactName"}) {
        info[key] = params.text(std::string("comboInfo.") + key);
    }
    return info;
}

}  // namespace

void OrderPlacement::registerRoutes(httplib::Server& http, ServerContext& context) {
    Routes shop(http, context, kShopApi);

    shop.post("order!save.action", [](Call& call) {
        auto draft = draftFor(call, "normal");
        auto cartIds = call.params().integerList("cartItems");
        saveOrder(call, draft, [&](Database& db) { draft.lines = cartLines(db, draft.memberId, cartIds); });
    });

    // One unit of a pre-sale product: the first payment now, the rest (with postage) later.
    shop.post("order!savePreOrder.action", [](Call& call) {
        auto draft = draftFor(call, "preOrder");
        auto productId = call.params().integer("product.id");
        saveOrder(call, draft, [&](Database& db) {
            draft.lines.push_back(productLine(db, productId, "preOrder", 1));
            auto payments =
                db.queryOne("SELECT first_payment, second_payment FROM product WHERE id = ?", {productId});
            draft.preAmount = payments->real("first_payment");
            draft.surplusAmount = payments->real("second_payment") + draft.postage;
        });
    });

    shop.post("order!saveCombo.action", [](Call& call) {
        auto draft = draftFor(call, "combo");
        const auto& params = call.params();
        auto productId = params.integer("product.id");
        if (!params.has("comboInfo.name")) throw ApiError(kComboNameMissing, "姓名不能为空");
        const auto* front = params.file("cardImg");
        const auto* back = params.file("backImg");
        if (!front || !back) throw ApiError(kBadRequest, "请上传身份证正反面照片");
        saveOrder(
            call, draft,
            [&](Database& db) {
                draft.lines.push_back(productLine(db, productId, "combo", 1));
                if (params.has("comboInfo.phoneNo.id")) {
                    auto number = db.queryOne(
                        "SELECT n.id, n.taken FROM phone_number n JOIN goods g ON g.pool_id = n.pool_id"
                        " WHERE n.id = ? AND g.id = ?",
                        {params.integer("comboInfo.phoneNo.id"), draft.lines.front().goodsId});
                    if (!number) throw ApiError(kNotFound, "号码不存在");
                    if (number->integer("taken")) throw ApiError(kNumberTaken, "号码已被选择了！");
                    draft.phoneNumberId = number->integer("id");
                }
                draft.comboInfo = comboInfoOf(params).dump();
                draft.cardFront = call.context().pictures.saveUpload(front->content);
                draft.cardBack = call.context().pictures.saveUpload(back->content);
            },
            [&](Database& db) {
                // Before the coupon is read: the replaced order gives back the coupon it held too.
                if (params.has("comboInfo.phoneNo.id"))
                    replaceOwnUnpaidHolder(db, draft.memberId, params.integer("comboInfo.phoneNo.id"));
            });
    });
}

}  // namespace server
