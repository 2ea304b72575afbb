#include "net/CurlTransfer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>

#include "base/Log.h"
#include "net/CookieJar.h"
#include "net/CurlLibrary.h"
#include "net/DeviceInfo.h"

namespace net {

// What a pooled handle carries from one transfer to the next, so that a
// transfer sets on it only what differs (setting options costs libcurl more
// than a request's own work on a kept connection): the reply goes to the
// transfer's response and errors to this buffer through options set once,
// and the header list the handle points at stays alive here.
struct EasyHandleState {
    // The outcome of the handle's transfer; its strings keep their room.
    Response response;
    std::shared_ptr<curl_slist> headers;
    // A transfer's body, which libcurl reads where it lies.
    std::string requestBody;
    // Read by the progress check of a transfer that can be stopped.
    std::shared_ptr<const std::atomic<bool>> cancelled;
    char errors[CURL_ERROR_SIZE] = {};
    // This transfer prunes the shared DNS cache at its end (dnsPruneDue).
    bool prunesDns = false;
};

namespace {

EasyHandleState* stateOf(CURL* easy) {
    char* state = nullptr;
    curl().easy_getinfo(easy, CURLINFO_PRIVATE, &state);
    return reinterpret_cast<EasyHandleState*>(state);
}

void cleanUp(CURL* easy) {
    EasyHandleState* state = stateOf(easy);
    curl().easy_cleanup(easy);
    delete state;
}

bool hasHeader(const Headers& headers, std::string_view name) {
    return !headerValue(headers, name).empty();
}

size_t appendBody(char* data, size_t size, size_t count, void* state) {
    static_cast<EasyHandleState*>(state)->response.body.append(data, size * count);
    return size * count;
}

// The code of a status line, "HTTP/1.1 200 OK" (0 when it has none).
long statusCodeOf(std::string_view line) {
    const auto space = line.find(' ');
    if (space == std::string_view::npos) return 0;
    long code = 0;
    for (auto c : line.substr(space + 1)) {
        if (c < '0' || c > '9') break;
        code = code * 10 + (c - '0');
    }
    return code;
}

// Each header line as it came. A status line starts the headers of each
// reply along a redirect (and of an interim reply): only the last reply's
// code and lines are kept.
size_t appendHeader(char* data, size_t size, size_t count, void* state) {
    auto& response = static_cast<EasyHandleState*>(state)->response;
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        response.statusCode = statusCodeOf(line);
        response.headerLines.clear();
    } else if (line.size() != 2 || line[0] != '\r') {
        response.headerLines.append(line);
    }
    return size * count;
}

int stopWhenCancelled(void* state, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& cancelled = static_cast<EasyHandleState*>(state)->cancelled;
    return cancelled && cancelled->load() ? 1 : 0;
}

// The options every transfer shares, set once on a fresh handle with its
// state. Between transfers a handle is a plain GET with no progress check
// whose reply and errors go to its state; a transfer that changes that puts
// it back.
void setSharedOptions(CURL* easy, EasyHandleState* state) {
    curl().easy_setopt(easy, CURLOPT_PRIVATE, state);
    curl().easy_setopt(easy, CURLOPT_WRITEDATA, state);
    curl().easy_setopt(easy, CURLOPT_HEADERDATA, state);
    curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, state->errors);
    curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl().easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A connection idle for more than two seconds is not reused: servers drop
    // idle keep-alive connections after a few seconds, and a request written
    // to one just as it closes fails with an empty reply.
    curl().easy_setopt(easy, CURLOPT_MAXAGE_CONN, 2L);
    // Names are kept until a prune (dnsPruneDue), not checked at each use.
    curl().easy_setopt(easy, CURLOPT_DNS_CACHE_TIMEOUT, -1L);
    curl().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
    curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &appendHeader);
    curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &stopWhenCancelled);
    curl().easy_setopt(easy, CURLOPT_XFERINFODATA, state);
    CookieJar::shared().attach(easy);
}

// How long a resolved name is kept, as libcurl's default.
constexpr long kDnsCacheSeconds = 60;

// libcurl prunes its DNS cache at the end of every transfer that gives names
// a lifetime, walking every slot of the cache and taking its lock. Kept for
// good instead, names are pruned by one transfer a minute, which has them
// checked and dropped when older than a minute; a name thus lives at most
// about two minutes, and a request on a kept connection looks up none.
bool dnsPruneDue() {
    static std::atomic<std::int64_t> nextPrune{0};
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    std::int64_t due = nextPrune.load(std::memory_order_relaxed);
    if (now.tv_sec < due) return false;
    return nextPrune.compare_exchange_strong(due, now.tv_sec + kDnsCacheSeconds);
}

void freeHeaderList(curl_slist* list) {
    curl().slist_free_all(list);
}

// Appends "Name: value" ("Name;" for an empty value, libcurl's way to send
// one); a line break in a name or value would split the request, so such a
// header is dropped.
curl_slist* appendHeaderLine(curl_slist* list, const std::string& name, const std::string& value) {
    if (name.find_first_of("\r\n:") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos) {
        base::log("net: dropped malformed header {}", name);
        return list;
    }
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    return curl().slist_append(list, line.c_str());
}

// What every request carries unless it brings its own: the device's
// "User-Agent" and "Accept-Language"; and, when it sends a body, no waiting
// for "100 Continue" before a larger one. A request without a body goes
// without that line, which libcurl would otherwise look through at every
// header it decides on.
Headers defaultHeaders() {
    return {{"Accept-Language", acceptLanguage()}, {"User-Agent", userAgent()}};
}

curl_slist* appendNoExpect(curl_slist* list) {
    return curl().slist_append(list, "Expect:");
}

// The default lists (without and with a body), built once and again only
// after the device changed. Transfers hold the list they were given, so a
// rebuilt one never frees it under them. Each thread keeps the lists it was
// last given, so a request takes them without a lock.
std::shared_ptr<curl_slist> defaultHeaderList(bool sendsBody) {
    thread_local std::shared_ptr<curl_slist> kept[2];
    thread_local std::uint64_t keptFor = 0;
    const std::uint64_t generation = deviceInfoGeneration();
    if (keptFor != generation) {
        static std::mutex mutex;
        static std::shared_ptr<curl_slist> lists[2];
        static std::uint64_t builtFor = 0;
        std::lock_guard lock(mutex);
        if (builtFor != generation) {
            for (const bool body : {false, true}) {
                curl_slist* built = nullptr;
                for (const auto& [name, value] : defaultHeaders())
                    built = appendHeaderLine(built, name, value);
                lists[body].reset(body ? appendNoExpect(built) : built, &freeHeaderList);
            }
            builtFor = generation;
        }
        kept[0] = lists[0];
        kept[1] = lists[1];
        keptFor = generation;
    }
    return kept[sendsBody];
}

std::shared_ptr<curl_slist> headerListFor(const Headers& own, bool sendsBody) {
    if (own.empty()) return defaultHeaderList(sendsBody);
    curl_slist* list = nullptr;
    for (const auto& [name, value] : own) list = appendHeaderLine(list, name, value);
    for (const auto& [name, value] : defaultHeaders()) {
        if (!hasHeader(own, name)) list = appendHeaderLine(list, name, value);
    }
    return {sendsBody ? appendNoExpect(list) : list, &freeHeaderList};
}

}  // namespace

EasyHandlePool::~EasyHandlePool() {
    for (CURL* easy : spare_) cleanUp(easy);
}

CURL* EasyHandlePool::take() {
    if (!spare_.empty()) {
        CURL* easy = spare_.back();
        spare_.pop_back();
        return easy;
    }
    ensureCurlInitialized();
    CURL* easy = curl().easy_init();
    if (easy) setSharedOptions(easy, new EasyHandleState);
    return easy;
}

void EasyHandlePool::give(CURL* easy) {
    if (!easy) return;
    if (spare_.size() >= capacity_) {
        cleanUp(easy);
        return;
    }
    // Not reset: resetting and setting the shared options again (the cookie
    // store among them) cost more than the transfer's own work on a kept
    // connection. The transfer that ended put back what it changed.
    spare_.push_back(easy);
}

CurlTransfer::CurlTransfer(CURL* easy, const Request& request, double timeoutSeconds,
                           std::shared_ptr<const std::atomic<bool>> cancelled)
    : easy_(easy) {
    if (!easy_) return;
    state_ = stateOf(easy_);
    auto& response = state_->response;
    response.statusCode = 0;
    response.headerLines.clear();
    response.body.clear();
    response.error.reset();
    state_->errors[0] = '\0';

    curl().easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
    timesOut_ = timeoutSeconds > 0;
    if (timesOut_)
        curl().easy_setopt(easy_, CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(timeoutSeconds * 1000)));
    state_->prunesDns = dnsPruneDue();
    if (state_->prunesDns) curl().easy_setopt(easy_, CURLOPT_DNS_CACHE_TIMEOUT, kDnsCacheSeconds);
    // The handle is a plain GET between transfers (setSharedOptions).
    changesMethod_ = std::string_view(request.method) != "GET";
    auto headers = headerListFor(request.headers, changesMethod_);
    if (headers != state_->headers) {
        curl().easy_setopt(easy_, CURLOPT_HTTPHEADER, headers.get());
        state_->headers = std::move(headers);
    }

    if (changesMethod_) {
        state_->requestBody = request.body;
        const auto& body = state_->requestBody;
        const bool plain = std::string_view(request.method) == "POST";
        curl().easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, plain ? nullptr : request.method.c_str());
        curl().easy_setopt(easy_, CURLOPT_POST, 1L);
        curl().easy_setopt(easy_, CURLOPT_POSTFIELDS, body.data());
        curl().easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    freshConnection_ = request.sendsOnce;
    if (freshConnection_) {
        curl().easy_setopt(easy_, CURLOPT_FRESH_CONNECT, 1L);
        curl().easy_setopt(easy_, CURLOPT_FORBID_REUSE, 1L);
    }
    if (cancelled) {
        state_->cancelled = std::move(cancelled);
        curl().easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    }
}

CurlTransfer::~CurlTransfer() {
    putBack();
}

CurlTransfer::CurlTransfer(CurlTransfer&& other) noexcept
    : easy_(std::exchange(other.easy_, nullptr)),
      state_(std::exchange(other.state_, nullptr)),
      changesMethod_(other.changesMethod_),
      timesOut_(other.timesOut_),
      freshConnection_(other.freshConnection_),
      noHandle_(std::move(other.noHandle_)) {}

CurlTransfer& CurlTransfer::operator=(CurlTransfer&& other) noexcept {
    if (this == &other) return *this;
    putBack();
    easy_ = std::exchange(other.easy_, nullptr);
    state_ = std::exchange(other.state_, nullptr);
    changesMethod_ = other.changesMethod_;
    timesOut_ = other.timesOut_;
    freshConnection_ = other.freshConnection_;
    noHandle_ = std::move(other.noHandle_);
    return *this;
}

// Back to a plain GET with no progress check, as the pool gave it.
void CurlTransfer::putBack() {
    if (!easy_) return;
    if (state_->prunesDns) curl().easy_setopt(easy_, CURLOPT_DNS_CACHE_TIMEOUT, -1L);
    if (timesOut_) curl().easy_setopt(easy_, CURLOPT_TIMEOUT_MS, 0L);
    if (changesMethod_) {
        curl().easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, static_cast<char*>(nullptr));
        curl().easy_setopt(easy_, CURLOPT_POSTFIELDS, static_cast<char*>(nullptr));
        curl().easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
        curl().easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
        state_->requestBody.clear();
    }
    if (freshConnection_) {
        curl().easy_setopt(easy_, CURLOPT_FRESH_CONNECT, 0L);
        curl().easy_setopt(easy_, CURLOPT_FORBID_REUSE, 0L);
    }
    if (state_->cancelled) {
        curl().easy_setopt(easy_, CURLOPT_NOPROGRESS, 1L);
        state_->cancelled.reset();
    }
    easy_ = nullptr;
}

Response& CurlTransfer::finish(CURLcode code) {
    if (!easy_) {
        noHandle_ = std::make_unique<Response>();
        noHandle_->error = Error::withCode(kErrorUnknown, "no transfer handle");
        return *noHandle_;
    }
    auto& response = state_->response;
    if (code != CURLE_OK) {
        long osErrno = 0;
        curl().easy_getinfo(easy_, CURLINFO_OS_ERRNO, &osErrno);
        std::string detail = state_->errors[0] ? state_->errors : curl().easy_strerror(code);
        response.error = errorForCurlCode(code, osErrno, std::move(detail));
        response.statusCode = 0;
        response.headerLines.clear();
        response.body.clear();
        return response;
    }
    // Read off the status line as it came; libcurl is asked only when none did.
    if (response.statusCode == 0) curl().easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &response.statusCode);
    return response;
}

}  // namespace net
