#include "net/CurlTransfer.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "net/CookieJar.h"
#include "net/DeviceInfo.h"

namespace net {

namespace {

bool hasHeader(const Headers& headers, std::string_view name) {
    return !headerValue(headers, name).empty();
}

}  // namespace

CurlTransfer::CurlTransfer(const Request& request, double timeoutSeconds,
                           std::shared_ptr<const std::atomic<bool>> cancelled)
    : requestBody_(request.body), cancelled_(std::move(cancelled)) {
    ensureCurlInitialized();
    easy_ = curl_easy_init();
    if (!easy_) return;

    curl_easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // A connection idle for more than two seconds is not reused: servers drop
    // idle keep-alive connections after a few seconds, and a request written
    // to one just as it closes fails with an empty reply.
    curl_easy_setopt(easy_, CURLOPT_MAXAGE_CONN, 2L);
    curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
    long timeoutMs = std::max(1L, std::lround(timeoutSeconds * 1000));
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    CookieJar::shared().attach(easy_);

    if (request.method == "GET") {
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    } else {
        if (request.method != "POST") curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, requestBody_.data());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
    }

    Headers headers = request.headers;
    if (!hasHeader(headers, "Accept-Language")) headers.emplace_back("Accept-Language", acceptLanguage());
    if (!hasHeader(headers, "User-Agent")) headers.emplace_back("User-Agent", userAgent());
    for (const auto& [name, value] : headers) {
        // Header values cannot carry line breaks into the request.
        if (name.find_first_of("\r\n:") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos) {
            base::log("net: dropped malformed header {}", name);
            continue;
        }
        // "Name;" is libcurl's way to send a header with no value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    // No waiting for "100 Continue" before a larger body.
    headerList_ = curl_slist_append(headerList_, "Expect:");
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);

    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    if (cancelled_) {
        curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
        curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    }
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
}

CurlTransfer::~CurlTransfer() {
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(headerList_);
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
        curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &osErrno);
        std::string detail = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(code);
        response.error = errorForCurlCode(code, osErrno, std::move(detail));
        response.statusCode = 0;
        response.headers.clear();
        response.body.clear();
        return response;
    }
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &response.statusCode);
    return response;
}

}  // namespace net
