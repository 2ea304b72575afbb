// The information screen's pages without views: which path a tab reads, the
// parameter table, and which downloads can be shown.

#include <gtest/gtest.h>

#include "goods/GoodsInfoPages.h"

namespace goods_info_pages_test {

namespace {

using base::json::Json;

// introduction reads goodsdesurl, packList reads packlisturl, and afterSale reads saleservice.
// parameters has no page path. An empty string or empty params also yield no path.
TEST(GoodsInfoPagesTest, TabsReadThePageOfTheirName) {
    const auto params =
        Json::parse(R"({"goodsdesurl":"/d.html","packlisturl":"/p.html","saleservice":"/s.html"})");
    EXPECT_EQ(goodsInfoPagePath(params, GoodsInfoTab::introduction), "/d.html");
    EXPECT_FALSE(goodsInfoPagePath(params, GoodsInfoTab::parameters));
    EXPECT_EQ(goodsInfoPagePath(params, GoodsInfoTab::packList), "/p.html");
    EXPECT_EQ(goodsInfoPagePath(params, GoodsInfoTab::afterSale), "/s.html");
    EXPECT_FALSE(goodsInfoPagePath(Json::parse(R"({"goodsdesurl":""})"), GoodsInfoTab::introduction));
    EXPECT_FALSE(goodsInfoPagePath(Json(), GoodsInfoTab::afterSale));
}

// Each specification becomes one th/td row, with its value names joined by 、. The characters <, >,
// " and & are escaped, so no server text becomes markup. An empty value list gives an empty cell,
// and an empty array gives the 暂无规格参数 notice. wrapGoodsPage joins its three parts in order.
TEST(GoodsInfoPagesTest, TheParameterTableEscapesWhatTheServerNamed) {
    const auto page = goodsParamsPage(Json::parse(
        R"([{"name":"颜色<script>","specificationValueStore":[{"name":"黑"},{"name":"\"白\" & 金"}]},
            {"name":"容量","specificationValueStore":[]}])"));
    EXPECT_NE(page.find("<th>颜色&lt;script&gt;</th><td>黑、&quot;白&quot; &amp; 金</td>"),
              std::string::npos);
    EXPECT_NE(page.find("<th>容量</th><td></td>"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(goodsParamsPage(Json::array()).find("暂无规格参数"), std::string::npos);
    EXPECT_EQ(wrapGoodsPage("<html>", "<p>x</p>", "</html>"), "<html><p>x</p></html>");
}

// A page is readable only with a 2xx status and a valid UTF-8 body. A 204 with an empty body
// qualifies, while 404 and 500 fail whatever the body. The byte cases all use status 200, so only
// the encoding decides.
TEST(GoodsInfoPagesTest, OnlyA2xxUtf8PageCanBeShown) {
    struct ReadCase {
        long status;
        std::string body;
        bool readable;
    };
    const ReadCase cases[] = {
        {200, "<p>中文 ok</p>", true},   {204, "", true}, {404, "<p>x</p>", false}, {500, "", false},
        {200, "\xC3\x28", false},         // a broken pair
        {200, "\xE4\xB8", false},         // cut short
        {200, "\xC0\xAF", false},         // overlong
        {200, "\xED\xA0\x80", false},     // a surrogate
        {200, "\xF0\x9F\x98\x80", true},  // four bytes
    };
    // Several cases share status 200, so the body is also printed on failure to tell them apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(goodsPageReadable(c.status, c.body), c.readable) << c.body;
    }
}

}  // namespace

}  // namespace goods_info_pages_test
