#include "net/CookieJar.h"

#include <array>
#include <atomic>
#include <charconv>
#include <mutex>
#include <string>

#include "net/CurlLibrary.h"

namespace net {

void ensureCurlInitialized() {
    curl();
}

struct CookieJar::Impl {
    std::array<std::recursive_mutex, CURL_LOCK_DATA_LAST> locks;

    // The shared store, made with the first transfer: a jar nothing used yet holds no cookie.
    CURLSH* share() {
        std::call_once(made_, [this] {
            shared_ = curl().share_init();
            curl().share_setopt(shared_, CURLSHOPT_LOCKFUNC, &Impl::lock);
            curl().share_setopt(shared_, CURLSHOPT_UNLOCKFUNC, &Impl::unlock);
            curl().share_setopt(shared_, CURLSHOPT_USERDATA, this);
            curl().share_setopt(shared_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
            curl().share_setopt(shared_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
            ready_.store(true);
        });
        return shared_;
    }
    bool isMade() const { return ready_.load(); }
    ~Impl() {
        if (isMade()) curl().share_cleanup(shared_);
    }

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<Impl*>(user)->locks[data].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<Impl*>(user)->locks[data].unlock();
    }

    // A throw-away handle on the store, for reading or changing it; none
    // while nothing was sent (the store is empty).
    CURL* handle() {
        if (!isMade()) return nullptr;
        CURL* easy = curl().easy_init();
        if (!easy) return nullptr;
        curl().easy_setopt(easy, CURLOPT_SHARE, share());
        curl().easy_setopt(easy, CURLOPT_COOKIEFILE, "");
        return easy;
    }

  private:
    std::once_flag made_;
    std::atomic<bool> ready_{false};
    CURLSH* shared_ = nullptr;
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

CookieJar::CookieJar() : impl_(std::make_unique<Impl>()) {}

CookieJar::~CookieJar() = default;

CookieJar& CookieJar::shared() {
    // Never destroyed: transfers on other threads may still use it while the
    // process exits.
    static CookieJar* jar = new CookieJar();
    return *jar;
}

void CookieJar::attach(void* curlEasyHandle) const {
    curl().easy_setopt(static_cast<CURL*>(curlEasyHandle), CURLOPT_SHARE, impl_->share());
    curl().easy_setopt(static_cast<CURL*>(curlEasyHandle), CURLOPT_COOKIEFILE, "");
}

std::vector<Cookie> CookieJar::cookies() const {
    std::vector<Cookie> result;
    CURL* easy = impl_->handle();
    if (!easy) return result;
    curl_slist* list = nullptr;
    if (curl().easy_getinfo(easy, CURLINFO_COOKIELIST, &list) == CURLE_OK) {
        for (auto* item = list; item; item = item->next) {
            if (auto cookie = parseCookieLine(item->data)) result.push_back(std::move(*cookie));
        }
    }
    curl().slist_free_all(list);
    curl().easy_cleanup(easy);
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
    curl().easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
    for (const auto& cookie : kept) {
        if (cookie.name == name) continue;
        std::string line = (cookie.httpOnly ? "#HttpOnly_" : "") + cookie.domain + "\t" +
                           (cookie.includeSubdomains ? "TRUE" : "FALSE") + "\t" + cookie.path + "\t" +
                           (cookie.secure ? "TRUE" : "FALSE") + "\t" + std::to_string(cookie.expires) + "\t" +
                           cookie.name + "\t" + cookie.value;
        curl().easy_setopt(easy, CURLOPT_COOKIELIST, line.c_str());
    }
    curl().easy_cleanup(easy);
}

void CookieJar::clear() {
    CURL* easy = impl_->handle();
    if (!easy) return;
    curl().easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
    curl().easy_cleanup(easy);
}

}  // namespace net
