/*
 * Serves a goods' comments and accepts new ones. The list route checks the goods and the optional
 * kind, counts the goods' comments by kind, and reads one page newest first. For each comment it
 * joins the product's chosen specification values. The save route validates content, rating kind
 * and level, and checks the order when one is named. It then inserts the comment and raises the
 * goods' running count and level sum in one transaction.
 */
#include "server/modules/CommentRoutes.h"

#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/modules/CatalogueFormat.h"
#include "server/modules/CatalogueOrderCheck.h"
#include "server/modules/GoodsRoutes.h"

namespace server {

namespace {

constexpr std::size_t kMaxCommentCharacters = 500;
constexpr const char* kKinds[] = {"positive", "moderate", "negative"};

// Accepts exactly the three stored kinds; the list route lets an empty kind through before calling
// this.
bool isKind(const std::string& kind) {
    for (const char* known : kKinds) {
        if (kind == known) return true;
    }
    return false;
}

// A comment without a product, as the save route inserts them, gets an empty list. Otherwise there
// is one entry per specification, in specification order.
Json specificationsOf(Database& db, const DbRow& comment) {
    auto list = Json::array();
    if (comment.isNull("product_id")) return list;
    for (const auto& row : db.query("SELECT s.name AS goods_spec, v.name AS value FROM product_pack p"
                                    " JOIN goods_spec s ON s.id = p.specification_id"
                                    " JOIN specification_value v ON v.id = p.value_id"
                                    " WHERE p.product_id = ? ORDER BY s.position",
                                    {comment.integer("product_id")})) {
        list.push_back({{"specname", row.text("goods_spec")}, {"specvalue", row.text("value")}});
    }
    return list;
}

}  // namespace

void CommentRoutes::registerOn(Routes& shop) {
    shop.get("comment!list.action", [](Call& call) {
        auto& db = call.context().db;
        const auto& params = call.params();
        const auto goodsId = GoodsRoutes::existingGoodsId(db, params, "goods.id");
        const std::string kind = params.text("comment.commType");
        if (!kind.empty() && !isKind(kind)) throw ApiError(kBadRequest, "评价类型无效");
        const auto paging = pagingOf(params, "page");

        // SUM over a comparison counts the matching rows. COALESCE turns the NULL sum of a goods
        // without comments into 0, so all four counts are numbers.
        auto counts = db.queryOne(
            "SELECT COUNT(*) AS total,"
            " COALESCE(SUM(comm_type = 'positive'), 0) AS good,"
            " COALESCE(SUM(comm_type = 'moderate'), 0) AS middle,"
            " COALESCE(SUM(comm_type = 'negative'), 0) AS bad FROM goods_comment WHERE goods_id = ?",
            {goodsId});
        // An empty kind selects every comment.
        auto rows = db.query(
            "SELECT * FROM goods_comment WHERE goods_id = ? AND (? = '' OR comm_type = ?)"
            " ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?",
            {goodsId, kind, kind, paging.pageSize, paging.offset()});
        // Rows come newest first, and ties on created_at are broken by id, so comments with the
        // same time keep a fixed order across pages.
        auto comments = Json::array();
        for (const auto& row : rows) {
            auto replies = Json::array();
            // A stored reply becomes a one-element list; a comment without one gets an empty list.
            if (!row.isNull("reply_content"))
                replies.push_back({{"replyContent", row.text("reply_content")}});
            comments.push_back({{"level", row.integer("level")},
                                {"username", row.text("username")},
                                {"content", row.text("content")},
                                {"reply", replies},
                                {"specinfo", specificationsOf(db, row)},
                                {"buydate", row.text("buy_date")}});
        }
        call.ok({{"comments", comments},
                 {"allcommentnum", counts->integer("total")},
                 {"goodcommentnum", counts->integer("good")},
                 {"middlecommentnum", counts->integer("middle")},
                 {"worsecommentnum", counts->integer("bad")}});
    });

    shop.post("comment!save.action", [](Call& call) {
        auto& db = call.context().db;
        const auto memberId = call.member();
        const auto& params = call.params();
        const auto goodsId = GoodsRoutes::existingGoodsId(db, params, "goodsid");
        const auto content = params.requiredText("content");
        if (catalogue::characterCount(content) > kMaxCommentCharacters)
            throw ApiError(kBadRequest, "评价内容过长");
        const auto type = params.integer("type");
        // This range check guards the kKinds[type - 1] lookup below.
        if (type < 1 || type > 3) throw ApiError(kBadRequest, "请选择好评、中评或差评");
        // The level defaults to 0 when absent and must lie in 0..5.
        const auto level = params.integer("level", 0);
        if (level < 0 || level > 5) throw ApiError(kBadRequest, "星级无效");
        std::optional<std::int64_t> orderId;
        if (params.has("order.id")) orderId = params.integer("order.id");
        // Only a comment that names an order is checked against it, before any write.
        if (orderId) CatalogueOrderCheck::requireOrdered(db, memberId, *orderId, goodsId);

        // The duplicate check shares the transaction with the insert. It allows one comment per
        // member, order and goods, and does not limit comments that name no order.
        db.transaction([&] {
            if (orderId &&
                db.queryOne(
                    "SELECT id FROM goods_comment WHERE member_id = ? AND order_id = ? AND goods_id = ?",
                    {memberId, *orderId, goodsId})) {
                throw ApiError(kBadRequest, "该商品已评价");
            }
            db.insert(
                "INSERT INTO goods_comment (goods_id, member_id, order_id, username, level, comm_type, "
                "content,"
                " buy_date) VALUES (?, ?, ?, ?, ?, ?, ?, date('now', 'localtime'))",
                {goodsId, memberId, orderId, catalogue::memberDisplayName(db, memberId), level,
                 kKinds[type - 1], content});
            // comment_count and comment_level_sum are raised in the same transaction as the
            // insert, so they follow each saved comment.
            db.run(
                "UPDATE goods SET comment_count = comment_count + 1,"
                " comment_level_sum = comment_level_sum + ? WHERE id = ?",
                {level, goodsId});
        });
        call.ok();
    });
}

}  // namespace server
