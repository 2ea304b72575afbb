#include "server/modules/MemberModule.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/core/Pictures.h"
#include "server/core/Sessions.h"

namespace server {

namespace {

constexpr int kLoginRefused = 403;

std::string hexOf(const unsigned char* bytes, unsigned int size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

std::string digestHex(const EVP_MD* type, const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, type, nullptr) != 1) {
        throw std::runtime_error("digest failed");
    }
    return hexOf(digest, size);
}

bool isMd5Hex(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

Json loginReply(const DbRow& member, const std::string& baseUrl) {
    std::string image = member.text("image_path");
    return {{"userid", member.integer("id")},
            {"bbsuserid", member.integer("id")},
            {"isAdmin", member.integer("is_admin") != 0},
            {"username", member.text("username")},
            {"imageUrl", image.empty() ? std::string() : baseUrl + "/" + image}};
}

}  // namespace

std::string MemberModule::md5Hex(const std::string& text) { return digestHex(EVP_md5(), text); }

std::string MemberModule::passwordHash(const std::string& salt, const std::string& md5Hex) {
    return digestHex(EVP_sha256(), salt + ":" + md5Hex);
}

void MemberModule::storePassword(Database& db, std::int64_t memberId, const std::string& md5Hex) {
    std::string salt = randomHex(8);
    db.run("UPDATE members SET password_salt = ?, password_hash = ? WHERE id = ?",
           {salt, passwordHash(salt, md5Hex), memberId});
}

bool MemberModule::passwordMatches(Database& db, std::int64_t memberId, const std::string& md5Hex) {
    auto row = db.queryOne("SELECT password_salt, password_hash FROM members WHERE id = ?", {memberId});
    return row && isMd5Hex(md5Hex) && passwordHash(row->text("password_salt"), md5Hex) == row->text("password_hash");
}

void MemberModule::createTables(Database& db) {
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS members (
  id INTEGER PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,          -- the mobile number
  password_salt TEXT NOT NULL DEFAULT '',
  password_hash TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL DEFAULT '',          -- nick name
  email TEXT NOT NULL DEFAULT '',
  sex INTEGER NOT NULL DEFAULT 1,         -- 1 male, 0 female
  sign TEXT NOT NULL DEFAULT '',
  address TEXT NOT NULL DEFAULT '',
  zip_code TEXT NOT NULL DEFAULT '',
  area_id INTEGER,
  image_path TEXT NOT NULL DEFAULT '',    -- relative to the host root
  balance REAL NOT NULL DEFAULT 0,
  shop_points INTEGER NOT NULL DEFAULT 0,
  forum_points INTEGER NOT NULL DEFAULT 0,
  is_admin INTEGER NOT NULL DEFAULT 0,
  third_account TEXT UNIQUE,
  created_at TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
)");
}

void MemberModule::seed(Database& db, const SeedContext& seed) {
    auto members = seed.loadJson("members.json");
    for (const auto& member : members) {
        std::string avatar = seed.pictures.drawPicture("avatars/" + member.at("username").get<std::string>(),
                                                       member.at("name").get<std::string>(),
                                                       member.at("colour").get<std::uint32_t>(), 120, 120);
        auto id = db.insert(
            "INSERT INTO members (id, username, name, email, sex, sign, address, image_path, balance,"
            " shop_points, forum_points, is_admin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {member.at("id").get<std::int64_t>(), member.at("username").get<std::string>(),
             member.at("name").get<std::string>(), member.at("email").get<std::string>(),
             member.at("sex").get<int>(), member.at("sign").get<std::string>(),
             member.at("address").get<std::string>(), avatar, member.at("balance").get<double>(),
             member.at("shopPoints").get<int>(), member.at("forumPoints").get<int>(),
             member.at("isAdmin").get<bool>() ? 1 : 0});
        storePassword(db, id, md5Hex(member.at("password").get<std::string>()));
    }
}

void MemberModule::registerRoutes(httplib::Server& http, ServerContext& context) {
    Routes shop(http, context, kShopApi);

    shop.any("login.action", [](Call& call) {
        auto& db = call.context().db;
        auto username = call.params().requiredText("member.username");
        auto password = call.params().requiredText("member.password");
        auto member = db.queryOne("SELECT * FROM members WHERE username = ?", {username});
        if (!member || !passwordMatches(db, member->integer("id"), password)) {
            throw ApiError(kLoginRefused, "用户名或密码错误");
        }
        call.logIn(member->integer("id"));
        call.ok(loginReply(*member, call.context().baseUrl));
    });

    shop.any("logout.action", [](Call& call) {
        call.logOut();
        call.ok();
    });

    shop.any("member!getPoint.action", [](Call& call) {
        auto member = call.context().db.queryOne("SELECT shop_points, forum_points FROM members WHERE id = ?",
                                                 {call.member()});
        if (!member) throw ApiError(kNotLoggedIn, "未登录");
        call.ok({{"shopPoint", member->integer("shop_points")}, {"forumPoint", member->integer("forum_points")}});
    });
}

}  // namespace server
