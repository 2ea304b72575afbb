#include "server/modules/ActivityRoutes.h"

#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/modules/GoodsCatalogue.h"

namespace server {

// Registers the shop's POST call that lists one activity's goods. An unknown activityId is refused
// with kNotFound; otherwise GoodsCatalogue gives the activity's goods and pages them by the "page"
// parameters.
void ActivityRoutes::registerOn(Routes& shop) {
    shop.post("mobie_manager!twoList.action", [](Call& call) {
        auto& db = call.context().db;
        const auto& params = call.params();
        const auto activityId = params.integer("activityId");
        if (!db.queryOne("SELECT id FROM activity WHERE id = ?", {activityId})) {
            throw ApiError(kNotFound, "活动不存在");
        }
        auto goods = GoodsCatalogue(db).ofActivity(activityId);
        call.ok({{"goodsList", GoodsCatalogue::page(goods, pagingOf(params, "page"))}});
    });
}

}  // namespace server
