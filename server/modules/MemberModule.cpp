/*
 * Implements the member module: its tables and seed data, and the shop routes for login,
 * registration, password retrieval and change, points and coupons. Passwords arrive as MD5 hex
 * text and are stored as a salted SHA-256 of it; storePassword writes that form and
 * passwordMatches recomputes it. Outside accounts are proved by an HMAC token and bound through
 * bindOutsideAccount. Registration and retrieval run in two steps through MemberSmsCodes: a send
 * request, then a request that consumes the code. Retrieval then adds a third step, where a reset
 * token carries the check to the password edit.
 */
#include "server/modules/MemberModule.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <regex>
#include <stdexcept>

#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/core/Pictures.h"
#include "server/core/Sessions.h"
#include "server/core/Settings.h"
#include "server/modules/MemberSmsCodes.h"

namespace server {

namespace {

// Reply statuses of this module; 210 and 802 are the codes the clients expect for a repeated code
// request and an unbound outside account.
constexpr int kLoginRefused = 403;
constexpr int kUnknownMember = 404;
constexpr int kWrongCode = 406;
constexpr int kAlreadyExists = 409;
constexpr int kCodeAlreadySent = 210;
constexpr int kOutsideAccountNotBound = 802;

constexpr const char* kDefaultThirdLoginKey = "tamvo-test-third-login-key";

// Two lower-case hex digits per byte, high nibble first, so n bytes give 2n characters.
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
    // EVP_Digest returns 1 on success; any other result throws instead of hashing an unfilled
    // buffer.
    if (EVP_Digest(data.data(), data.size(), digest, &size, type, nullptr) != 1) {
        throw std::runtime_error("digest failed");
    }
    return hexOf(digest, size);
}

// Lengths are compared first, because CRYPTO_memcmp needs equal sizes; the bytes are then compared
// without stopping at the first difference.
bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool isMd5Hex(const std::string& text) {
    // Exactly 32 lower-case hex digits, the form md5Hex produces; upper-case text does not match.
    static const std::regex pattern("[0-9a-f]{32}");
    return std::regex_match(text, pattern);
}

// A region of the area tree with the names of it and the regions above it,
// from the province down, joined as the region pickers join them.
struct Region {
    std::int64_t id = 0;
    std::string names;
    bool isDistrict = false;  // the third level, where a delivery address lies
};

// Walks up the parent_id chain, prepending each name, so the result reads from the top region
// down. A district whose chain is district, city, province takes three passes, giving levels 3 and
// isDistrict true. Any id with no row makes the whole result nullopt.
std::optional<Region> regionOf(Database& db, std::int64_t areaId) {
    Region region{areaId, {}, false};
    int levels = 0;
    for (std::optional<std::int64_t> id = areaId; id; ++levels) {
        auto area = db.queryOne("SELECT parent_id, name FROM areas WHERE id = ?", {*id});
        if (!area) return std::nullopt;
        region.names = area->text("name") + region.names;
        id = area->isNull("parent_id") ? std::nullopt : std::optional(area->integer("parent_id"));
    }
    region.isDistrict = levels == 3;
    return region;
}

std::string requiredMobile(const Params& params) {
    // Eleven digits starting with 1; regex_match requires the whole string to match.
    static const std::regex pattern("1[0-9]{10}");
    auto mobile = params.requiredText("member.username");
    if (!std::regex_match(mobile, pattern)) throw ApiError(kBadRequest, "请输入正确手机号码");
    return mobile;
}

// A new password as typed: 6 to 16 characters.
std::string requiredNewPassword(const Params& params, std::string_view key) {
    auto password = params.requiredText(key);
    if (password.size() < 6 || password.size() > 16) throw ApiError(kBadRequest, "密码长度应为6-16位");
    return password;
}

// `userid` is sent as text and `bbsuserid` as a number, both from the same id. An empty image_path
// gives an empty imageUrl instead of a bare base URL.
Json loginReply(const DbRow& member, const std::string& baseUrl) {
    std::string image = member.text("image_path");
    return {{"userid", std::to_string(member.integer("id"))},
            {"bbsuserid", member.integer("id")},
            {"isAdmin", member.integer("is_admin") != 0},
            {"username", member.text("username")},
            {"imageUrl", image.empty() ? std::string() : baseUrl + "/" + image}};
}

// Binds an outside account to `memberId` when the request names one with a valid token.
void bindOutsideAccount(Call& call, std::int64_t memberId) {
    const auto& params = call.params();
    // No member.thirdAccount means nothing to bind, and the caller goes on without error.
    if (!params.has("member.thirdAccount")) return;
    auto account = params.requiredText("member.thirdAccount");
    if (!MemberModule::thirdLoginTokenValid(call.context().settings, account,
                                            params.text("member.thirdToken"))) {
        throw ApiError(kLoginRefused, "第三方账号验证失败");
    }
    auto& db = call.context().db;
    // Re-binding the account the member already holds passes; only a different owner is refused,
    // and the third_account column is UNIQUE as well.
    auto owner = db.queryOne("SELECT id FROM members WHERE third_account = ?", {account});
    if (owner && owner->integer("id") != memberId)
        throw ApiError(kAlreadyExists, "该第三方账号已绑定其他账户");
    db.run("UPDATE members SET third_account = ? WHERE id = ?", {account, memberId});
}

Json couponJson(const DbRow& coupon) {
    // `status` takes the computed `state` column, so expired coupons report 5 even when the stored
    // status is still 1 or 2.
    return {{"couponnum", coupon.text("coupon_num")},
            {"couponsid", std::to_string(coupon.integer("id"))},
            {"name", coupon.text("name")},
            {"money", coupon.real("money")},
            {"status", coupon.integer("state")},
            {"enddate", coupon.text("end_date")},
            {"validcode", coupon.text("valid_code")}};
}

}  // namespace

std::string MemberModule::md5Hex(const std::string& text) {
    return digestHex(EVP_md5(), text);
}

void MemberModule::storePassword(Database& db, std::int64_t memberId, const std::string& md5Hex) {
    // A fresh salt on every store, so two members with the same password get different hashes; the
    // hash text is the salt, a colon, then the MD5 text.
    std::string salt = randomHex(8);
    db.run("UPDATE members SET password_salt = ?, password_hash = ? WHERE id = ?",
           {salt, digestHex(EVP_sha256(), salt + ":" + md5Hex), memberId});
}

bool MemberModule::passwordMatches(Database& db, std::int64_t memberId, const std::string& md5Hex) {
    auto row = db.queryOne("SELECT password_salt, password_hash FROM members WHERE id = ?", {memberId});
    // A missing member or a value that is not MD5 hex fails before any hashing.
    if (!row || !isMd5Hex(md5Hex)) return false;
    return sameText(digestHex(EVP_sha256(), row->text("password_salt") + ":" + md5Hex),
                    row->text("password_hash"));
}

std::string MemberModule::thirdLoginToken(const Settings& settings, const std::string& account) {
    // Uses kDefaultThirdLoginKey when the setting is absent.
    std::string key = settings.value("thirdLoginKey", kDefaultThirdLoginKey);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // HMAC returns null on failure. With SHA-256 the MAC is 32 bytes, so the token is 64 hex
    // characters.
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(account.data()), account.size(), mac, &size)) {
        throw std::runtime_error("hmac failed");
    }
    return hexOf(mac, size);
}

bool MemberModule::thirdLoginTokenValid(const Settings& settings, const std::string& account,
                                        const std::string& token) {
    // An empty account or token is refused before the HMAC is computed.
    return !account.empty() && !token.empty() && sameText(thirdLoginToken(settings, account), token);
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
CREATE TABLE IF NOT EXISTS coupons (
  id INTEGER PRIMARY KEY,
  member_id INTEGER NOT NULL REFERENCES members(id),
  coupon_num TEXT NOT NULL UNIQUE,
  valid_code TEXT NOT NULL,
  name TEXT NOT NULL,
  money REAL NOT NULL,
  status INTEGER NOT NULL,                -- 1 not activated, 2 unused, 3 occupied, 4 used, 5 expired
  end_date TEXT NOT NULL,                 -- YYYY-MM-DD, last valid day
  order_id INTEGER                        -- the order holding or having used it
);
)");
    // The SMS code and reset-token tables are created with the member tables, so one call sets up
    // everything this module's routes use.
    MemberSmsCodes::createTables(db);
}

void MemberModule::seed(Database& db, const SeedContext& seed) {
    auto data = seed.loadJson("members.json");
    for (const auto& member : data.at("members")) {
        auto username = member.at("username").get<std::string>();
        std::string avatar =
            seed.pictures.drawPicture("avatars/" + username, member.at("name").get<std::string>(),
                                      member.at("colour").get<std::uint32_t>(), 120, 120);
        auto id = db.insert(
            "INSERT INTO members (id, username, name, email, sex, sign, address, image_path, balance,"
            " shop_points, forum_points, is_admin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {member.at("id").get<std::int64_t>(), username, member.at("name").get<std::string>(),
             member.at("email").get<std::string>(), member.at("sex").get<int>(),
             member.at("sign").get<std::string>(), member.at("address").get<std::string>(), avatar,
             member.at("balance").get<double>(), member.at("shopPoints").get<int>(),
             member.at("forumPoints").get<int>(), member.at("isAdmin").get<bool>() ? 1 : 0});
        // Seed passwords are plain text, so they pass through md5Hex first to match what clients
        // send.
        storePassword(db, id, md5Hex(member.at("password").get<std::string>()));
    }
    for (const auto& coupon : data.at("coupons")) {
        // Relative end dates keep the sample coupons valid (or expired) whenever it is seeded.
        db.run(
            "INSERT INTO coupons (member_id, coupon_num, valid_code, name, money, status, end_date)"
            " VALUES (?, ?, ?, ?, ?, ?, date('now', 'localtime', ?))",
            {coupon.at("memberId").get<std::int64_t>(), coupon.at("couponNum").get<std::string>(),
             coupon.at("validCode").get<std::string>(), coupon.at("name").get<std::string>(),
             coupon.at("money").get<double>(), coupon.at("status").get<int>(),
             std::to_string(coupon.at("endsInDays").get<int>()) + " days"});
    }
}

void MemberModule::registerRoutes(httplib::Server& http, ServerContext& context) {
    // Every route below is registered under kShopApi.
    Routes shop(http, context, kShopApi);

    // Password login; with member.thirdAccount (and its token) it also binds that outside account.
    shop.any("login.action", [](Call& call) {
        auto& db = call.context().db;
        auto username = call.params().requiredText("member.username");
        auto password = call.params().requiredText("member.password");
        // Selects every column because loginReply reads id, username, is_admin and image_path from
        // this row. The member.password value is checked as MD5 hex text, not hashed here.
        auto member = db.queryOne("SELECT * FROM members WHERE username = ?", {username});
        if (!member || !passwordMatches(db, member->integer("id"), password)) {
            throw ApiError(kLoginRefused, "用户名或密码错误");
        }
        // The binding comes before logIn, so a refused or taken outside account fails the login
        // and no session is opened.
        bindOutsideAccount(call, member->integer("id"));
        call.logIn(member->integer("id"));
        call.ok(loginReply(*member, call.context().baseUrl));
    });

    shop.any("login!thirdLogin.action", [](Call& call) {
        auto account = call.params().requiredText("member.thirdAccount");
        if (!thirdLoginTokenValid(call.context().settings, account,
                                  call.params().text("member.thirdToken"))) {
            throw ApiError(kLoginRefused, "第三方账号验证失败");
        }
        auto member = call.context().db.queryOne("SELECT * FROM members WHERE third_account = ?", {account});
        // A valid token for an account that no member holds gets 802, which is separate from the
        // 403 for a bad token.
        if (!member) throw ApiError(kOutsideAccountNotBound, "第三方账号尚未绑定");
        call.logIn(member->integer("id"));
        call.ok(loginReply(*member, call.context().baseUrl));
    });

    shop.any("logout.action", [](Call& call) {
        call.logOut();
        call.ok();
    });

    shop.any("register!smscode.action", [](Call& call) {
        auto mobile = requiredMobile(call.params());
        auto& db = call.context().db;
        // A registered number gets 409 before any code is sent. A number still inside the resend
        // window gets 210, while its earlier code stays live.
        if (db.queryOne("SELECT id FROM members WHERE username = ?", {mobile})) {
            throw ApiError(kAlreadyExists, "该手机号已注册");
        }
        if (!MemberSmsCodes::send(db, mobile, MemberSmsCodes::kRegister)) {
            throw ApiError(kCodeAlreadySent, "验证码已发送");
        }
        call.ok();
    });

    shop.post("register.action", [](Call& call) {
        const auto& params = call.params();
        auto mobile = requiredMobile(params);
        auto password = requiredNewPassword(params, "member.password");
        auto code = params.requiredText("code");
        auto& db = call.context().db;
        // An addressid that names no area gives no region, and registration goes on without an
        // area or address.
        const auto region =
            params.has("addressid") ? regionOf(db, params.integer("addressid")) : std::nullopt;
        const auto name = params.text("member.name", mobile);
        const auto street = params.text("detailAddress");
        if (db.queryOne("SELECT id FROM members WHERE username = ?", {mobile})) {
            throw ApiError(kAlreadyExists, "该手机号已注册");
        }
        // Outside the transaction below: a wrong guess must stay counted.
        if (!MemberSmsCodes::consume(db, mobile, MemberSmsCodes::kRegister, code)) {
            throw ApiError(kWrongCode, "验证码错误");
        }
        db.transaction([&] {
            // Checked again inside the transaction, because another registration can take the
            // number after the first check.
            if (db.queryOne("SELECT id FROM members WHERE username = ?", {mobile})) {
                throw ApiError(kAlreadyExists, "该手机号已注册");
            }
            // The member's address is the region (what 地区 shows); the street
            // with it is the member's first delivery address.
            std::optional<std::int64_t> areaId;
            if (region) areaId = region->id;
            auto id = db.insert(
                "INSERT INTO members (username, name, email, zip_code, area_id, address) VALUES (?, ?, ?, ?, "
                "?, ?)",
                {mobile, name, params.text("member.email"), params.text("member.zipCode"), areaId,
                 region ? region->names : std::string()});
            // A delivery address needs both a district-level region and a non-empty street;
            // otherwise only the member's region text is stored.
            if (region && region->isDistrict && !street.empty()) {
                db.insert(
                    "INSERT INTO receivers (member_id, name, mobile, zip_code, area_id, address, is_default)"
                    " VALUES (?, ?, ?, ?, ?, ?, 1)",
                    {id, name, mobile, params.text("member.zipCode"), region->id, street});
            }
            storePassword(db, id, md5Hex(password));
            // The binding runs inside the transaction, so its refusal throws out of it together
            // with the member insert.
            bindOutsideAccount(call, id);
        });
        call.ok();
    });

    // The retrieval code: only for a known member.
    shop.any("findpassword.action", [](Call& call) {
        auto mobile = requiredMobile(call.params());
        auto& db = call.context().db;
        // Unlike registration, retrieval is for a known number only, and an unknown one gets 404.
        if (!db.queryOne("SELECT id FROM members WHERE username = ?", {mobile})) {
            throw ApiError(kUnknownMember, "该手机号未注册");
        }
        if (!MemberSmsCodes::send(db, mobile, MemberSmsCodes::kRetrieve)) {
            throw ApiError(kCodeAlreadySent, "验证码已发送");
        }
        call.ok();
    });

    shop.post("findpassword!findSmsCode.action", [](Call& call) {
        auto mobile = requiredMobile(call.params());
        auto code = call.params().requiredText("code");
        auto& db = call.context().db;
        if (!MemberSmsCodes::consume(db, mobile, MemberSmsCodes::kRetrieve, code)) {
            throw ApiError(kWrongCode, "验证码错误");
        }
        // The reset token comes back in editpasswordParams, along with the username, for the
        // client to send to editPassWord.
        call.ok(
            {{"editpasswordParams",
              {{"codetoken", MemberSmsCodes::issueResetToken(db, mobile)}, {"member.username", mobile}}}});
    });

    // The new password comes as typed, like registration and the password change.
    shop.post("findpassword!editPassWord.action", [](Call& call) {
        auto mobile = requiredMobile(call.params());
        auto token = call.params().requiredText("codetoken");
        auto password = requiredNewPassword(call.params(), "member.password");
        auto& db = call.context().db;
        auto memberId = db.transaction([&] {
            auto member = db.queryOne("SELECT id FROM members WHERE username = ?", {mobile});
            // A missing member and a wrong or expired token give the same reply. The token is
            // consumed in the same transaction as the password store.
            if (!member || !MemberSmsCodes::consumeResetToken(db, mobile, token)) {
                throw ApiError(kWrongCode, "验证已失效，请重新获取验证码");
            }
            storePassword(db, member->integer("id"), md5Hex(password));
            return member->integer("id");
        });
        // Runs after the transaction, so every session of the member is closed once the new
        // password is stored.
        call.context().sessions.closeAll(memberId);
        call.ok();
    });

    shop.post("member!modPassword.action", [](Call& call) {
        auto memberId = call.member();
        auto oldPassword = call.params().requiredText("oldPassword");
        // The new password's length is checked before the old password. Both are turned into MD5
        // text here before the stored hash is checked and written.
        auto newPassword = requiredNewPassword(call.params(), "newPassword");
        auto& db = call.context().db;
        if (!passwordMatches(db, memberId, md5Hex(oldPassword))) throw ApiError(kLoginRefused, "原密码错误");
        storePassword(db, memberId, md5Hex(newPassword));
        call.ok();
    });

    shop.any("member!getPoint.action", [](Call& call) {
        auto member = call.context().db.queryOne("SELECT shop_points, forum_points FROM members WHERE id = ?",
                                                 {call.member()});
        // A session whose member row no longer exists is answered as not logged in.
        if (!member) throw ApiError(kNotLoggedIn, "未登录");
        call.ok(
            {{"shopPoint", member->integer("shop_points")}, {"forumPoint", member->integer("forum_points")}});
    });

    // The member's coupons: "status" 0 (or none) for all, else one state; the
    // checkout adds "productId" and gets the code it sends back with the order.
    shop.any("coupon!getCouponList.action", [](Call& call) {
        auto memberId = call.member();
        auto status = call.params().integer("status", 0);
        // The computed state is 5 when status is 1 or 2 and end_date is before today. A filter of
        // 5 therefore also finds coupons that expired without being marked. Status 0 passes every
        // row.
        auto rows = call.context().db.query(
            "SELECT id, coupon_num, valid_code, name, money, end_date,"
            " CASE WHEN status IN (1, 2) AND end_date < date('now', 'localtime') THEN 5 ELSE status END AS "
            "state"
            " FROM coupons WHERE member_id = ? AND (? = 0 OR state = ?) ORDER BY end_date, id",
            {memberId, status, status});
        Json list = Json::array();
        for (const auto& row : rows) list.push_back(couponJson(row));
        Json reply = {{"couponList", list}};
        if (call.params().has("productId"))
            reply["productCode"] = std::to_string(call.params().integer("productId"));
        call.ok(reply);
    });
}

}  // namespace server
