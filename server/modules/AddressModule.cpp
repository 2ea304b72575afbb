/*
 * Owns the region tree and members' delivery addresses. It creates the areas and receivers tables,
 * seeds them from areas.json and addresses.json, and registers the shop calls that list, add, edit
 * and delete addresses, choose the default one and return the whole region tree. The address calls
 * other than the list check the address against the calling member's id, and add and edit accept
 * only a third-level region. Add, edit and delete run their reads and writes inside one
 * transaction.
 */
#include "server/modules/AddressModule.h"

#include <functional>
#include <map>
#include <vector>

#include "server/core/Api.h"
#include "server/core/Database.h"

namespace server {

namespace {

// The status of every refusal for a missing address field or a region that is not a district, in
// add and edit alike.
constexpr int kIncompleteAddress = 408;

// Address rows joined with their district, city and province.
constexpr const char* kAddressSelect =
    "SELECT r.id, r.name, r.mobile, r.zip_code, r.area_id, r.address, r.is_default,"
    " p.name || c.name || d.name AS addressinfo, p.delivery_fee AS deliveryfee"
    " FROM receivers r JOIN areas d ON d.id = r.area_id JOIN areas c ON c.id = d.parent_id"
    " JOIN areas p ON p.id = c.parent_id";

// Ids go out as strings and the default flag as a boolean, under the key "isdefual" as written.
// addressinfo is the province, city and district names joined, and deliveryfee is the province's
// fee.
Json addressJson(const DbRow& row) {
    return {{"id", std::to_string(row.integer("id"))},
            {"areaid", std::to_string(row.integer("area_id"))},
            {"name", row.text("name")},
            {"phone", row.text("mobile")},
            {"zipcode", row.text("zip_code")},
            {"isdefual", row.integer("is_default") != 0},
            {"address", row.text("address")},
            {"addressinfo", row.text("addressinfo")},
            {"deliveryfee", row.real("deliveryfee")}};
}

// The district id of a request: it must name a district (a region of the third level).
std::int64_t requiredDistrict(Database& db, const Params& params) {
    // A missing areaId and one that is not a district get the same refusal.
    if (!params.has("areaId")) throw ApiError(kIncompleteAddress, "请填写完整的收获地址");
    auto areaId = params.integer("areaId");
    // A district has two levels above it and the top one has no parent, so a city or province id
    // fails either the joins or the IS NULL test.
    auto district = db.queryOne(
        "SELECT d.id FROM areas d JOIN areas c ON c.id = d.parent_id JOIN areas p ON p.id = c.parent_id"
        " WHERE d.id = ? AND p.parent_id IS NULL",
        {areaId});
    if (!district) throw ApiError(kIncompleteAddress, "请填写完整的收获地址");
    return areaId;
}

// The member's address named by "id", or 404.
std::int64_t ownAddressId(Call& call, std::int64_t memberId) {
    // Because member_id is checked here, another member's address is refused just like one that
    // does not exist.
    auto id = call.params().integer("id");
    if (!call.context().db.queryOne("SELECT id FROM receivers WHERE id = ? AND member_id = ?",
                                    {id, memberId})) {
        throw ApiError(kNotFound, "地址不存在");
    }
    return id;
}

bool boolParam(const Params& params, std::string_view key) {
    auto text = params.text(key);
    // Any other text counts as false.
    return text == "1" || text == "true" || text == "YES" || text == "yes";
}

void makeDefault(Database& db, std::int64_t memberId, std::int64_t addressId) {
    // One statement sets the flag to 1 on the chosen row and to 0 on every other row of the
    // member, since (id = ?) evaluates to 1 or 0.
    db.run("UPDATE receivers SET is_default = (id = ?) WHERE member_id = ?", {addressId, memberId});
}

Json regionTree(Database& db) {
    auto rows = db.query("SELECT id, parent_id, name FROM areas ORDER BY id");
    // Children follow their parents in id order, so one pass builds the tree.
    std::map<std::int64_t, std::vector<std::int64_t>> children;
    std::map<std::int64_t, const DbRow*> byId;
    std::vector<std::int64_t> roots;
    for (const auto& row : rows) {
        byId[row.integer("id")] = &row;
        if (row.isNull("parent_id"))
            roots.push_back(row.integer("id"));
        else
            children[row.integer("parent_id")].push_back(row.integer("id"));
    }
    // Recurses from each root; children keep the id order in which they were collected, and each
    // node's id is a string.
    std::function<Json(std::int64_t)> node = [&](std::int64_t id) {
        Json kids = Json::array();
        for (auto child : children[id]) kids.push_back(node(child));
        return Json{{"id", std::to_string(id)}, {"name", byId[id]->text("name")}, {"children", kids}};
    };
    Json list = Json::array();
    for (auto root : roots) list.push_back(node(root));
    return list;
}

}  // namespace

std::optional<DbRow> AddressModule::addressOf(Database& db, std::int64_t memberId, std::int64_t addressId) {
    // The same joined columns as the list, limited to one address of one member; empty when that
    // member does not own the address.
    return db.queryOne(std::string(kAddressSelect) + " WHERE r.id = ? AND r.member_id = ?",
                       {addressId, memberId});
}

void AddressModule::createTables(Database& db) {
    // IF NOT EXISTS lets this run on a database that already has the tables.
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS areas (
  id INTEGER PRIMARY KEY,
  parent_id INTEGER REFERENCES areas(id),  -- none for a province
  name TEXT NOT NULL,
  delivery_fee REAL NOT NULL DEFAULT 0     -- used on provinces
);
CREATE TABLE IF NOT EXISTS receivers (
  id INTEGER PRIMARY KEY,
  member_id INTEGER NOT NULL REFERENCES members(id),
  name TEXT NOT NULL,
  mobile TEXT NOT NULL,
  zip_code TEXT NOT NULL DEFAULT '',
  area_id INTEGER NOT NULL REFERENCES areas(id),
  address TEXT NOT NULL,
  is_default INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS receivers_by_member ON receivers(member_id);
)");
}

void AddressModule::seed(Database& db, const SeedContext& seed) {
    std::function<void(const Json&, std::optional<std::int64_t>)> insertRegion =
        [&](const Json& region, std::optional<std::int64_t> parent) {
            // Each region is inserted before its children so that they get its new id as
            // parent_id; a region without deliveryFee gets 0.
            auto id =
                db.insert("INSERT INTO areas (parent_id, name, delivery_fee) VALUES (?, ?, ?)",
                          {parent, region.at("name").get<std::string>(), region.value("deliveryFee", 0.0)});
            for (const auto& child : region.value("children", Json::array())) insertRegion(child, id);
        };
    for (const auto& province : seed.loadJson("areas.json")) insertRegion(province, std::nullopt);

    for (const auto& address : seed.loadJson("addresses.json")) {
        // A seed address names its district by name, matched only among regions whose parent has a
        // parent, so a province or city of the same name is not picked.
        auto district = db.queryOne(
            "SELECT d.id FROM areas d JOIN areas c ON c.id = d.parent_id WHERE d.name = ? AND c.parent_id IS "
            "NOT NULL",
            {address.at("district").get<std::string>()});
        db.insert(
            "INSERT INTO receivers (member_id, name, mobile, zip_code, area_id, address, is_default)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)",
            {address.at("memberId").get<std::int64_t>(), address.at("name").get<std::string>(),
             address.at("mobile").get<std::string>(), address.at("zipCode").get<std::string>(),
             district->integer("id"), address.at("address").get<std::string>(),
             address.at("isDefault").get<bool>() ? 1 : 0});
    }
}

void AddressModule::registerRoutes(httplib::Server& http, ServerContext& context) {
    Routes shop(http, context, kShopApi);

    shop.any("receiver!list.action", [](Call& call) {
        // Only the calling member's addresses, lowest id first.
        auto rows = call.context().db.query(
            std::string(kAddressSelect) + " WHERE r.member_id = ? ORDER BY r.id", {call.member()});
        Json list = Json::array();
        for (const auto& row : rows) list.push_back(addressJson(row));
        call.ok({{"list", list}});
    });

    shop.post("receiver!add.action", [](Call& call) {
        auto memberId = call.member();
        const auto& params = call.params();
        auto& db = call.context().db;
        // Name, mobile and street address are required; the zip code is not checked.
        for (const char* key : {"receiver.name", "receiver.mobile", "receiver.address"}) {
            if (!params.has(key)) throw ApiError(kIncompleteAddress, "请填写完整的收获地址");
        }
        auto areaId = requiredDistrict(db, params);
        db.transaction([&] {
            // Whether this is the member's first address is read in the same transaction as the
            // insert.
            bool first = !db.queryOne("SELECT id FROM receivers WHERE member_id = ?", {memberId});
            auto id = db.insert(
                "INSERT INTO receivers (member_id, name, mobile, zip_code, area_id, address) VALUES (?, ?, "
                "?, ?, ?, ?)",
                {memberId, params.text("receiver.name"), params.text("receiver.mobile"),
                 params.text("receiver.zipCode"), areaId, params.text("receiver.address")});
            // The first address is the default one, so checkout always has one to offer.
            if (first || boolParam(params, "receiver.isDefault")) makeDefault(db, memberId, id);
        });
        call.ok();
    });

    // Edits what the request names; an empty street address keeps the old one.
    shop.post("receiver!edit.action", [](Call& call) {
        auto memberId = call.member();
        auto id = ownAddressId(call, memberId);
        const auto& params = call.params();
        auto& db = call.context().db;
        for (const char* key : {"receiver.name", "receiver.mobile"}) {
            if (!params.has(key)) throw ApiError(kIncompleteAddress, "请填写完整的收获地址");
        }
        auto areaId = requiredDistrict(db, params);
        db.transaction([&] {
            // The street address is bound twice, once for the empty test and once as the new
            // value. The zip code is overwritten even when empty.
            db.run(
                "UPDATE receivers SET name = ?, mobile = ?, zip_code = ?, area_id = ?,"
                " address = CASE WHEN ? = '' THEN address ELSE ? END WHERE id = ?",
                {params.text("receiver.name"), params.text("receiver.mobile"),
                 params.text("receiver.zipCode"), areaId, params.text("receiver.address"),
                 params.text("receiver.address"), id});
            // Without the flag the default stays where it was, so an edit never clears it.
            if (boolParam(params, "receiver.isDefault")) makeDefault(db, memberId, id);
        });
        call.ok();
    });

    shop.any("receiver!delete.action", [](Call& call) {
        auto memberId = call.member();
        auto id = ownAddressId(call, memberId);
        auto& db = call.context().db;
        db.transaction([&] {
            // The row exists, since ownAddressId has already checked it.
            bool wasDefault =
                db.queryOne("SELECT is_default FROM receivers WHERE id = ?", {id})->integer("is_default");
            db.run("DELETE FROM receivers WHERE id = ?", {id});
            // Another address takes over as default.
            if (wasDefault) {
                // The member's lowest remaining id becomes the default; with no address left the
                // update matches nothing.
                db.run(
                    "UPDATE receivers SET is_default = 1 WHERE id = (SELECT MIN(id) FROM receivers WHERE "
                    "member_id = ?)",
                    {memberId});
            }
        });
        call.ok();
    });

    shop.post("receiver!def.action", [](Call& call) {
        auto memberId = call.member();
        auto id = ownAddressId(call, memberId);
        // No transaction is opened here, since makeDefault is a single statement.
        makeDefault(call.context().db, memberId, id);
        call.ok();
    });

    // Returns every region as one nested tree, the same for every member.
    shop.any("area!all.action", [](Call& call) { call.ok({{"list", regionTree(call.context().db)}}); });
}

}  // namespace server
