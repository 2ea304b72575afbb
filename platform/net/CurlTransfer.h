#pragma once
// One libcurl easy handle set up for a Request: the default headers, the
// shared cookie store, certificate checks, the time-out, and buffers that
// collect the reply. Used by the network thread and by sendSync; only this
// library includes it.

#include <curl/curl.h>

#include <atomic>
#include <memory>

#include "net/Request.h"
#include "net/Response.h"

namespace net {

class CurlTransfer {
  public:
    // `cancelled`, when given, aborts the transfer as soon as it reads true.
    CurlTransfer(const Request& request, double timeoutSeconds,
                 std::shared_ptr<const std::atomic<bool>> cancelled = nullptr);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* handle() const { return easy_; }
    // The outcome once libcurl finished the transfer with `code`.
    Response finish(CURLcode code);

  private:
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    std::string requestBody_;
    std::shared_ptr<const std::atomic<bool>> cancelled_;
    Response response_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace net
