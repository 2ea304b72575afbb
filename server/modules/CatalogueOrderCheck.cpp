/*
 * Checks that the order tables exist first, and only then runs the ownership query.
 */
#include "server/modules/CatalogueOrderCheck.h"

#include "server/core/Api.h"
#include "server/core/Database.h"

namespace server {

void CatalogueOrderCheck::requireOrdered(Database& db, std::int64_t memberId, std::int64_t orderId,
                                         std::int64_t goodsId) {
    // The order tables belong to another module, which a server may leave out.
    auto tables = db.queryOne(
        "SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'table' AND name IN ('orders', 'order_items')");
    // If either table is absent, the check passes silently and any order id is accepted.
    if (tables->integer("n") < 2) return;
    // One join tests both that the order belongs to the member and that it holds the goods; either
    // failure gives the same 404.
    if (!db.queryOne("SELECT i.id FROM order_items i JOIN orders o ON o.id = i.order_id"
                     " WHERE o.id = ? AND o.member_id = ? AND i.goods_id = ?",
                     {orderId, memberId, goodsId})) {
        throw ApiError(kNotFound, "订单中没有该商品");
    }
}

}  // namespace server
