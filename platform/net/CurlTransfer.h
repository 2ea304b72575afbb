#pragma once
// One request on a libcurl easy handle: the default headers, the shared
// cookie store, certificate checks, the time-out, and buffers that collect
// the reply. Used by the transfer loop and by sendSync; only this library
// includes it.

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <vector>

#include "net/Request.h"
#include "net/Response.h"

namespace net {

// Easy handles carrying the options every transfer shares, kept for reuse
// with their connection and DNS caches: a kept handle costs less than a
// fresh or reset one. One owner thread.
class EasyHandlePool {
  public:
    explicit EasyHandlePool(std::size_t capacity) : capacity_(capacity) {}
    ~EasyHandlePool();
    EasyHandlePool(const EasyHandlePool&) = delete;
    EasyHandlePool& operator=(const EasyHandlePool&) = delete;

    // A handle with only the shared options set; nullptr when libcurl has no memory.
    CURL* take();
    // Back into the pool (the last transfer's options left but for pointers
    // into it, which CurlTransfer sets anew), or cleaned up when the pool is full.
    void give(CURL* easy);
    std::size_t spareCount() const { return spare_.size(); }

  private:
    std::size_t capacity_;
    std::vector<CURL*> spare_;
};

class CurlTransfer {
  public:
    // Sets `request` up on `easy`, a handle with the shared options that
    // stays the caller's and outlives the transfer. `cancelled`, when given,
    // aborts the transfer as soon as it reads true.
    CurlTransfer(CURL* easy, const Request& request, double timeoutSeconds,
                 std::shared_ptr<const std::atomic<bool>> cancelled = nullptr);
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
    // The shared default list, or this request's own headers with the defaults.
    std::shared_ptr<curl_slist> headerList_;
    std::string requestBody_;
    std::shared_ptr<const std::atomic<bool>> cancelled_;
    Response response_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace net
