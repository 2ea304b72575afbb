/*
 * Builds the three HTML information pages of a goods and serves them over HTTP. render() reads the
 * goods with its brand name once, then hands it to the builder of the page asked for. The
 * introduction and pack list builders query their own rows. Every value from the database is
 * HTML-escaped before it goes into the markup. registerOn matches the page path and turns an empty
 * render, as for an unknown goods id, into a 404.
 */
#include "server/modules/GoodsPages.h"

#include <httplib.h>

#include <fmt/format.h>

#include "base/Text.h"
#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/modules/CatalogueFormat.h"

namespace server {

namespace {

const char* suffixOf(GoodsPages::Page page) {
    switch (page) {
        case GoodsPages::Page::Introduction:
            return "intro";
        case GoodsPages::Page::PackList:
            return "packlist";
        case GoodsPages::Page::AfterSale:
            return "service";
    }
    // Reached only for a value outside the enum; it falls back to the introduction's suffix.
    return "intro";
}

std::string introduction(Database& db, const DbRow& goods, const std::string& imageBase) {
    using base::text::htmlEscaped;
    const auto id = goods.integer("id");
    std::string html = fmt::format("<h3>{}</h3>\n<p>{}</p>\n", htmlEscaped(goods.text("name")),
                                   htmlEscaped(goods.text("introduction")));
    html += "<table class=\"params\">\n";
    html += fmt::format("<tr><th>商品名称</th><td>{}</td></tr>\n", htmlEscaped(goods.text("name")));
    html += fmt::format("<tr><th>品牌</th><td>{}</td></tr>\n", htmlEscaped(goods.text("brand_name")));
    // One row per specification of the goods, its value names joined by " / ", in the
    // specification's position order.
    for (const auto& parameter :
         db.query("SELECT s.name, group_concat(v.name, ' / ') AS value_names FROM goods_spec s"
                  " JOIN specification_value v ON v.specification_id = s.id"
                  " WHERE s.goods_id = ? GROUP BY s.id ORDER BY s.position",
                  {id})) {
        html += fmt::format("<tr><th>{}</th><td>{}</td></tr>\n", htmlEscaped(parameter.text("name")),
                            htmlEscaped(parameter.text("value_names")));
    }
    html += "</table>\n";
    for (const auto& image :
         db.query("SELECT path FROM goods_image WHERE goods_id = ? ORDER BY position", {id})) {
        // Image paths are relative, so the absolute image base goes in front of each one.
        html += fmt::format("<p><img src=\"{}{}\" width=\"300\"/></p>\n", htmlEscaped(imageBase),
                            htmlEscaped(image.text("path")));
    }
    return html;
}

std::string packList(Database& db, const DbRow& goods) {
    std::string html = "<h3>包装清单</h3>\n<ul>\n";
    for (const auto& line : db.query("SELECT text FROM goods_pack_item WHERE goods_id = ? ORDER BY position",
                                     {goods.integer("id")})) {
        html += fmt::format("<li>{}</li>\n", base::text::htmlEscaped(line.text("text")));
    }
    return html + "</ul>\n";
}

// The text is fixed; only the goods name is put in.
std::string afterSale(const DbRow& goods) {
    return fmt::format(
        "<h3>售后服务</h3>\n<p>{}享受全国联保，凭发票享受一年免费保修。</p>\n"
        "<p>签收之日起七天内可无理由退货，十五天内出现性能故障可换货。</p>\n"
        "<p>客服热线：400-800-1234（每天 9:00-21:00）。</p>\n",
        base::text::htmlEscaped(goods.text("name")));
}

}  // namespace

std::string GoodsPages::pathOf(std::int64_t goodsId, Page page) {
    // Goods 42 with PackList gives /pages/goods-42-packlist.html.
    return fmt::format("/pages/goods-{}-{}.html", goodsId, suffixOf(page));
}

std::string GoodsPages::render(Database& db, std::int64_t goodsId, Page page, const std::string& imageBase) {
    auto goods = db.queryOne(
        "SELECT g.id, g.name, g.introduction, COALESCE(b.name, '') AS brand_name FROM goods g"
        " LEFT JOIN brand b ON b.id = g.brand_id WHERE g.id = ?",
        {goodsId});
    // An empty string stands for a missing goods, and registerOn answers that with 404.
    if (!goods) return {};
    switch (page) {
        case Page::Introduction:
            return introduction(db, *goods, imageBase);
        case Page::PackList:
            return packList(db, *goods);
        case Page::AfterSale:
            return afterSale(*goods);
    }
    return {};
}

void GoodsPages::registerOn(httplib::Server& http, ServerContext& context) {
    // The pattern allows 1 to 12 digits, which always fits a 64-bit integer, and only the three
    // known suffixes.
    http.Get(R"(/qelmart/pages/goods-(\d{1,12})-(intro|packlist|service)\.html)",
             [&context](const httplib::Request& req, httplib::Response& res) {
                 const auto goodsId = Params::parseInteger(req.matches[1].str());
                 const std::string kind = req.matches[2].str();
                 // Any suffix other than packlist and service can only be intro here, since the
                 // pattern allows no other.
                 const Page page = kind == "packlist"  ? Page::PackList
                                   : kind == "service" ? Page::AfterSale
                                                       : Page::Introduction;
                 std::string html =
                     goodsId ? render(context.db, *goodsId, page, context.baseUrl + "/qelmart") : "";
                 if (html.empty()) {
                     res.status = 404;
                     res.set_content("<p>商品不存在</p>", "text/html; charset=utf-8");
                     return;
                 }
                 res.set_content(html, "text/html; charset=utf-8");
             });
}

}  // namespace server
