#include "net/CurlTransfer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "base/Log.h"
#include "net/CookieJar.h"
#include "net/CurlLibrary.h"
#include "net/DeviceInfo.h"

namespace net {

namespace {

bool hasHeader(const Headers& headers, std::string_view name) {
    return !headerValue(headers, name).empty();
}

// The options every transfer shares, set on a fresh or reset handle.
void setSharedOptions(CURL* easy) {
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
    curl().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    CookieJar::shared().attach(easy);
}

void freeHeaderList(curl_slist* list) {
    curl().slist_free_all(list);
}

// Appends "Name: value" ("Name;" for an empty value, libcurl's way to send
// one); a line break in a name or value would split the request, so such a
// header is dropped.
curl_slist* appendHeader(curl_slist* list, const std::string& name, const std::string& value) {
    if (name.find_first_of("\r\n:") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos) {
        base::log("net: dropped malformed header {}", name);
        return list;
    }
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    return curl().slist_append(list, line.c_str());
}

// What every request carries unless it brings its own: the device's
// "User-Agent", "Accept-Language", and no waiting for "100 Continue" before
// a larger body.
Headers defaultHeaders() {
    return {{"Accept-Language", acceptLanguage()}, {"User-Agent", userAgent()}};
}

curl_slist* appendNoExpect(curl_slist* list) {
    return curl().slist_append(list, "Expect:");
}

// The default list, built once and again only after the device changed.
// Transfers hold the list they were given, so a rebuilt one never frees it
// under them.
std::shared_ptr<curl_slist> defaultHeaderList() {
    static std::mutex mutex;
    static std::shared_ptr<curl_slist> list;
    static std::uint64_t builtFor = 0;
    const std::uint64_t generation = deviceInfoGeneration();
    std::lock_guard lock(mutex);
    if (!list || builtFor != generation) {
        curl_slist* built = nullptr;
        for (const auto& [name, value] : defaultHeaders()) built = appendHeader(built, name, value);
        list.reset(appendNoExpect(built), &freeHeaderList);
        builtFor = generation;
    }
    return list;
}

std::shared_ptr<curl_slist> headerListFor(const Headers& own) {
    if (own.empty()) return defaultHeaderList();
    curl_slist* list = nullptr;
    for (const auto& [name, value] : own) list = appendHeader(list, name, value);
    for (const auto& [name, value] : defaultHeaders()) {
        if (!hasHeader(own, name)) list = appendHeader(list, name, value);
    }
    return {appendNoExpect(list), &freeHeaderList};
}

}  // namespace

EasyHandlePool::~EasyHandlePool() {
    for (CURL* easy : spare_) curl().easy_cleanup(easy);
}

CURL* EasyHandlePool::take() {
    if (!spare_.empty()) {
        CURL* easy = spare_.back();
        spare_.pop_back();
        return easy;
    }
    ensureCurlInitialized();
    CURL* easy = curl().easy_init();
    if (easy) setSharedOptions(easy);
    return easy;
}

void EasyHandlePool::give(CURL* easy) {
    if (!easy) return;
    if (spare_.size() >= capacity_) {
        curl().easy_cleanup(easy);
        return;
    }
    // Not reset: resetting and setting the shared options again (the cookie
    // store among them) cost more than the transfer's own work on a kept
    // connection. Each transfer sets every option of its own (CurlTransfer);
    // the pointers into the transfer that ended are cleared here so that a
    // spare handle holds nothing that was freed.
    curl().easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    curl().easy_setopt(easy, CURLOPT_POSTFIELDS, static_cast<char*>(nullptr));
    curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, static_cast<char*>(nullptr));
    curl().easy_setopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(nullptr));
    curl().easy_setopt(easy, CURLOPT_HEADERDATA, static_cast<void*>(nullptr));
    curl().easy_setopt(easy, CURLOPT_XFERINFODATA, static_cast<void*>(nullptr));
    curl().easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(nullptr));
    spare_.push_back(easy);
}

CurlTransfer::CurlTransfer(CURL* easy, const Request& request, double timeoutSeconds,
                           std::shared_ptr<const std::atomic<bool>> cancelled)
    : easy_(easy), requestBody_(request.body), cancelled_(std::move(cancelled)) {
    if (!easy_) return;

    curl().easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
    long timeoutMs = std::max(1L, std::lround(timeoutSeconds * 1000));
    curl().easy_setopt(easy_, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl().easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);

    // A handle comes back from the last transfer as it was: the method, its
    // body and the progress check are set every time, whatever they were.
    const bool plain = request.method == "GET" || request.method == "POST";
    curl().easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, plain ? nullptr : request.method.c_str());
    if (request.method == "GET") {
        curl().easy_setopt(easy_, CURLOPT_POSTFIELDS, static_cast<char*>(nullptr));
        curl().easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
        curl().easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    } else {
        curl().easy_setopt(easy_, CURLOPT_POST, 1L);
        curl().easy_setopt(easy_, CURLOPT_POSTFIELDS, requestBody_.data());
        curl().easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
    }

    headerList_ = headerListFor(request.headers);
    curl().easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_.get());

    curl().easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl().easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl().easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl().easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    if (cancelled_) {
        curl().easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
        curl().easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
        curl().easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    } else {
        curl().easy_setopt(easy_, CURLOPT_NOPROGRESS, 1L);
    }
    curl().easy_setopt(easy_, CURLOPT_PRIVATE, this);
}

size_t CurlTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    static_cast<CurlTransfer*>(self)->response_.body.append(data, size * count);
    return size * count;
}

size_t CurlTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto& response = static_cast<CurlTransfer*>(self)->response_;
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // A status line starts the headers of each reply along a redirect; keep the last reply's.
    if (line.starts_with("HTTP/")) {
        response.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        auto value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return size * count;
}

int CurlTransfer::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlTransfer*>(self)->cancelled_->load() ? 1 : 0;
}

Response CurlTransfer::finish(CURLcode code) {
    Response response = std::move(response_);
    if (!easy_) {
        response.error = Error::withCode(kErrorUnknown, "no transfer handle");
        return response;
    }
    if (code != CURLE_OK) {
        long osErrno = 0;
        curl().easy_getinfo(easy_, CURLINFO_OS_ERRNO, &osErrno);
        std::string detail = errorBuffer_[0] ? errorBuffer_ : curl().easy_strerror(code);
        response.error = errorForCurlCode(code, osErrno, std::move(detail));
        response.statusCode = 0;
        response.headers.clear();
        response.body.clear();
        return response;
    }
    curl().easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &response.statusCode);
    return response;
}

}  // namespace net
