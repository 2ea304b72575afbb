/*
 * Tests the goods catalogue in two ways: through the shop's HTTP actions, and directly through
 * GoodsCatalogue. The fixture helpers wrap a guest's list request or a one-row database query. The
 * free functions inListOrder, idsOf and cut rebuild in memory the page that a sorted, paged query
 * should return, so the first test can compare the database's pages with the whole list sorted and
 * cut. The other tests cover the category list, filters, keyword search, goods details,
 * information pages, summaries, the number pool and the home feed. Their expected counts come from
 * the seeded data, such as 14 goods in category 1 and 60 goods in all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "CoreFixture.h"
#include "server/core/Database.h"
#include "server/modules/GoodsCatalogue.h"

namespace server_test {
namespace catalogue_goods_test {

// Adds list, paging and single-number helpers on top of ServerFixture's server and visitors.
class CatalogueGoodsTest : public ServerFixture {
  protected:
    // Appends the paging fields to a copy of the caller's fields, expects a 200 reply, and returns
    // its goodsList array.
    Json goodsList(Visitor& visitor, const std::string& path, Fields fields, int page, int pageSize = 10) {
        fields.emplace_back("page.pageSize", std::to_string(pageSize));
        fields.emplace_back("page.pageNumber", std::to_string(page));
        // Only these two list paths are read with GET; every other path given here is sent as a
        // POST.
        auto reply = path == "goods!goodsList.action" || path == "goods!comboGoodsList.action"
                         ? visitor.shopGet(path, fields)
                         : visitor.shopPost(path, fields);
        EXPECT_EQ(reply["ResultStatus"], 200) << path << " " << reply.dump();
        // A reply without goodsList yields an empty array, so a failed request reads as an empty
        // page rather than throwing.
        return reply.value("goodsList", Json::array());
    }
    // Page sizes of a list walked until its first short page.
    std::vector<std::size_t> pageSizes(const std::string& path, const Fields& fields) {
        auto guest = visitor();
        std::vector<std::size_t> sizes;
        // Walks at most nine pages of ten. A full last page is not short, so the walk goes one
        // page further: 14 goods give {10, 4}, while exactly 10 give {10, 0}.
        for (int page = 1; page < 10; ++page) {
            sizes.push_back(goodsList(guest, path, fields, page).size());
            if (sizes.back() < 10) break;
        }
        return sizes;
    }
    // The column "n" of a query's one row.
    std::int64_t number(const char* sql, const server::Database::Params& params = {}) {
        // The query must return a row with an integer column named n, because the result is
        // dereferenced without a check.
        return server().database().queryOne(sql, params)->integer("n");
    }
};

// A goods with the keys the lists sort by.
struct SortedGoods {
    // Copies of the goods columns that the list orders use; listedOn is kept as text and compared
    // as text.
    std::int64_t id, salesVolume, isNew;
    double price;
    std::string listedOn;

    // The row must carry all five columns read here, as the kKeys query in the first test selects
    // them.
    static SortedGoods of(const server::DbRow& row) {
        return {row.integer("id"), row.integer("sales_volume"), row.integer("is_new"), row.real("price"),
                row.text("listed_on")};
    }
};

// The ids in the order the lists promise: the key in the asked direction,
// equal keys by id.
std::vector<std::int64_t> inListOrder(std::vector<SortedGoods> goods, const server::GoodsOrder& order) {
    using Key = server::GoodsOrder::Key;
    // Builds a (number, text) key. For IsNew the text is listedOn, so goods with equal is_new fall
    // back to their listing date. The other keys leave the text empty, so only the number decides.
    auto keyOf = [&](const SortedGoods& g) {
        switch (order.key) {
            case Key::SalesVolume:
                return std::tuple<double, std::string>(double(g.salesVolume), "");
            case Key::Price:
                return std::tuple<double, std::string>(g.price, "");
            case Key::IsNew:
                return std::tuple<double, std::string>(double(g.isNew), g.listedOn);
        }
        // Reached only if order.key holds a value outside the three handled enumerators; every
        // goods then gets the same key.
        return std::tuple<double, std::string>();
    };
    // Differing keys sort in the asked direction, but equal keys always sort by ascending id. For
    // example, two goods priced 5 with ids 3 and 9 come out as 3 then 9 both ascending and
    // descending.
    std::sort(goods.begin(), goods.end(), [&](const SortedGoods& a, const SortedGoods& b) {
        if (keyOf(a) != keyOf(b)) return order.descending ? keyOf(b) < keyOf(a) : keyOf(a) < keyOf(b);
        return a.id < b.id;
    });
    std::vector<std::int64_t> ids;
    for (const auto& g : goods) ids.push_back(g.id);
    return ids;
}

// Reads the id column of each row, keeping the rows' order.
std::vector<std::int64_t> idsOf(const std::vector<server::DbRow>& rows) {
    std::vector<std::int64_t> ids;
    for (const auto& row : rows) ids.push_back(row.integer("id"));
    return ids;
}

// Cuts one page out of the full id list, clamping both ends to its size, so a page past the end is
// empty. With 10 ids, offset 7 and page size 7, begin is 7 and end is min(14, 10) = 10, which
// gives three ids.
std::vector<std::int64_t> cut(const std::vector<std::int64_t>& ids, const server::Paging& paging) {
    const auto begin = std::min<std::size_t>(paging.offset(), ids.size());
    const auto end = std::min<std::size_t>(begin + paging.pageSize, ids.size());
    return {ids.begin() + begin, ids.begin() + end};
}

// Checks pageOfCategory, pageFiltered and pageNamed against the same rows read straight from the
// goods table, then sorted and cut in memory.
TEST_F(CatalogueGoodsTest, PagesCutInTheDatabaseMatchTheWholeListSortedAndCut) {
    using Key = server::GoodsOrder::Key;
    auto& db = server().database();
    server::GoodsCatalogue catalogue(db);
    // Selects exactly the columns that SortedGoods::of reads.
    const char* kKeys = "SELECT id, sales_volume, is_new, price, listed_on FROM goods";
    // Appends the condition after WHERE and binds params to its placeholders in order.
    auto goodsWhere = [&](const std::string& condition, const server::Database::Params& params) {
        std::vector<SortedGoods> goods;
        for (const auto& row : db.query(std::string(kKeys) + " WHERE " + condition, params))
            goods.push_back(SortedGoods::of(row));
        return goods;
    };
    // A brand and an attribute value that some goods of category 1 carry.
    auto chosen = db.queryOne(
        "SELECT g.brand_id, a.property_index, a.value FROM goods g JOIN goods_attribute a ON a.goods_id = "
        "g.id"
        " WHERE g.category_id = 1 AND g.brand_id IS NOT NULL LIMIT 1");
    // The seed must hold at least one goods of category 1 that has a brand and an attribute value,
    // or the filtered half of the test has nothing to check.
    ASSERT_TRUE(chosen);
    server::GoodsFilter filter;
    filter.brandId = chosen->integer("brand_id");
    // The filter keys attribute values by property index, so this one entry asks for goods that
    // carry that value.
    filter.attributes[chosen->integer("property_index")] = chosen->text("value");
    // Rebuilds the filter's expected result in SQL: category 1, the chosen brand, and an attribute
    // row with the chosen index and value.
    const auto filteredGoods = goodsWhere(
        "category_id = 1 AND brand_id = ? AND id IN (SELECT goods_id FROM goods_attribute"
        " WHERE property_index = ? AND value = ?)",
        {*filter.brandId, chosen->integer("property_index"), chosen->text("value")});
    ASSERT_FALSE(filteredGoods.empty());

    // Pages of 7 (of 2 when filtered) walk past the end.
    for (Key key : {Key::SalesVolume, Key::Price, Key::IsNew}) {
        for (bool descending : {true, false}) {
            const server::GoodsOrder order{key, descending};
            // Label for failure messages, with the key shown as its enumerator's integer value.
            const auto name = "key " + std::to_string(int(key)) + (descending ? " desc" : " asc");
            // Categories 1, 2 and 5 give lists of different lengths, so three pages of 7 end at
            // different points in each.
            for (std::int64_t categoryId : {1, 2, 5}) {
                const auto whole = inListOrder(goodsWhere("category_id = ?", {categoryId}), order);
                for (std::int64_t page = 1; page <= 3; ++page) {
                    const server::Paging paging{7, page};
                    EXPECT_EQ(idsOf(catalogue.pageOfCategory(categoryId, order, paging)), cut(whole, paging))
                        << "category " << categoryId << " page " << page << " " << name;
                }
            }
            const auto filteredWhole = inListOrder(filteredGoods, order);
            for (std::int64_t page = 1; page <= 2; ++page) {
                const server::Paging paging{2, page};
                EXPECT_EQ(idsOf(catalogue.pageFiltered(1, filter, order, paging)), cut(filteredWhole, paging))
                    << "filtered page " << page << " " << name;
            }
            // Searches for lowercase s5 but expects every name to contain uppercase S5, so the
            // name match must ignore case. A page of 100 holds all results at once.
            auto found = catalogue.pageNamed("s5", order, {100, 1});
            std::vector<SortedGoods> named;
            for (const auto& row : found) {
                EXPECT_NE(row.text("name").find("S5"), std::string::npos) << row.text("name");
                named.push_back(SortedGoods::of(row));
            }
            EXPECT_EQ(found.size(), 3u);
            // No expected set is built for the name search, so the three found rows are checked
            // only against their own rows re-sorted by the promised order.
            EXPECT_EQ(idsOf(found), inListOrder(named, order)) << name;
        }
    }
}

// Every category in the list must have all five fields non-empty and an icon that the server
// serves as a PNG.
TEST_F(CatalogueGoodsTest, CategoryListNamesEveryCategoryWithAServedIcon) {
    auto guest = visitor();
    auto reply = guest.shopGet("goods!goodsCategoryList.action");
    ASSERT_EQ(reply["ResultStatus"], 200);
    const auto& categories = reply["goodsCategoryList"];
    // Relies on the seed order: at least nine categories, with the third one carrying a fixed
    // name.
    ASSERT_GE(categories.size(), 9u);
    EXPECT_EQ(categories[2]["name"], "话费充值");
    for (const auto& category : categories) {
        for (const char* key : {"id", "name", "metaDescription", "iconPath", "path"}) {
            EXPECT_FALSE(category.value(key, "").empty()) << key << " of " << category.dump();
        }
        // Icon paths are relative to the /qelmart prefix under which the server serves its files.
        auto icon = guest.raw("/qelmart" + category["iconPath"].get<std::string>());
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->status, 200) << category["iconPath"];
        // A PNG file begins with one signature byte followed by the letters PNG, so bytes 1 to 3
        // must spell them.
        EXPECT_EQ(icon->body.substr(1, 3), "PNG");
    }
}

TEST_F(CatalogueGoodsTest, ListsPageByTenAndEndOnAShortPage) {
    // 14 phones; 23 discount packages; an activity of 25 goods and one of exactly 10.
    EXPECT_EQ(pageSizes("goods!goodsList.action", {{"goodsCategory.id", "1"}, {"goodsCategory.path", "0,1"}}),
              (std::vector<std::size_t>{10, 4}));
    // Combo list with no fields: 23 packages give pages of 10, 10 and 3.
    EXPECT_EQ(pageSizes("goods!comboGoodsList.action", {}), (std::vector<std::size_t>{10, 10, 3}));
    EXPECT_EQ(pageSizes("mobie_manager!twoList.action", {{"activityId", "1"}}),
              (std::vector<std::size_t>{10, 10, 5}));
    // Activity 3 holds exactly ten goods, so the second page comes back empty.
    EXPECT_EQ(pageSizes("mobie_manager!twoList.action", {{"activityId", "3"}}),
              (std::vector<std::size_t>{10, 0}));

    // Pages never repeat a goods.
    auto guest = visitor();
    // insert() returns false in .second for an id already seen, which fails the expectation for a
    // repeated goods.
    std::set<std::string> seen;
    for (int page = 1; page <= 2; ++page) {
        for (const auto& goods :
             goodsList(guest, "goods!goodsList.action", {{"goodsCategory.id", "1"}}, page)) {
            EXPECT_TRUE(seen.insert(goods["goodsId"].get<std::string>()).second) << goods["goodsId"];
        }
    }
    // Two pages of ten must together cover all 14 phones with no repeats.
    EXPECT_EQ(seen.size(), 14u);
}

// Lists the 14 phones in each order, reads each listed goods' sort column back from the database
// by id, and checks that the keys follow the order.
TEST_F(CatalogueGoodsTest, SortsByEachKeyInBothDirections) {
    struct Case {
        const char* orderBy;
        const char* order;
        const char* column;  // what the order must follow, read from the database
        bool descending;
    };
    const Case cases[] = {
        {"price", "asc", "price", false},
        {"price", "desc", "price", true},
        {"salesVolume", "desc", "sales_volume", true},
        {"salesVolume", "asc", "sales_volume", false},
        {"isNew", "desc", "is_new * 100000000 + CAST(replace(listed_on, '-', '') AS INTEGER)", true},
    };
    auto guest = visitor();
    for (const auto& c : cases) {
        auto list = goodsList(
            guest, "goods!goodsList.action",
            {{"goodsCategory.id", "1"}, {"page.orderBy", c.orderBy}, {"page.order", c.order}}, 1, 14);
        ASSERT_EQ(list.size(), 14u) << c.orderBy;
        std::vector<double> keys;
        for (const auto& goods : list) {
            auto row = server().database().queryOne(
                std::string("SELECT ") + c.column + " AS k FROM goods WHERE id = ?",
                {goods["goodsId"].get<std::string>()});
            keys.push_back(row->real("k"));
        }
        // Reversing the descending lists lets one ascending check cover both directions;
        // std::is_sorted allows equal neighbours, so ties pass.
        if (c.descending) std::reverse(keys.begin(), keys.end());
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << c.orderBy << " " << c.order;
    }
}

// Takes category 1's attribute and brand choices from allParams, filters by the price range and
// then also by brand, and checks each result against its price or its brand row.
TEST_F(CatalogueGoodsTest, FilterKeepsOnlyGoodsWithTheChosenAttributeAndBrand) {
    auto guest = visitor();
    auto params = guest.shopGet("goods!allParams.action", {{"id", "1"}});
    ASSERT_EQ(params["ResultStatus"], 200);
    // The price range is the third of exactly three attributes.
    ASSERT_EQ(params["attributeList"].size(), 3u);
    ASSERT_FALSE(params["brandlist"].empty());
    const auto& priceRange = params["attributeList"][2];
    EXPECT_EQ(priceRange["name"], "价格区间");
    // The attribute's index becomes part of the field name, as in goods.goodsAttributeValue
    // followed by the index.
    const std::string index = priceRange["propertyIndex"];
    const std::string value = priceRange["list"][1];  // 1000-2999元

    auto byValue =
        goodsList(guest, "goods!searchOfParams.action",
                  {{"goodsCategory.id", "1"}, {"goods.goodsAttributeValue" + index, value}}, 1, 20);
    ASSERT_FALSE(byValue.empty());
    for (const auto& goods : byValue) {
        double price = std::stod(goods["price"].get<std::string>());
        // The chosen range is taken as 1000 up to but not including 3000.
        EXPECT_TRUE(price >= 1000 && price < 3000) << goods.dump();
    }

    const std::string brand = params["brandlist"][0]["brand_id"];
    auto byBoth = goodsList(
        guest, "goods!searchOfParams.action",
        {{"goodsCategory.id", "1"}, {"goods.goodsAttributeValue" + index, value}, {"goods.brand.id", brand}},
        1, 20);
    // Adding the brand must strictly narrow the list, so the seed must hold goods in that price
    // range from other brands.
    EXPECT_LT(byBoth.size(), byValue.size());
    for (const auto& goods : byBoth) {
        // Each goods left must be a goods row with exactly the chosen brand.
        EXPECT_EQ(number("SELECT COUNT(*) AS n FROM goods WHERE id = ? AND brand_id = ?",
                         {goods["goodsId"].get<std::string>(), brand}),
                  1);
    }
    // The category alone lists the whole category.
    EXPECT_EQ(goodsList(guest, "goods!searchOfParams.action", {{"goodsCategory.id", "1"}}, 1, 20).size(),
              14u);
}

// The keyword matches any part of the name and ignores case. The second half checks that a search
// using only LIKE wildcards, or only a quoted query fragment, finds nothing.
TEST_F(CatalogueGoodsTest, KeywordSearchMatchesPartOfTheNameAndTakesWildcardsLiterally) {
    auto guest = visitor();
    auto found = goodsList(guest, "goods!search.action", {{"goods.name", "s5"}}, 1, 20);
    ASSERT_EQ(found.size(), 3u);  // the phone, its contract version and its case
    for (const auto& goods : found) EXPECT_NE(goods["name"].get<std::string>().find("S5"), std::string::npos);
    // % and _ are wildcards in SQL LIKE; a literal match finds nothing, because no goods name
    // contains these characters.
    EXPECT_TRUE(goodsList(guest, "goods!search.action", {{"goods.name", "%"}}, 1).empty());
    EXPECT_TRUE(goodsList(guest, "goods!search.action", {{"goods.name", "_"}}, 1).empty());
    EXPECT_TRUE(goodsList(guest, "goods!search.action", {{"goods.name", "' OR 1=1 --"}}, 1).empty());
}

// Reads the detail of every seeded goods, ids 1 to 60, and checks that each variant names exactly
// one valid value for every parameter and that no two variants match.
TEST_F(CatalogueGoodsTest, EveryGoodsDetailHasConsistentVariants) {
    auto guest = visitor();
    int combos = 0, preOrders = 0, singleVariant = 0;
    for (int id = 1; id <= 60; ++id) {
        auto detail = guest.shopGet("goods!goodsDetial.action", {{"id", std::to_string(id)}});
        ASSERT_EQ(detail["ResultStatus"], 200) << id;
        EXPECT_FALSE(detail["goodsImages"].empty()) << id;
        // Maps each parameter's specid to the set of its allowed value ids; this map then judges
        // every variant's packs.
        std::map<std::string, std::set<std::string>> values;
        for (const auto& parameter : detail["allParams"]) {
            for (const auto& value : parameter["specificationValueStore"]) {
                values[parameter["specid"]].insert(value["id"].get<std::string>());
            }
        }
        const auto& products = detail["prodlist"];
        ASSERT_FALSE(products.empty()) << id;
        singleVariant += products.size() == 1;
        std::set<std::string> distinctPacks;
        for (const auto& product : products) {
            // A variant has one pack entry for each parameter, no more and no fewer.
            EXPECT_EQ(product["packs"].size(), values.size()) << id;
            for (const auto& [specid, valueId] : product["packs"].items()) {
                EXPECT_TRUE(values[specid].count(valueId.get<std::string>())) << id << " " << specid;
            }
            // The dumped packs object serves as a set key, so two variants with the same choices
            // fail here.
            EXPECT_TRUE(distinctPacks.insert(product["packs"].dump()).second)
                << "two variants alike in " << id;
            for (const char* key :
                 {"productId", "productName", "price", "marketPrice", "firstPayment", "secondPayment"}) {
                EXPECT_TRUE(product.contains(key)) << key;
            }
        }
        const std::string saleType = detail["saleType"];
        // Only combo goods carry a non-empty poolId; every other sale type must lack the key
        // entirely.
        if (saleType == "combo") {
            ++combos;
            EXPECT_FALSE(detail.value("poolId", "").empty()) << id;
        } else {
            EXPECT_FALSE(detail.contains("poolId")) << id;
        }
        // For pre-orders, the first variant's two payments must add up to its price within 0.001,
        // which absorbs rounding from the decimal strings.
        if (saleType == "preOrder") {
            ++preOrders;
            const auto& first = products[0];
            EXPECT_NEAR(std::stod(first["firstPayment"].get<std::string>()) +
                            std::stod(first["secondPayment"].get<std::string>()),
                        std::stod(first["price"].get<std::string>()), 0.001);
        }
    }
    // Seed totals across the 60 goods: six combos, two pre-orders, and at least one goods with a
    // single variant.
    EXPECT_EQ(combos, 6);
    EXPECT_EQ(preOrders, 2);
    EXPECT_GT(singleVariant, 0);
    // Id 61 is one past the seeded goods, so the detail reply is 404.
    EXPECT_EQ(guest.shopGet("goods!goodsDetial.action", {{"id", "61"}})["ResultStatus"], 404);
}

// The paths held in goodsParams must each serve an HTML page with the expected text. A goods name
// written as markup must come back escaped, and an unknown goods page must give 404.
TEST_F(CatalogueGoodsTest, InformationPagesAreHtmlFragmentsOfTheGoods) {
    auto guest = visitor();
    auto reply = guest.shopGet("goods!goodsParams.action", {{"id", "1"}});
    ASSERT_EQ(reply["ResultStatus"], 200);
    const auto& params = reply["goodsParams"];
    EXPECT_EQ(params["name"], "星河 S5");
    EXPECT_EQ(params["price"], "3999.00");
    struct Page {
        const char* key;
        const char* mustContain;
    };
    // Each page key holds a path relative to /qelmart, and each page must contain its listed
    // fragment.
    for (const Page& page :
         {Page{"goodsdesurl", "<table"}, Page{"packlisturl", "充电器"}, Page{"saleservice", "售后服务"}}) {
        auto html = guest.raw("/qelmart" + params[page.key].get<std::string>());
        ASSERT_TRUE(html);
        EXPECT_EQ(html->status, 200) << page.key;
        EXPECT_NE(html->get_header_value("Content-Type").find("text/html"), std::string::npos);
        EXPECT_NE(html->body.find(page.mustContain), std::string::npos) << page.key;
    }
    // Text of the goods is escaped, not taken as markup.
    server().database().run("UPDATE goods SET name = '<script>x</script>' WHERE id = 2");
    // The page is requested after the update, so it must be built from the current name.
    auto escaped = guest.raw("/qelmart/pages/goods-2-intro.html");
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->body.find("<script>"), std::string::npos);
    EXPECT_NE(escaped->body.find("&lt;script&gt;"), std::string::npos);
    // Goods 999 does not exist, so its page is 404.
    auto missing = guest.raw("/qelmart/pages/goods-999-intro.html");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

// Covers the summary fields of goods 3, the eight goods suggested alongside it, and the free
// numbers of pool 1.
TEST_F(CatalogueGoodsTest, SummaryMaybeLikeAndNumberPool) {
    auto guest = visitor();
    auto info = guest.shopGet("goods!goodsInfo.action", {{"id", "3"}});
    ASSERT_EQ(info["ResultStatus"], 200);
    EXPECT_EQ(info["goodsId"], "3");
    for (const char* key :
         {"name", "description", "price", "marketPrice", "commentcount", "level", "imgurl", "shaidan"}) {
        EXPECT_TRUE(info.contains(key)) << key;
    }
    // commentcount must equal the number of goods_comment rows for goods 3.
    EXPECT_EQ(info["commentcount"], number("SELECT COUNT(*) AS n FROM goods_comment WHERE goods_id = 3"));

    // count asks for eight suggestions, and the list must hold exactly that many.
    auto maybe = guest.shopGet("goods!mayBelike.action", {{"goods.id", "3"}, {"count", "8"}});
    ASSERT_EQ(maybe["goodsList"].size(), 8u);
    for (const auto& goods : maybe["goodsList"]) {
        EXPECT_NE(goods["goodsId"], "3");
        // Phones first: the category has 13 others.
        EXPECT_EQ(
            number("SELECT category_id AS n FROM goods WHERE id = ?", {goods["goodsId"].get<std::string>()}),
            1);
    }

    // Marks every even id in pool 1 as taken. Then each of the ten numbers offered must match an
    // untaken row of pool 1 by both id and phone.
    server().database().run("UPDATE phone_number SET taken = 1 WHERE pool_id = 1 AND id % 2 = 0");
    auto numbers = guest.shopGet("phone_no!list.action", {{"phoneNoPool.id", "1"}});
    ASSERT_EQ(numbers["ResultStatus"], 200);
    ASSERT_EQ(numbers["phoneNos"].size(), 10u);
    for (const auto& offered : numbers["phoneNos"]) {
        EXPECT_EQ(number("SELECT COUNT(*) AS n FROM phone_number WHERE id = ? AND phone = ? AND pool_id = 1 "
                         "AND taken = 0",
                         {offered["id"].get<std::string>(), offered["phone"].get<std::string>()}),
                  1);
    }
    // Pool 9 does not exist, so the reply is 404.
    EXPECT_EQ(guest.shopGet("phone_no!list.action", {{"phoneNoPool.id", "9"}})["ResultStatus"], 404);
}

// Every banner's picture must be served, every activity banner must also have a poster, and every
// banner's activityId must list at least one goods. Each focus entry must lead to a goods summary.
TEST_F(CatalogueGoodsTest, HomeFeedPointsAtActivitiesGoodsAndServedPictures) {
    auto guest = visitor();
    auto feed = guest.shopGet("mobie_manager!list.action");
    ASSERT_EQ(feed["ResultStatus"], 200);
    const auto& banners = feed["activityList"];
    ASSERT_GE(banners.size(), 6u);
    int activities = 0;
    for (const auto& banner : banners) {
        auto picture = guest.raw("/qelmart" + banner["imgPath"].get<std::string>());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200);
        if (banner["type"] == "activity") {
            ++activities;
            auto poster = guest.raw("/qelmart" + banner["poster"].get<std::string>());
            ASSERT_TRUE(poster);
            EXPECT_EQ(poster->status, 200);
        }
        auto goods = guest.shopPost(
            "mobie_manager!twoList.action",
            {{"activityId", banner["activityId"]}, {"page.pageSize", "10"}, {"page.pageNumber", "1"}});
        EXPECT_EQ(goods["ResultStatus"], 200);
        EXPECT_FALSE(goods["goodsList"].empty());
    }
    // The seed has exactly three banners of type activity.
    EXPECT_EQ(activities, 3);
    ASSERT_FALSE(feed["focusList"].empty());
    for (const auto& focus : feed["focusList"]) {
        auto goods = guest.shopGet("goods!goodsInfo.action", {{"id", focus["goodsId"]}});
        EXPECT_EQ(goods["ResultStatus"], 200);
    }
}

}  // namespace catalogue_goods_test
}  // namespace server_test
