/*
 * Serves the member's cart over one cart_items row per member and product. The list route prices
 * each line from the product, goods and category tables. Add, edit and delete check the quantity
 * range, the stock and ownership before writing. The merge route folds a device cart in after
 * login. Add and merge share addToCart: add refuses a total over the stock, while merge caps it
 * and skips products that are not found.
 */
#include "server/modules/CartModule.h"

#include <algorithm>

#include "server/core/Api.h"
#include "server/core/Database.h"

namespace server {

namespace {

// The status thrown when a quantity is more than the stock; only add and edit raise it, since
// merge caps instead.
constexpr int kOutOfStock = 601;
// The longest device cart merge accepts; a longer array is rejected before anything is written.
constexpr std::size_t kMaxMergeLines = 200;

// Only 1 to kMaxQuantity (999) passes, so zero, negative and oversized quantities are a 400.
std::int64_t requiredQuantity(const Params& params) {
    auto quantity = params.integer("quantity");
    if (quantity < 1 || quantity > CartModule::kMaxQuantity) throw ApiError(kBadRequest, "数量无效");
    return quantity;
}

// Stock of a product that can go into a cart (only ordinary goods do:
// pre-orders and contract packages go straight to checkout), or 404.
std::int64_t stockOfCartProduct(Database& db, std::int64_t productId) {
    auto product = db.queryOne(
        "SELECT p.stock FROM product p JOIN goods g ON g.id = p.goods_id WHERE p.id = ? AND g.sale_type = "
        "'common'",
        {productId});
    if (!product) throw ApiError(kNotFound, "商品不存在");
    return product->integer("stock");
}

// Adds to the member's line of a product, creating it; quantities are capped at the stock.
void addToCart(Database& db, std::int64_t memberId, std::int64_t productId, std::int64_t quantity,
               bool refuseOverStock) {
    auto stock = stockOfCartProduct(db, productId);
    auto line = db.queryOne("SELECT quantity FROM cart_items WHERE member_id = ? AND product_id = ?",
                            {memberId, productId});
    // The new quantity is added onto the existing one and capped at 999 before the stock check.
    // With 998 in the cart and 5 more asked for, wanted is 999. With 5 in the cart, 3 asked for
    // and a stock of 6, wanted is 8: add throws, merge writes 6.
    auto wanted =
        std::min<std::int64_t>((line ? line->integer("quantity") : 0) + quantity, CartModule::kMaxQuantity);
    if (wanted > stock) {
        if (refuseOverStock) throw ApiError(kOutOfStock, "商品库存不足");
        wanted = stock;
    }
    // Reached only when the stock is zero or below and merge capped to it; the existing line, if
    // any, is left unchanged.
    if (wanted <= 0) return;
    // The upsert relies on UNIQUE (member_id, product_id). On conflict it sets rather than adds,
    // because wanted already includes the old quantity.
    db.run(
        "INSERT INTO cart_items (member_id, product_id, quantity) VALUES (?, ?, ?)"
        " ON CONFLICT (member_id, product_id) DO UPDATE SET quantity = excluded.quantity",
        {memberId, productId, wanted});
}

// The member's line "id", or 404.
std::int64_t ownLineId(Call& call, std::int64_t memberId) {
    auto id = call.params().integer("id");
    // A line of another member answers the same 404 as a line that does not exist.
    if (!call.context().db.queryOne("SELECT id FROM cart_items WHERE id = ? AND member_id = ?",
                                    {id, memberId})) {
        throw ApiError(kNotFound, "购物车中没有该商品");
    }
    return id;
}

}  // namespace

void CartModule::createTables(Database& db) {
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS cart_items (
  id INTEGER PRIMARY KEY,
  member_id INTEGER NOT NULL REFERENCES members(id),
  product_id INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  added_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
  UNIQUE (member_id, product_id)
);
)");
}

void CartModule::registerRoutes(httplib::Server& http, ServerContext& context) {
    Routes shop(http, context, kShopApi);

    shop.any("cart_item!list.action", [](Call& call) {
        // The sign column is the goods' sale type, except that lines whose category name matches
        // the LIKE pattern are marked 'accessories'.
        auto rows = call.context().db.query(
            "SELECT ci.id, ci.product_id, ci.quantity, p.name, p.price, g.image_path,"
            " CASE WHEN c.name LIKE '%配件%' THEN 'accessories' ELSE g.sale_type END AS sign"
            " FROM cart_items ci JOIN product p ON p.id = ci.product_id JOIN goods g ON g.id = p.goods_id"
            " JOIN category c ON c.id = g.category_id WHERE ci.member_id = ? ORDER BY ci.id",
            {call.member()});
        Json lines = Json::array();
        for (const auto& row : rows) {
            // Ids go out as strings and quantity as a number; totalprice is the unrounded unit
            // price times the quantity, e.g. 20.5 × 2 = 41.
            lines.push_back({{"cartid", std::to_string(row.integer("id"))},
                             {"productid", std::to_string(row.integer("product_id"))},
                             {"productname", row.text("name")},
                             {"goodsImage", row.text("image_path")},
                             {"price", row.real("price")},
                             {"quantity", row.integer("quantity")},
                             {"totalprice", row.real("price") * static_cast<double>(row.integer("quantity"))},
                             {"sign", row.text("sign")}});
        }
        call.ok({{"cartitem", lines}});
    });

    shop.any("cart_item!add.action", [](Call& call) {
        auto memberId = call.member();
        auto productId = call.params().integer("id");
        auto quantity = requiredQuantity(call.params());
        auto& db = call.context().db;
        // The true flag makes a total over the stock an error instead of a cap.
        db.transaction([&] { addToCart(db, memberId, productId, quantity, true); });
        call.ok();
    });

    shop.any("cart_item!edit.action", [](Call& call) {
        auto memberId = call.member();
        auto id = ownLineId(call, memberId);
        auto quantity = requiredQuantity(call.params());
        auto& db = call.context().db;
        db.transaction([&] {
            // Edit sets the quantity outright rather than adding, so the new value alone is
            // compared to the stock.
            auto line = db.queryOne("SELECT product_id FROM cart_items WHERE id = ?", {id});
            if (quantity > stockOfCartProduct(db, line->integer("product_id"))) {
                throw ApiError(kOutOfStock, "商品库存不足");
            }
            db.run("UPDATE cart_items SET quantity = ? WHERE id = ?", {quantity, id});
        });
        call.ok();
    });

    shop.any("cart_item!delete.action", [](Call& call) {
        auto memberId = call.member();
        auto id = ownLineId(call, memberId);
        call.context().db.run("DELETE FROM cart_items WHERE id = ?", {id});
        call.ok();
    });

    // The device cart after login: a JSON array of {id, quantity}. Lines for
    // products that are gone are dropped, quantities capped at the stock, so
    // the client can always clear its device cart after a success.
    shop.post("cart_item!merger.action", [](Call& call) {
        auto memberId = call.member();
        // Parses without exceptions: bad JSON yields a discarded value that fails is_array and
        // becomes a 400. A missing parameter defaults to an empty array and merges nothing.
        auto items = Json::parse(call.params().text("cartItems", "[]"), nullptr, false);
        if (!items.is_array() || items.size() > kMaxMergeLines)
            throw ApiError(kBadRequest, "参数格式错误: cartItems");
        auto& db = call.context().db;
        db.transaction([&] {
            for (const auto& item : items) {
                if (!item.is_object()) throw ApiError(kBadRequest, "参数格式错误: cartItems");
                // An id or quantity may be a JSON integer or a numeric string; anything else, or a
                // missing key, gives nullopt.
                auto readId = [&](const char* key) -> std::optional<std::int64_t> {
                    const auto& value = item.contains(key) ? item.at(key) : Json();
                    if (value.is_number_integer()) return value.get<std::int64_t>();
                    if (value.is_string()) return Params::parseInteger(value.get<std::string>());
                    return std::nullopt;
                };
                auto productId = readId("id");
                auto quantity = readId("quantity");
                // One malformed item or a quantity below 1 fails the whole request instead of
                // being skipped.
                if (!productId || !quantity || *quantity < 1)
                    throw ApiError(kBadRequest, "参数格式错误: cartItems");
                try {
                    addToCart(db, memberId, *productId, std::min<std::int64_t>(*quantity, kMaxQuantity),
                              false);
                } catch (const ApiError& error) {
                    // Only 404 is swallowed, which drops a product that is gone or is not ordinary
                    // goods; any other error still fails the merge.
                    if (error.status() != kNotFound) throw;
                }
            }
        });
        call.ok();
    });
}

}  // namespace server
