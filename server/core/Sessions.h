#pragma once
// Logged-in members by session token (the "JSESSIONID" cookie). Tokens are
// random and live in memory: a restart logs everybody out.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class Sessions {
  public:
    static constexpr const char* kCookieName = "JSESSIONID";

    // A new token for `memberId`.
    std::string open(std::int64_t memberId);
    std::optional<std::int64_t> memberFor(std::string_view token) const;
    void close(std::string_view token);
    // Ends every session of a member (after a password change).
    void closeAll(std::int64_t memberId);
    // Ends every member's session at once, as a restart does.
    void closeEverything();

    // The token in a "Cookie" header value, or empty.
    static std::string tokenFromCookieHeader(std::string_view header);
    // The "Set-Cookie" value that hands out `token`.
    static std::string setCookieValue(std::string_view token);

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::int64_t, std::less<>> members_;
};

// Random bytes as lower-case hex (session tokens, trade numbers).
std::string randomHex(std::size_t bytes);

}  // namespace server
