/*
 * Builds one summary query and runs it over several sources of goods: category pages, brand and
 * attribute filters, keyword search, packages, activities, favourites and related goods. The paged
 * sources go through pageWhere, which picks the page's ids in an inner query on alias "i" and then
 * joins the summary columns on alias "g". The other sources return whole lists, which page() can
 * cut in memory. GoodsOrder and GoodsFilter turn request parameters into that order and condition
 * and refuse unknown values. summary() reads any returned row by column position, so every query
 * here must keep the SELECT's column order.
 */
#include "server/modules/GoodsCatalogue.h"

#include <algorithm>

#include "server/modules/CatalogueFormat.h"

namespace server {

namespace {

// The columns of a summary; the statements below only add a fixed tail.
#define GOODS_SUMMARY_SELECT                                                                     \
    "SELECT g.id, g.name, g.description, g.price, g.market_price, g.image_path, g.sales_volume," \
    " g.is_new, g.listed_on, g.brand_id, g.category_id, g.sale_type,"                            \
    " g.comment_count AS comment_count,"                                                         \
    " COALESCE(CAST(ROUND(CAST(g.comment_level_sum AS REAL) / NULLIF(g.comment_count, 0))"       \
    "  AS INTEGER), 0) AS level,"                                                                \
    " (SELECT COUNT(*) FROM show_order s WHERE s.goods_id = g.id) AS show_count"                 \
    " FROM goods g "

// Places of the summary's columns, in the order of the SELECT above.
enum SummaryColumn : std::size_t {
    // summary() reads cells by these positions, so a column added to or moved in
    // GOODS_SUMMARY_SELECT needs the same change here.
    kId,
    kName,
    kDescription,
    kPrice,
    kMarketPrice,
    kImagePath,
    kSalesVolume,
    kIsNew,
    kListedOn,
    kBrandId,
    kCategoryId,
    kSaleType,
    kCommentCount,
    // Rounded mean of the comment levels, or 0 when there are no comments: NULLIF turns a zero
    // count into NULL, which COALESCE turns into 0. A sum of 14 over 3 comments gives 4.67, which
    // rounds to 5.
    kLevel,
    kShowCount,
};

constexpr const char* kAttributePrefix = "goods.goodsAttributeValue";

// "%" and "_" typed by a customer are plain characters, not patterns.
std::string likePattern(const std::string& keyword) {
    // Wraps the keyword for a substring match and puts a backslash before %, _ and the backslash
    // itself, to match the ESCAPE '\\' of pageNamed: 50%_off becomes %50\%\_off%.
    std::string pattern = "%";
    for (char c : keyword) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

// The ORDER BY of a list over the goods table named `table`; equal keys keep
// the id order, so pages never overlap.
std::string orderBy(const GoodsOrder& order, std::string_view table) {
    const std::string t(table);
    const char* direction = order.descending ? " DESC" : " ASC";
    std::string clause;
    switch (order.key) {
        case GoodsOrder::Key::SalesVolume:
            clause = t + ".sales_volume" + direction;
            break;
        case GoodsOrder::Key::Price:
            clause = t + ".price" + direction;
            break;
        case GoodsOrder::Key::IsNew:
            // Is-new sorting puts new goods apart from the others, then orders by listing date in
            // the same direction.
            clause = t + ".is_new" + direction + ", " + t + ".listed_on" + direction;
            break;
    }
    // The id tie-break is always ascending, whatever the direction, so the inner and outer queries
    // of pageWhere put equal keys in the same order.
    return clause + ", " + t + ".id";
}

}  // namespace

GoodsOrder GoodsOrder::from(const Params& params) {
    GoodsOrder order;
    // A missing key reads as salesVolume, and an empty one is taken the same way; any other
    // unknown value is an error, not a fallback.
    const std::string key = params.text("page.orderBy", "salesVolume");
    if (key == "salesVolume" || key.empty()) {
        order.key = Key::SalesVolume;
    } else if (key == "price") {
        order.key = Key::Price;
    } else if (key == "isNew") {
        order.key = Key::IsNew;
    } else {
        throw ApiError(kBadRequest, "不支持的排序方式");
    }
    const std::string direction = params.text("page.order", "desc");
    if (direction != "asc" && direction != "desc" && !direction.empty()) {
        throw ApiError(kBadRequest, "不支持的排序方向");
    }
    // Only "asc" sorts ascending, so a missing or empty direction gives descending.
    order.descending = direction != "asc";
    return order;
}

GoodsFilter GoodsFilter::from(const httplib::Request& request, const Params& params) {
    GoodsFilter filter;
    if (params.has("goods.brand.id")) filter.brandId = params.integer("goods.brand.id");
    std::string_view prefix = kAttributePrefix;
    // Walks the raw request parameters, because the attribute keys carry their index in the name:
    // goods.goodsAttributeValue3 gives index 3. A suffix that is not a number, or is negative, is
    // refused.
    for (const auto& [key, value] : request.params) {
        if (!key.starts_with(prefix)) continue;
        auto index = Params::parseInteger(std::string_view(key).substr(prefix.size()));
        if (!index || *index < 0) throw ApiError(kBadRequest, "筛选参数格式错误");
        std::string chosen = params.text(key);
        // An empty value leaves that attribute unfiltered, and a repeated index keeps one entry in
        // the map.
        if (!chosen.empty()) filter.attributes[*index] = chosen;
    }
    return filter;
}

std::vector<DbRow> GoodsCatalogue::pageOfCategory(std::int64_t categoryId, const GoodsOrder& order,
                                                  const Paging& paging) {
    return pageWhere("i.category_id = ?", {categoryId}, order, paging);
}

std::vector<DbRow> GoodsCatalogue::pageFiltered(std::int64_t categoryId, const GoodsFilter& filter,
                                                const GoodsOrder& order, const Paging& paging) {
    // Each added condition appends its values in the same order as its placeholders; pageWhere
    // later appends the limit and offset after them.
    std::string condition = "i.category_id = ?";
    Database::Params values{categoryId};
    if (filter.brandId) {
        condition += " AND i.brand_id = ?";
        values.emplace_back(*filter.brandId);
    }
    for (const auto& [index, value] : filter.attributes) {
        // One EXISTS per attribute, joined by AND, so a goods must have every chosen value. Two
        // attributes give two subqueries and four bound values.
        condition +=
            " AND EXISTS (SELECT 1 FROM goods_attribute a WHERE a.goods_id = i.id"
            " AND a.property_index = ? AND a.value = ?)";
        values.emplace_back(index);
        values.emplace_back(value);
    }
    return pageWhere(condition, values, order, paging);
}

std::vector<DbRow> GoodsCatalogue::pageNamed(const std::string& keyword, const GoodsOrder& order,
                                             const Paging& paging) {
    return pageWhere("i.name LIKE ? ESCAPE '\\'", {likePattern(keyword)}, order, paging);
}

// The page's ids are chosen first, so the counting subqueries of the summary
// run for the page's goods only. `condition` is made of fixed text of this
// file; every value is bound.
std::vector<DbRow> GoodsCatalogue::pageWhere(const std::string& condition, Database::Params values,
                                             const GoodsOrder& order, const Paging& paging) {
    // The outer ORDER BY repeats the inner one on alias g, because the join alone does not keep
    // the inner query's order. The LIMIT and OFFSET placeholders come after those of condition,
    // which is why their values are appended last.
    const std::string sql = std::string(GOODS_SUMMARY_SELECT) + "JOIN (SELECT i.id FROM goods i WHERE " +
                            condition + " ORDER BY " + orderBy(order, "i") +
                            " LIMIT ? OFFSET ?) p ON p.id = g.id ORDER BY " + orderBy(order, "g");
    values.emplace_back(paging.pageSize);
    values.emplace_back(paging.offset());
    return db_.query(sql, values);
}

std::vector<DbRow> GoodsCatalogue::packages() {
    // The whole list is returned, ordered by id; callers cut a page from it with page().
    return db_.query(GOODS_SUMMARY_SELECT "WHERE g.is_package = 1 ORDER BY g.id");
}

std::vector<DbRow> GoodsCatalogue::ofActivity(std::int64_t activityId) {
    // Sorted by the activity's own position, not by any goods column.
    return db_.query(GOODS_SUMMARY_SELECT
                     "JOIN activity_goods a ON a.goods_id = g.id WHERE a.activity_id = ?"
                     " ORDER BY a.position",
                     {activityId});
}

std::vector<DbRow> GoodsCatalogue::favouritesOf(std::int64_t memberId) {
    // Marks with the same created_at come out newest row first, through rowid.
    return db_.query(GOODS_SUMMARY_SELECT
                     "JOIN goods_favourite f ON f.goods_id = g.id WHERE f.member_id = ?"
                     " ORDER BY f.created_at DESC, f.rowid DESC",
                     {memberId});
}

std::vector<DbRow> GoodsCatalogue::sameCategoryFirst(std::int64_t goodsId, std::int64_t categoryId) {
    // Leaves out the goods itself. The expression g.category_id <> ? is 0 for the same category,
    // so those goods sort first, then by sales and then by id.
    return db_.query(GOODS_SUMMARY_SELECT
                     "WHERE g.id <> ? ORDER BY g.category_id <> ?, g.sales_volume DESC, g.id",
                     {goodsId, categoryId});
}

std::optional<DbRow> GoodsCatalogue::one(std::int64_t goodsId) {
    // Empty when no goods has this id.
    return db_.queryOne(GOODS_SUMMARY_SELECT "WHERE g.id = ?", {goodsId});
}

nlohmann::json GoodsCatalogue::page(const std::vector<DbRow>& goods, const Paging& paging) {
    auto list = nlohmann::json::array();
    // Paging in memory for lists read whole: with 25 rows, offset 20 and page size 10, rows 20 to
    // 24 are returned. An offset past the end gives an empty array.
    const auto begin = static_cast<std::size_t>(std::min<std::int64_t>(paging.offset(), goods.size()));
    const auto end = static_cast<std::size_t>(std::min<std::int64_t>(begin + paging.pageSize, goods.size()));
    for (std::size_t i = begin; i < end; ++i) list.push_back(summary(goods[i]));
    return list;
}

nlohmann::json GoodsCatalogue::list(const std::vector<DbRow>& goods) {
    auto list = nlohmann::json::array();
    // Reserves once, since each row gives exactly one summary.
    list.get_ref<nlohmann::json::array_t&>().reserve(goods.size());
    for (const auto& row : goods) list.push_back(summary(row));
    return list;
}

// Assigned key by key: a braced list of pairs would first build each pair as
// an array of its own, which doubles what a list allocates.
nlohmann::json GoodsCatalogue::summary(const DbRow& goods) {
    nlohmann::json json = nlohmann::json::object();
    const std::string id = goods.at(kId).toText();
    // The id goes out as text, under both goodsId and id.
    json["goodsId"] = id;
    json["id"] = id;
    json["name"] = goods.at(kName).toText();
    json["description"] = goods.at(kDescription).toText();
    json["price"] = catalogue::money(goods.at(kPrice).toReal());
    json["marketPrice"] = catalogue::money(goods.at(kMarketPrice).toReal());
    json["commentcount"] = goods.at(kCommentCount).toInteger();
    json["level"] = goods.at(kLevel).toInteger();
    json["imgurl"] = goods.at(kImagePath).toText();
    // shaidan carries the count of show_order rows for the goods.
    json["shaidan"] = goods.at(kShowCount).toInteger();
    json["saleType"] = goods.at(kSaleType).toText();
    return json;
}

}  // namespace server
