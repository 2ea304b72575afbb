/*
 * Serves three customer services over the shop API: feedback stored with or without a member, a
 * search of stores around a point, and a paged message centre. createTables must run before seed
 * and before any route is used, since all three read or write the feedback, stores and
 * system_messages tables it makes. seed fills stores and messages from service.json, and the store
 * search uses distanceMetres to filter and sort every store row in memory.
 */
#include "server/modules/ServiceModule.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <fmt/format.h>

#include "server/core/Api.h"
#include "server/core/Database.h"

namespace server {

namespace {

// The limit is in UTF-8 characters as counted by characterCount, so 2000 Chinese characters pass
// even though they take about 6000 bytes.
constexpr std::size_t kMaxFeedbackLength = 2000;
// Upper bound for the requested search radius; larger values are clamped down to it rather than
// refused.
constexpr double kMaxSearchDistance = 100000;  // metres

// Both bounds are inclusive, so the poles and the antimeridian count as valid points.
bool validCoordinate(double longitude, double latitude) {
    return longitude >= -180 && longitude <= 180 && latitude >= -90 && latitude <= 90;
}

// UTF-8 characters, not bytes.
std::size_t characterCount(const std::string& text) {
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so each character is counted
    // once by its lead byte: "é" is 0xC3 0xA9 and counts as 1.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

// Uses the haversine formula on a sphere of radius 6371 km, so one degree of latitude along a
// meridian gives 2 × 6371000 × asin(sin(0.5°)) ≈ 111195 m.
double ServiceModule::distanceMetres(double longitude1, double latitude1, double longitude2,
                                     double latitude2) {
    constexpr double kEarthRadius = 6371000;
    auto radians = [](double degrees) { return degrees * std::numbers::pi / 180; };
    double dLat = radians(latitude2 - latitude1);
    double dLon = radians(longitude2 - longitude1);
    double a = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(radians(latitude1)) *
                                                             std::cos(radians(latitude2)) *
                                                             std::sin(dLon / 2) * std::sin(dLon / 2);
    // The min keeps the asin argument at most 1 when rounding pushes sqrt(a) just past it, as it
    // can for nearly antipodal points; without it asin would return NaN.
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

void ServiceModule::createTables(Database& db) {
    // IF NOT EXISTS lets this run on every start without touching existing rows.
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS feedback (
  id INTEGER PRIMARY KEY,
  member_id INTEGER,                      -- none when sent logged out
  content TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
CREATE TABLE IF NOT EXISTS stores (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  address TEXT NOT NULL,
  description TEXT NOT NULL,
  phone TEXT NOT NULL,
  longitude REAL NOT NULL,
  latitude REAL NOT NULL
);
CREATE TABLE IF NOT EXISTS system_messages (
  id INTEGER PRIMARY KEY,
  member_id INTEGER,                      -- none: for every member
  content TEXT NOT NULL,
  message_type TEXT NOT NULL,             -- 'system' or 'logistics'
  created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
)");
}

void ServiceModule::seed(Database& db, const SeedContext& seed) {
    auto data = seed.loadJson("service.json");
    for (const auto& store : data.at("stores")) {
        db.insert(
            "INSERT INTO stores (name, address, description, phone, longitude, latitude) VALUES (?, ?, ?, ?, "
            "?, ?)",
            {store.at("name").get<std::string>(), store.at("address").get<std::string>(),
             store.at("description").get<std::string>(), store.at("phone").get<std::string>(),
             store.at("longitude").get<double>(), store.at("latitude").get<double>()});
    }
    for (const auto& message : data.at("messages")) {
        std::optional<std::int64_t> memberId;
        // A message without memberId is stored with a NULL member and is shown to every member by
        // the message centre.
        if (message.contains("memberId")) memberId = message.at("memberId").get<std::int64_t>();
        // The "-N hours" modifier dates the message N hours before now, so hoursAgo 3 gives a
        // created_at three hours in the past.
        db.insert(
            "INSERT INTO system_messages (member_id, content, message_type, created_at)"
            " VALUES (?, ?, ?, datetime('now', 'localtime', ?))",
            {memberId, message.at("content").get<std::string>(), message.at("type").get<std::string>(),
             fmt::format("-{} hours", message.at("hoursAgo").get<int>())});
    }
}

void ServiceModule::registerRoutes(httplib::Server& http, ServerContext& context) {
    Routes shop(http, context, kShopApi);

    shop.post("leave_message!save.action", [](Call& call) {
        // The member is optional here: feedback sent while logged out is stored with no member.
        auto content = call.params().requiredText("msg.content");
        if (characterCount(content) > kMaxFeedbackLength) throw ApiError(kBadRequest, "内容过长");
        call.context().db.insert("INSERT INTO feedback (member_id, content) VALUES (?, ?)",
                                 {call.optionalMember(), content});
        call.ok();
    });

    // Stores within "distance" metres of the point, nearest first.
    shop.any("store_manager!list.action", [](Call& call) {
        const auto& params = call.params();
        auto longitude = params.number("x_position");
        auto latitude = params.number("y_position");
        // A missing distance means 10000 m, and a negative one becomes 0, which finds only stores
        // exactly at the point.
        auto distance = std::clamp(params.number("distance", 10000), 0.0, kMaxSearchDistance);
        if (!validCoordinate(longitude, latitude)) throw ApiError(kBadRequest, "坐标无效");
        struct Found {
            double metres;
            Json store;
        };
        std::vector<Found> found;
        for (const auto& row : call.context().db.query("SELECT * FROM stores")) {
            // Every store row is measured. Rows beyond the radius are dropped, and the rest keep
            // their exact distance for sorting.
            double metres = distanceMetres(longitude, latitude, row.real("longitude"), row.real("latitude"));
            if (metres > distance) continue;
            found.push_back({metres,
                             {{"id", std::to_string(row.integer("id"))},
                              {"name", row.text("name")},
                              {"address", row.text("address")},
                              {"description", row.text("description")},
                              {"phone", row.text("phone")},
                              {"x_position", row.real("longitude")},
                              {"y_position", row.real("latitude")},
                              {"distance", std::round(metres)}}});
        }
        std::sort(found.begin(), found.end(),
                  [](const Found& a, const Found& b) { return a.metres < b.metres; });
        Json list = Json::array();
        for (auto& store : found) list.push_back(std::move(store.store));
        call.ok({{"storeList", list}});
    });

    // The phone pages with pager.*, the tablet with page.*.
    shop.any("message_center!getMessagePage.action", [](Call& call) {
        auto memberId = call.member();
        const auto& params = call.params();
        // pager.* is used unless only page.pageSize is sent, so a request carrying both prefixes
        // pages by pager.*.
        bool tablet = !params.has("pager.pageSize") && params.has("page.pageSize");
        auto paging = pagingOf(params, tablet ? "page" : "pager", 10);
        auto& db = call.context().db;
        // The total counts every message visible to the member, broadcast and personal, not just
        // the current page.
        auto total = db.queryOne(
            "SELECT COUNT(*) AS n FROM system_messages WHERE member_id IS NULL OR member_id = ?", {memberId});
        auto rows = db.query(
            "SELECT id, content, message_type, created_at FROM system_messages WHERE member_id IS NULL OR "
            "member_id = ?"
            " ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?",
            {memberId, paging.pageSize, paging.offset()});
        Json list = Json::array();
        for (const auto& row : rows) {
            list.push_back({{"id", std::to_string(row.integer("id"))},
                            {"content", row.text("content")},
                            {"time", row.text("created_at")},
                            {"messageType", row.text("message_type")}});
        }
        call.ok({{"messageList", list}, {"totalcount", total->integer("n")}});
    });
}

}  // namespace server
