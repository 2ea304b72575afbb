/*
 * Registers the shop's goods actions: category lists, filtered and keyword searches, discount
 * packages, detail, summary, parameter links, related goods and a pool's free phone numbers. Lists
 * go through GoodsCatalogue, which sorts and cuts category and search pages in the database.
 * Packages and related goods are read whole and cut with GoodsCatalogue::page. Detail replies
 * start from a summary and add images, specifications, products and favourite counts read here.
 * The goods list and the package list are wrapped by the ReplyCache passed in, and unknown goods,
 * categories and pools raise a not-found ApiError.
 */
#include "server/modules/GoodsRoutes.h"

#include <algorithm>

#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/core/ReplyCache.h"
#include "server/core/Settings.h"
#include "server/modules/CatalogueFormat.h"
#include "server/modules/GoodsCatalogue.h"
#include "server/modules/GoodsPages.h"

namespace server {

namespace {

constexpr std::size_t kMaxKeywordCharacters = 50;
// Upper bound on the related-goods count a client may ask for.
constexpr std::int64_t kMaxMaybeLike = 20;
constexpr int kPhoneNumbersOffered = 10;

// Extends the summary with the goods' images, its specifications with their values, each product
// with its pack map, the favourite count and the pool id. The lists keep their tables' position
// order, with id breaking ties except for images.
Json detailOf(Database& db, const DbRow& goods) {
    const auto goodsId = goods.integer("id");
    Json reply = GoodsCatalogue::summary(goods);

    auto images = Json::array();
    for (const auto& row :
         db.query("SELECT path FROM goods_image WHERE goods_id = ? ORDER BY position", {goodsId})) {
        images.push_back(row.text("path"));
    }
    reply["goodsImages"] = images;

    auto parameters = Json::array();
    for (const auto& parameter :
         db.query("SELECT id, name FROM goods_spec WHERE goods_id = ? ORDER BY position, id", {goodsId})) {
        auto values = Json::array();
        for (const auto& value :
             db.query("SELECT id, name FROM specification_value WHERE specification_id = ?"
                      " ORDER BY position, id",
                      {parameter.integer("id")})) {
            values.push_back({{"id", value.text("id")}, {"name", value.text("name")}});
        }
        parameters.push_back({{"specid", parameter.text("id")},
                              {"name", parameter.text("name")},
                              {"specificationValueStore", values}});
    }
    reply["allParams"] = parameters;

    auto products = Json::array();
    for (const auto& product :
         db.query("SELECT * FROM product WHERE goods_id = ? ORDER BY position, id", {goodsId})) {
        auto packs = Json::object();
        for (const auto& pack :
             db.query("SELECT specification_id, value_id FROM product_pack WHERE product_id = ?",
                      {product.integer("id")})) {
            // Keyed by specification id as text, so packs is a JSON object from specification id
            // to the product's value id.
            packs[pack.text("specification_id")] = pack.text("value_id");
        }
        products.push_back({{"productId", product.text("id")},
                            {"productName", product.text("name")},
                            {"description", product.text("description")},
                            {"price", catalogue::money(product.real("price"))},
                            {"marketPrice", catalogue::money(product.real("market_price"))},
                            {"firstPayment", catalogue::money(product.real("first_payment"))},
                            {"secondPayment", catalogue::money(product.real("second_payment"))},
                            {"stock", product.integer("stock")},
                            {"packs", packs}});
    }
    reply["prodlist"] = products;

    // The favourite count is the stored favourite_base plus the live number of marks: a base of
    // 100 with 3 marks gives 103.
    auto extra = db.queryOne(
        "SELECT g.pool_id, g.favourite_base + (SELECT COUNT(*) FROM goods_favourite f WHERE f.goods_id = "
        "g.id)"
        " AS favourites FROM goods g WHERE g.id = ?",
        {goodsId});
    reply["favouriteCount"] = extra->integer("favourites");
    // poolId appears in the reply only when the goods has a pool.
    if (!extra->isNull("pool_id")) reply["poolId"] = extra->text("pool_id");
    return reply;
}

// The category of a goods list: its id, and its path when the client sends
// one back, must name the same category.
std::int64_t requestedCategory(Database& db, const Params& params) {
    const auto categoryId = params.integer("goodsCategory.id");
    auto category = db.queryOne("SELECT path FROM category WHERE id = ?", {categoryId});
    if (!category) throw ApiError(kNotFound, "分类不存在");
    // Sending no path skips the check; otherwise only an exact text match passes.
    if (params.has("goodsCategory.path") && params.text("goodsCategory.path") != category->text("path")) {
        throw ApiError(kBadRequest, "分类路径不符");
    }
    return categoryId;
}

}  // namespace

std::int64_t GoodsRoutes::existingGoodsId(Database& db, const Params& params, const char* key) {
    const auto goodsId = params.integer(key);
    // Throws not-found for an id with no goods row, so callers can rely on the returned id
    // existing.
    if (!db.queryOne("SELECT id FROM goods WHERE id = ?", {goodsId})) throw ApiError(kNotFound, "商品不存在");
    return goodsId;
}

void GoodsRoutes::registerOn(Routes& shop, ReplyCache& lists) {
    // Category pages are wrapped by the list cache; the filtered and keyword searches below are
    // not.
    shop.get("goods!goodsList.action", lists.cached([](Call& call) {
        auto& db = call.context().db;
        const auto& params = call.params();
        const auto categoryId = requestedCategory(db, params);
        auto goods =
            GoodsCatalogue(db).pageOfCategory(categoryId, GoodsOrder::from(params), pagingOf(params, "page"));
        call.ok({{"goodsList", GoodsCatalogue::list(goods)}});
    }));

    shop.post("goods!searchOfParams.action", [](Call& call) {
        auto& db = call.context().db;
        const auto& params = call.params();
        const auto categoryId = requestedCategory(db, params);
        // The filter reads the raw request, because attribute keys carry their index in their
        // names.
        auto goods = GoodsCatalogue(db).pageFiltered(categoryId, GoodsFilter::from(call.request(), params),
                                                     GoodsOrder::from(params), pagingOf(params, "page"));
        call.ok({{"goodsList", GoodsCatalogue::list(goods)}});
    });

    shop.post("goods!search.action", [](Call& call) {
        const auto& params = call.params();
        const auto keyword = params.requiredText("goods.name");
        // A keyword over 50 characters is refused before any query runs.
        if (catalogue::characterCount(keyword) > kMaxKeywordCharacters)
            throw ApiError(kBadRequest, "关键字过长");
        auto goods = GoodsCatalogue(call.context().db)
                         .pageNamed(keyword, GoodsOrder::from(params), pagingOf(params, "page"));
        call.ok({{"goodsList", GoodsCatalogue::list(goods)}});
    });

    shop.get("goods!comboGoodsList.action", lists.cached([](Call& call) {
        GoodsCatalogue catalogue(call.context().db);
        // Packages are read whole, and the requested page is cut in memory.
        call.ok({{"goodsList", GoodsCatalogue::page(catalogue.packages(), pagingOf(call.params(), "page"))}});
    }));

    shop.get("goods!goodsDetial.action", [](Call& call) {
        auto& db = call.context().db;
        // The detail starts from the same summary row as the lists, so its summary fields match
        // them.
        auto goods = GoodsCatalogue(db).one(call.params().integer("id"));
        if (!goods) throw ApiError(kNotFound, "商品不存在");
        call.ok(detailOf(db, *goods));
    });

    shop.get("goods!goodsInfo.action", [](Call& call) {
        auto goods = GoodsCatalogue(call.context().db).one(call.params().integer("id"));
        if (!goods) throw ApiError(kNotFound, "商品不存在");
        // Only the summary, without the detail's extra lists.
        call.ok(GoodsCatalogue::summary(*goods));
    });

    shop.get("goods!goodsParams.action", [](Call& call) {
        auto goods = GoodsCatalogue(call.context().db).one(call.params().integer("id"));
        if (!goods) throw ApiError(kNotFound, "商品不存在");
        const auto id = goods->integer("id");
        // The three page links are paths relative to the image base, built by GoodsPages::pathOf.
        call.ok({{"goodsParams",
                  {{"name", goods->text("name")},
                   {"imgurl", goods->text("image_path")},
                   {"price", catalogue::money(goods->real("price"))},
                   {"marketPrice", catalogue::money(goods->real("market_price"))},
                   {"goodsdesurl", GoodsPages::pathOf(id, GoodsPages::Page::Introduction)},
                   {"packlisturl", GoodsPages::pathOf(id, GoodsPages::Page::PackList)},
                   {"saleservice", GoodsPages::pathOf(id, GoodsPages::Page::AfterSale)}}}});
    });

    shop.get("goods!mayBelike.action", [](Call& call) {
        auto& db = call.context().db;
        const auto& params = call.params();
        auto goods = GoodsCatalogue(db).one(params.integer("goods.id"));
        if (!goods) throw ApiError(kNotFound, "商品不存在");
        // Defaults to 8; a count below 1 is refused, and one above 20 is cut to 20 below.
        const auto count = params.integer("count", 8);
        if (count < 1) throw ApiError(kBadRequest, "数量无效");
        auto others =
            GoodsCatalogue(db).sameCategoryFirst(goods->integer("id"), goods->integer("category_id"));
        // The capped count and 1 form the Paging that page() uses to cut the ranked list.
        call.ok({{"goodsList", GoodsCatalogue::page(others, Paging{std::min(count, kMaxMaybeLike), 1})}});
    });

    shop.get("phone_no!list.action", [](Call& call) {
        auto& db = call.context().db;
        const auto poolId = call.params().integer("phoneNoPool.id");
        if (!db.queryOne("SELECT id FROM phone_pool WHERE id = ?", {poolId}))
            throw ApiError(kNotFound, "号码池不存在");
        // A fixed order (by id) lets screenshots and tests see the same numbers every time.
        const bool fixed = call.context().settings.value("phonePoolOrder") == "fixed";
        auto numbers = Json::array();
        for (const auto& row :
             db.query(fixed ? "SELECT id, phone FROM phone_number WHERE pool_id = ? AND taken = 0"
                              " ORDER BY id LIMIT ?"
                            : "SELECT id, phone FROM phone_number WHERE pool_id = ? AND taken = 0"
                              " ORDER BY random() LIMIT ?",
                      {poolId, kPhoneNumbersOffered})) {
            numbers.push_back({{"id", row.text("id")}, {"phone", row.text("phone")}});
        }
        call.ok({{"phoneNos", numbers}});
    });
}

}  // namespace server
