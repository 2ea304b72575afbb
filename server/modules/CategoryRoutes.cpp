/*
 * Registers two read-only shop routes, both answered through the reply cache. The first is the
 * category list in position order. The second is a category's filter parameters: its attributes
 * with their stored value lists, and the brands that have goods in it.
 */
#include "server/modules/CategoryRoutes.h"

#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/core/ReplyCache.h"

namespace server {

void CategoryRoutes::registerOn(Routes& shop, ReplyCache& lists) {
    shop.get("goods!goodsCategoryList.action", lists.cached([](Call& call) {
        auto list = Json::array();
        // Rows are ordered by the position the seeder assigns, then by id; every field is sent as
        // text.
        for (const auto& row : call.context().db.query(
                 "SELECT id, name, meta_description, icon_path, path FROM category ORDER BY position, id")) {
            list.push_back({{"id", row.text("id")},
                            {"name", row.text("name")},
                            {"metaDescription", row.text("meta_description")},
                            {"iconPath", row.text("icon_path")},
                            {"path", row.text("path")}});
        }
        call.ok({{"goodsCategoryList", list}});
    }));

    shop.get("goods!allParams.action", lists.cached([](Call& call) {
        auto& db = call.context().db;
        const auto categoryId = call.params().integer("id");
        // An unknown category answers not found instead of two empty lists.
        if (!db.queryOne("SELECT id FROM category WHERE id = ?", {categoryId})) {
            throw ApiError(kNotFound, "分类不存在");
        }
        auto attributes = Json::array();
        for (const auto& row : db.query("SELECT property_index, name, value_list FROM category_attribute"
                                        " WHERE category_id = ? ORDER BY property_index",
                                        {categoryId})) {
            // value_list holds JSON text and is parsed back, so the client receives an array
            // rather than a string.
            attributes.push_back({{"name", row.text("name")},
                                  {"propertyIndex", row.text("property_index")},
                                  {"list", Json::parse(row.text("value_list"))}});
        }
        auto brands = Json::array();
        // A brand is listed only when at least one goods of this category uses it, and DISTINCT
        // lists it once.
        for (const auto& row :
             db.query("SELECT DISTINCT b.id, b.name FROM brand b JOIN goods g ON g.brand_id = b.id"
                      " WHERE g.category_id = ? ORDER BY b.id",
                      {categoryId})) {
            brands.push_back({{"brand_name", row.text("name")}, {"brand_id", row.text("id")}});
        }
        call.ok({{"attributeList", attributes}, {"brandlist", brands}});
    }));
}

}  // namespace server
