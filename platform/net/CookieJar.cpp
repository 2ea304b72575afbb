#include "net/CookieJar.h"

#include <curl/curl.h>

#include <array>
#include <charconv>
#include <mutex>
#include <string>

namespace net {

void ensureCurlInitialized() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CookieJar::Impl {
    CURLSH* share = nullptr;
    std::array<std::recursive_mutex, CURL_LOCK_DATA_LAST> locks;

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<Impl*>(user)->locks[data].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<Impl*>(user)->locks[data].unlock();
    }

    // A throw-away handle on the store, for reading or changing it.
    CURL* handle() const {
        CURL* easy = curl_easy_init();
        if (!easy) return nullptr;
        curl_easy_setopt(easy, CURLOPT_SHARE, share);
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
        return easy;
    }
};

namespace {

// One line of libcurl's cookie list, in the Netscape cookie-file layout:
// domain, subdomains flag, path, secure flag, expiry, name, value.
std::optional<Cookie> parseCookieLine(std::string_view line) {
    std::array<std::string_view, 7> fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto tab = line.find('\t');
        if (tab == std::string_view::npos && i + 1 < fields.size()) return std::nullopt;
        fields[i] = line.substr(0, tab);
        line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    }
    Cookie cookie;
    constexpr std::string_view kHttpOnly = "#HttpOnly_";
    std::string_view domain = fields[0];
    if (domain.starts_with(kHttpOnly)) {
        cookie.httpOnly = true;
        domain.remove_prefix(kHttpOnly.size());
    }
    cookie.domain = domain;
    cookie.includeSubdomains = fields[1] == "TRUE";
    cookie.path = fields[2];
    cookie.secure = fields[3] == "TRUE";
    std::from_chars(fields[4].data(), fields[4].data() + fields[4].size(), cookie.expires);
    cookie.name = fields[5];
    cookie.value = fields[6];
    return cookie;
}

}  // namespace

CookieJar::CookieJar() : impl_(std::make_unique<Impl>()) {
    ensureCurlInitialized();
    impl_->share = curl_share_init();
    curl_share_setopt(impl_->share, CURLSHOPT_LOCKFUNC, &Impl::lock);
    curl_share_setopt(impl_->share, CURLSHOPT_UNLOCKFUNC, &Impl::unlock);
    curl_share_setopt(impl_->share, CURLSHOPT_USERDATA, impl_.get());
    curl_share_setopt(impl_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(impl_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

CookieJar::~CookieJar() {
    curl_share_cleanup(impl_->share);
}

CookieJar& CookieJar::shared() {
    // Never destroyed: transfers on other threads may still use it while the
    // process exits.
    static CookieJar* jar = new CookieJar();
    return *jar;
}

void CookieJar::attach(void* curlEasyHandle) const {
    curl_easy_setopt(static_cast<CURL*>(curlEasyHandle), CURLOPT_SHARE, impl_->share);
    curl_easy_setopt(static_cast<CURL*>(curlEasyHandle), CURLOPT_COOKIEFILE, "");
}

std::vector<Cookie> CookieJar::cookies() const {
    std::vector<Cookie> result;
    CURL* easy = impl_->handle();
    if (!easy) return result;
    curl_slist* list = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_COOKIELIST, &list) == CURLE_OK) {
        for (auto* item = list; item; item = item->next) {
            if (auto cookie = parseCookieLine(item->data)) result.push_back(std::move(*cookie));
        }
    }
    curl_slist_free_all(list);
    curl_easy_cleanup(easy);
    return result;
}

std::optional<Cookie> CookieJar::cookie(std::string_view name) const {
    for (auto& cookie : cookies()) {
        if (cookie.name == name) return cookie;
    }
    return std::nullopt;
}

void CookieJar::removeCookies(std::string_view name) {
    CURL* easy = impl_->handle();
    if (!easy) return;
    // Holding the store's lock (libcurl takes it again on this thread) keeps a
    // reply on another thread from slipping a cookie in between.
    std::lock_guard hold(impl_->locks[CURL_LOCK_DATA_COOKIE]);
    auto kept = cookies();
    curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
    for (const auto& cookie : kept) {
        if (cookie.name == name) continue;
        std::string line = (cookie.httpOnly ? "#HttpOnly_" : "") + cookie.domain + "\t" +
                           (cookie.includeSubdomains ? "TRUE" : "FALSE") + "\t" + cookie.path + "\t" +
                           (cookie.secure ? "TRUE" : "FALSE") + "\t" + std::to_string(cookie.expires) + "\t" +
                           cookie.name + "\t" + cookie.value;
        curl_easy_setopt(easy, CURLOPT_COOKIELIST, line.c_str());
    }
    curl_easy_cleanup(easy);
}

void CookieJar::clear() {
    CURL* easy = impl_->handle();
    if (!easy) return;
    curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
    curl_easy_cleanup(easy);
}

}  // namespace net
