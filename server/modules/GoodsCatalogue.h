#pragma once
// Reads goods for the lists: one source of goods (a category, a keyword, the
// discount packages, an activity, a member's favourites), narrowed by brand
// and attribute values, sorted and cut into a page, as `GoodsSummary` records.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/core/Api.h"
#include "server/core/Database.h"

namespace server {

class Params;

struct GoodsOrder {
    enum class Key { SalesVolume, Price, IsNew };
    Key key = Key::SalesVolume;
    bool descending = true;

    // Reads "page.orderBy" ("salesVolume", "price", "isNew") and "page.order"
    // ("asc", "desc"); anything else is refused.
    static GoodsOrder from(const Params& params);
};

struct GoodsFilter {
    std::optional<std::int64_t> brandId;
    std::map<std::int64_t, std::string> attributes;  // property index -> value

    // Reads "goods.brand.id" and every "goods.goodsAttributeValue<N>".
    static GoodsFilter from(const httplib::Request& request, const Params& params);
    bool empty() const { return !brandId && attributes.empty(); }
};

class GoodsCatalogue {
  public:
    explicit GoodsCatalogue(Database& db) : db_(db) {}

    // One page of a category or of a keyword search, sorted and cut in the
    // database: only the page's goods are counted and read.
    std::vector<DbRow> pageOfCategory(std::int64_t categoryId, const GoodsOrder& order, const Paging& paging);
    std::vector<DbRow> pageNamed(const std::string& keyword, const GoodsOrder& order, const Paging& paging);
    // Of a category, only the goods of the filter's brand with every one of its attribute values.
    std::vector<DbRow> pageFiltered(std::int64_t categoryId, const GoodsFilter& filter,
                                    const GoodsOrder& order, const Paging& paging);
    std::vector<DbRow> packages();
    std::vector<DbRow> ofActivity(std::int64_t activityId);  // in the activity's order
    std::vector<DbRow> favouritesOf(std::int64_t memberId);  // newest mark first
    std::vector<DbRow> sameCategoryFirst(std::int64_t goodsId, std::int64_t categoryId);
    std::optional<DbRow> one(std::int64_t goodsId);

    static nlohmann::json page(const std::vector<DbRow>& goods, const Paging& paging);
    // The summaries of every row (a page read already).
    static nlohmann::json list(const std::vector<DbRow>& goods);
    // Of a row read by this class.
    static nlohmann::json summary(const DbRow& goods);

  private:
    std::vector<DbRow> pageWhere(const std::string& condition, Database::Params values,
                                 const GoodsOrder& order, const Paging& paging);

    Database& db_;
};

}  // namespace server
