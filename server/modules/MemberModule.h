#pragma once
// Members and their accounts: password and outside-account login, logout,
// registration and password retrieval with SMS codes, password change,
// points and coupons.

#include <cstdint>
#include <string>

#include "server/core/ServerContext.h"

namespace server {

class Database;
class Settings;

class MemberModule : public Module {
  public:
    void createTables(Database& db) override;
    void seed(Database& db, const SeedContext& seed) override;
    void registerRoutes(httplib::Server& http, ServerContext& context) override;

    static std::string md5Hex(const std::string& text);
    // The stored form of a password: the client's MD5 text (32 lower-case hex
    // digits) under a salted SHA-256, so the table never holds the MD5 itself.
    static void storePassword(Database& db, std::int64_t memberId, const std::string& md5Hex);
    static bool passwordMatches(Database& db, std::int64_t memberId, const std::string& md5Hex);
    // The access token the outside-login service issues for an account: the
    // lower-case hex HMAC-SHA256 of the account id under the "thirdLoginKey" setting.
    static std::string thirdLoginToken(const Settings& settings, const std::string& account);
    static bool thirdLoginTokenValid(const Settings& settings, const std::string& account,
                                     const std::string& token);
};

}  // namespace server
