#pragma once
// The one cookie store of the process, shared by every client and by the
// synchronous uploads, as the platform's default store is: a session cookie
// set by the shop API's reply goes along with the forum API's requests to the
// same host. Cookies live in memory for the life of the process.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

struct Cookie {
    std::string domain;
    std::string path;
    std::string name;
    std::string value;
    bool secure = false;
    bool httpOnly = false;
    bool includeSubdomains = false;
    std::int64_t expires = 0;  // seconds since 1970; 0 for a session cookie
};

class CookieJar {
  public:
    static CookieJar& shared();

    std::vector<Cookie> cookies() const;
    // The first cookie named `name`, of any domain.
    std::optional<Cookie> cookie(std::string_view name) const;
    // Drops every cookie named `name` (the session cookie on logout).
    void removeCookies(std::string_view name);
    void clear();

    // For this library's transfers: makes a libcurl easy handle read and
    // write this store.
    void attach(void* curlEasyHandle) const;

    CookieJar(const CookieJar&) = delete;
    CookieJar& operator=(const CookieJar&) = delete;

  private:
    CookieJar();
    ~CookieJar();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Once per process, before any other libcurl call: loads libcurl (net/CurlLibrary.h).
void ensureCurlInitialized();

}  // namespace net
