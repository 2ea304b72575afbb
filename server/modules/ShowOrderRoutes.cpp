/*
 * Serves a goods item's "show order" posts over the shop routes: listing them, replying to one,
 * and saving a new post with up to three pictures. postOf builds each listed post with its images
 * and its replies from repliesOf. Saving checks the goods, the optional order, the text lengths
 * and the picture count stated in the "files" field before storePictures writes any file. It then
 * inserts the post and its image rows in one transaction.
 */
#include "server/modules/ShowOrderRoutes.h"

#include <filesystem>

#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/core/Pictures.h"
#include "server/modules/CatalogueFormat.h"
#include "server/modules/CatalogueOrderCheck.h"
#include "server/modules/GoodsRoutes.h"

namespace server {

namespace {

constexpr std::size_t kMaxTitleCharacters = 50;
constexpr std::size_t kMaxContentCharacters = 1000;
constexpr std::size_t kMaxReplyCharacters = 500;
constexpr std::size_t kMaxPictures = 3;
// 4 MiB per picture; an empty picture part is refused as well.
constexpr std::size_t kMaxPictureBytes = 4 * 1024 * 1024;

Json repliesOf(Database& db, std::int64_t showOrderId) {
    auto replies = Json::array();
    // Replies come oldest first, and id orders replies made in the same second.
    for (const auto& row : db.query("SELECT username, content, created_at FROM show_order_reply"
                                    " WHERE show_order_id = ? ORDER BY created_at, id",
                                    {showOrderId})) {
        replies.push_back({{"username", row.text("username")},
                           {"createtime", row.text("created_at")},
                           {"content", row.text("content")}});
    }
    return replies;
}

Json postOf(Database& db, const DbRow& row) {
    const auto id = row.integer("id");
    auto images = Json::array();
    for (const auto& image :
         db.query("SELECT path FROM show_order_image WHERE show_order_id = ? ORDER BY position", {id})) {
        images.push_back(image.text("path"));
    }
    auto replies = repliesOf(db, id);
    // The replies go out under the key "reploy", and replycount is their number.
    return {{"id", row.text("id")},
            {"title", row.text("title")},
            {"username", row.text("username")},
            {"createtime", row.text("created_at")},
            {"replycount", replies.size()},
            {"imgs", images},
            {"content", row.text("content")},
            {"reploy", replies}};
}

// The "files" text field names one "files" entry per picture part.
std::size_t statedPictureCount(const Params& params) {
    // "files,files" states two pictures and an empty field states none. A stray comma, as in
    // "files," or "files,,files", leaves a segment that is not "files" and is refused.
    const std::string stated = params.text("files");
    if (stated.empty()) return 0;
    std::size_t count = 0;
    std::string_view rest = stated;
    while (true) {
        auto comma = rest.find(',');
        if (rest.substr(0, comma) != "files") throw ApiError(kBadRequest, "图片参数格式错误");
        ++count;
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    return count;
}

std::vector<std::string> storePictures(const httplib::Request& request, Pictures& pictures,
                                       std::size_t stated) {
    std::vector<const httplib::MultipartFormData*> parts;
    auto [begin, end] = request.files.equal_range("files");
    for (auto it = begin; it != end; ++it) {
        // Only parts with a filename count, so an empty file input sent under "files" is neither
        // counted nor stored.
        if (!it->second.filename.empty()) parts.push_back(&it->second);
    }
    // Both counts and every size are checked before any picture is saved, so a refused request
    // writes no file.
    if (parts.size() > kMaxPictures) throw ApiError(kBadRequest, "晒单最多上传3张图片");
    if (parts.size() != stated) throw ApiError(kBadRequest, "图片数量与参数不符");
    for (const auto* part : parts) {
        if (part->content.empty() || part->content.size() > kMaxPictureBytes) {
            throw ApiError(kBadRequest, "图片为空或过大");
        }
    }
    std::vector<std::string> stored;
    try {
        for (const auto* part : parts) stored.push_back(pictures.saveUpload(part->content));
    } catch (...) {
        // A refused picture leaves none of the post's files behind.
        for (const auto& path : stored) {
            // Removal errors are ignored so that the original exception is the one rethrown.
            std::error_code ignored;
            std::filesystem::remove(pictures.fileFor(path), ignored);
        }
        throw;
    }
    return stored;
}

}  // namespace

void ShowOrderRoutes::registerOn(Routes& shop) {
    shop.get("show_order!list.action", [](Call& call) {
        auto& db = call.context().db;
        const auto& params = call.params();
        const auto goodsId = GoodsRoutes::existingGoodsId(db, params, "showOrder.goods.id");
        const auto paging = pagingOf(params, "pager", 15);
        auto list = Json::array();
        Json reply;
        // With showOrder.id the list holds at most that one post, and only on page 1. Its replies
        // are copied to the top-level "reploy", which is an empty array when the post is missing
        // or belongs to other goods.
        if (params.has("showOrder.id")) {
            auto post = db.queryOne("SELECT * FROM show_order WHERE id = ? AND goods_id = ?",
                                    {params.integer("showOrder.id"), goodsId});
            if (post && paging.pageNumber == 1) list.push_back(postOf(db, *post));
            reply["reploy"] = list.empty() ? Json::array() : list[0]["reploy"];
        } else {
            // Without showOrder.id the goods' posts are listed newest first, 15 per page unless
            // pager.* says otherwise.
            for (const auto& row : db.query("SELECT * FROM show_order WHERE goods_id = ?"
                                            " ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?",
                                            {goodsId, paging.pageSize, paging.offset()})) {
                list.push_back(postOf(db, row));
            }
        }
        reply["list"] = list;
        call.ok(reply);
    });

    shop.post("show_order!reply.action", [](Call& call) {
        auto& db = call.context().db;
        const auto memberId = call.member();
        const auto& params = call.params();
        const auto showOrderId = params.integer("showOrder.id");
        // Sent as typed: a text of blanks is a reply too.
        const auto content = params.requiredText("showOrder.content");
        if (catalogue::characterCount(content) > kMaxReplyCharacters)
            throw ApiError(kBadRequest, "回复内容过长");
        // Checked only for existence, so any logged-in member may reply to any post.
        if (!db.queryOne("SELECT id FROM show_order WHERE id = ?", {showOrderId})) {
            throw ApiError(kNotFound, "晒单不存在");
        }
        db.insert(
            "INSERT INTO show_order_reply (show_order_id, member_id, username, content) VALUES (?, ?, ?, ?)",
            {showOrderId, memberId, catalogue::memberDisplayName(db, memberId), content});
        call.ok();
    });

    shop.post("show_order!save.action", [](Call& call) {
        auto& db = call.context().db;
        const auto memberId = call.member();
        const auto& params = call.params();
        const auto goodsId = GoodsRoutes::existingGoodsId(db, params, "showOrder.goods.id");
        std::optional<std::int64_t> orderId;
        if (params.has("order.id")) orderId = params.integer("order.id");
        // The order is optional. When it is given, CatalogueOrderCheck::requireOrdered checks it
        // against this member and goods before anything else is read.
        if (orderId) CatalogueOrderCheck::requireOrdered(db, memberId, *orderId, goodsId);
        const auto title = params.requiredText("showOrder.title");
        const auto content = params.requiredText("showOrder.content");
        if (catalogue::characterCount(title) > kMaxTitleCharacters) throw ApiError(kBadRequest, "标题过长");
        if (catalogue::characterCount(content) > kMaxContentCharacters)
            throw ApiError(kBadRequest, "晒单内容过长");
        const auto stated = statedPictureCount(params);
        if (stated > kMaxPictures) throw ApiError(kBadRequest, "晒单最多上传3张图片");
        // A post tied to an order is refused when the same member already posted for that order
        // and goods. Posts with no order are never refused this way.
        if (orderId &&
            db.queryOne("SELECT id FROM show_order WHERE member_id = ? AND order_id = ? AND goods_id = ?",
                        {memberId, *orderId, goodsId})) {
            throw ApiError(kBadRequest, "该商品已晒单");
        }

        // Pictures are written only after every check above has passed, and before the transaction
        // that records them.
        auto paths = storePictures(call.request(), call.context().pictures, stated);
        db.transaction([&] {
            auto id = db.insert(
                "INSERT INTO show_order (goods_id, member_id, order_id, username, title, content)"
                " VALUES (?, ?, ?, ?, ?, ?)",
                {goodsId, memberId, orderId, catalogue::memberDisplayName(db, memberId), title, content});
            // Positions start at 0 and follow the order of the parts, which is the order postOf
            // returns the images in.
            for (std::size_t i = 0; i < paths.size(); ++i) {
                db.insert("INSERT INTO show_order_image (show_order_id, position, path) VALUES (?, ?, ?)",
                          {id, static_cast<std::int64_t>(i), catalogue::imagePath(paths[i])});
            }
        });
        call.ok();
    });
}

}  // namespace server
