#pragma once
// One-time SMS codes for registration and password retrieval. No SMS
// gateway exists here: the code is written to the server log instead.

#include <cstdint>
#include <string>

namespace server {

class Database;

class MemberSmsCodes {
  public:
    static constexpr const char* kRegister = "register";
    static constexpr const char* kRetrieve = "retrieve";

    static void createTables(Database& db);

    // Sends a new code unless one was sent less than a minute ago (then the
    // earlier code stays valid and false is returned).
    static bool send(Database& db, const std::string& mobile, const std::string& purpose);
    // True when `code` is the live code; a wrong guess counts, and five wrong
    // guesses or ten minutes end the code. A matching code is used up.
    static bool consume(Database& db, const std::string& mobile, const std::string& purpose,
                        const std::string& code);

    // After a checked retrieval code: a token that allows one password reset
    // of `mobile` within ten minutes.
    static std::string issueResetToken(Database& db, const std::string& mobile);
    static bool consumeResetToken(Database& db, const std::string& mobile, const std::string& token);
};

}  // namespace server
