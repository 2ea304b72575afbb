#pragma once
// Members and their login: password and outside-account login, logout,
// registration with SMS codes, password retrieval, points, coupons and the
// cart merge after login.

#include <cstdint>
#include <optional>
#include <string>

#include "server/core/ServerContext.h"

namespace server {

class Database;

class MemberModule : public Module {
public:
    void createTables(Database& db) override;
    void seed(Database& db, const SeedContext& seed) override;
    void registerRoutes(httplib::Server& http, ServerContext& context) override;

    // The stored form of a password: the client sends its MD5 (32 lower-case
    // hex digits); we keep a salted SHA-256 of that, never the MD5 itself.
    static std::string passwordHash(const std::string& salt, const std::string& md5Hex);
    static std::string md5Hex(const std::string& text);
    // Sets a member's password from its MD5 text.
    static void storePassword(Database& db, std::int64_t memberId, const std::string& md5Hex);
    static bool passwordMatches(Database& db, std::int64_t memberId, const std::string& md5Hex);
};

}  // namespace server
