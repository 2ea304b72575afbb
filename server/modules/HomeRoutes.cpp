/*
 * Registers the home tab's three requests on the shop routes. The banner and focus feed goes
 * through the reply cache. The daily sign-in and the push-token upload write to the database on
 * each call.
 */
#include "server/modules/HomeRoutes.h"

#include <algorithm>

#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/core/ReplyCache.h"

namespace server {

namespace {

// Upper bounds on the uploaded device token and terminal type; a longer value is refused before
// any write.
constexpr std::size_t kMaxTokenLength = 200;
constexpr std::size_t kMaxTerminalTypeLength = 20;

// True when every character is a hex digit of either case; an empty string also passes, since
// all_of over no elements is true.
bool isHex(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

bool isWord(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

}  // namespace

void HomeRoutes::registerOn(Routes& shop, ReplyCache& lists) {
    // Built inside lists.cached; both lists sort by position and then id, so ties keep a stable
    // order.
    shop.get("mobie_manager!list.action", lists.cached([](Call& call) {
        auto& db = call.context().db;
        auto banners = Json::array();
        for (const auto& row :
             db.query("SELECT id, kind, banner_path, poster_path FROM activity ORDER BY position, id")) {
            banners.push_back({{"imgPath", row.text("banner_path")},
                               {"type", row.text("kind")},
                               {"activityId", row.text("id")},
                               {"poster", row.text("poster_path")}});
        }
        auto focus = Json::array();
        for (const auto& row :
             db.query("SELECT goods_id, image_path FROM home_focus ORDER BY position, id")) {
            focus.push_back({{"imgPath", row.text("image_path")}, {"goodsId", row.text("goods_id")}});
        }
        call.ok({{"activityList", banners}, {"focusList", focus}});
    }));

    shop.get("registr.action", [](Call& call) {
        auto& db = call.context().db;
        const auto memberId = call.member();
        // The check, insert, award and read-back share one transaction, so a second call on the
        // same server-local day throws before anything is written.
        auto total = db.transaction([&] {
            if (db.queryOne("SELECT day FROM sign_in WHERE member_id = ? AND day = date('now', 'localtime')",
                            {memberId})) {
                throw ApiError(kAlreadySignedIn, "今天您已签到过了，明天再来哦");
            }
            db.insert("INSERT INTO sign_in (member_id, day, points) VALUES (?, date('now', 'localtime'), ?)",
                      {memberId, kSignInPoints});
            db.run("UPDATE members SET shop_points = shop_points + ? WHERE id = ?",
                   {kSignInPoints, memberId});
            auto member = db.queryOne("SELECT shop_points FROM members WHERE id = ?", {memberId});
            // The total after the award, e.g. 94 before gives 100; a missing member row yields 0.
            return member ? member->integer("shop_points") : 0;
        });
        call.ok({{"points", kSignInPoints}, {"shopPoint", total}});
    });

    shop.get("remote_notification!save.action", [](Call& call) {
        const auto& params = call.params();
        const auto token = params.requiredText("driverToKen");
        const auto terminal = params.requiredText("terminalType");
        if (token.size() > kMaxTokenLength || !isHex(token)) throw ApiError(kBadRequest, "设备标识格式错误");
        if (terminal.size() > kMaxTerminalTypeLength || !isWord(terminal))
            throw ApiError(kBadRequest, "终端类型无效");
        // One row per token: uploading a known token again replaces its terminal type and owner
        // and touches updated_at.
        call.context().db.run(
            "INSERT INTO push_token (token, terminal_type, member_id) VALUES (?, ?, ?)"
            " ON CONFLICT(token) DO UPDATE SET terminal_type = excluded.terminal_type,"
            " member_id = excluded.member_id, updated_at = datetime('now', 'localtime')",
            {token, terminal, call.optionalMember()});
        call.ok();
    });
}

}  // namespace server
