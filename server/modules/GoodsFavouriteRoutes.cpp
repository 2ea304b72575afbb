/*
 * Registers a member's favourite-goods actions on the shop routes, each keyed by call.member() and
 * a goods id. existingGoodsId checks that id first, so an unknown id gets a not-found error before
 * the table is touched. The list is read whole through GoodsCatalogue::favouritesOf, newest mark
 * first.
 */
#include "server/modules/GoodsFavouriteRoutes.h"

#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/modules/GoodsCatalogue.h"
#include "server/modules/GoodsRoutes.h"

namespace server {

void GoodsFavouriteRoutes::registerOn(Routes& shop) {
    shop.get("favourite!add.action", [](Call& call) {
        auto& db = call.context().db;
        const auto memberId = call.member();
        const auto goodsId = GoodsRoutes::existingGoodsId(db, call.params(), "id");
        // Marking twice keeps one mark.
        db.run("INSERT OR IGNORE INTO goods_favourite (member_id, goods_id) VALUES (?, ?)",
               {memberId, goodsId});
        call.ok();
    });

    shop.get("favourite!delete.action", [](Call& call) {
        auto& db = call.context().db;
        const auto memberId = call.member();
        const auto goodsId = GoodsRoutes::existingGoodsId(db, call.params(), "id");
        // Unmarking goods that was never marked still replies ok, because the delete just removes
        // no row.
        db.run("DELETE FROM goods_favourite WHERE member_id = ? AND goods_id = ?", {memberId, goodsId});
        call.ok();
    });

    shop.get("favourite!isFavourite.action", [](Call& call) {
        auto& db = call.context().db;
        const auto memberId = call.member();
        const auto goodsId = GoodsRoutes::existingGoodsId(db, call.params(), "id");
        // A row for the member and goods pair means the goods is marked.
        bool marked = db.queryOne("SELECT goods_id FROM goods_favourite WHERE member_id = ? AND goods_id = ?",
                                  {memberId, goodsId})
                          .has_value();
        call.ok({{"isFavourite", marked}});
    });

    shop.get("favourite!list.action", [](Call& call) {
        const auto memberId = call.member();
        auto list = Json::array();
        // No paging: every favourite is returned in one list.
        for (const auto& row : GoodsCatalogue(call.context().db).favouritesOf(memberId)) {
            list.push_back(GoodsCatalogue::summary(row));
        }
        call.ok({{"favouriteList", list}});
    });
}

}  // namespace server
