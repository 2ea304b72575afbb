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

struct EasyHandleState;

// Easy handles carrying the options every transfer shares, kept for reuse
// with their connection and DNS caches: a kept handle costs less than a
// fresh or reset one. Each handle has a state of its own (CURLOPT_PRIVATE),
// made and freed with it here. One owner thread.
class EasyHandlePool {
  public:
    explicit EasyHandlePool(std::size_t capacity) : capacity_(capacity) {}
    ~EasyHandlePool();
    EasyHandlePool(const EasyHandlePool&) = delete;
    EasyHandlePool& operator=(const EasyHandlePool&) = delete;

    // A handle with only the shared options set; nullptr when libcurl has no memory.
    CURL* take();
    // Back into the pool once its transfer is destroyed (which put the
    // handle back as it was), or cleaned up when the pool is full.
    void give(CURL* easy);
    std::size_t spareCount() const { return spare_.size(); }

  private:
    std::size_t capacity_;
    std::vector<CURL*> spare_;
};

// One transfer on a pooled handle. The outcome is collected in the
// handle's own state, whose room a handle keeps from one transfer to the
// next, so a reply costs no allocation of its own; it stays valid until the
// handle's next transfer or its end. Movable: the handle points at its own
// state, never at this object.
class CurlTransfer {
  public:
    // Sets `request` up on `easy`, a handle with the shared options that
    // stays the caller's and outlives the transfer. libcurl ends it after
    // `timeoutSeconds`, unless that is 0 (the caller keeps its own time).
    // `cancelled`, when given, aborts the transfer as soon as it reads true.
    CurlTransfer(CURL* easy, const Request& request, double timeoutSeconds,
                 std::shared_ptr<const std::atomic<bool>> cancelled = nullptr);
    // Puts the handle back as the pool gave it: destroy the transfer before
    // giving its handle back.
    ~CurlTransfer();
    CurlTransfer(CurlTransfer&& other) noexcept;
    CurlTransfer& operator=(CurlTransfer&& other) noexcept;
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* handle() const { return easy_; }
    // The outcome once libcurl finished the transfer with `code`, in the
    // handle's state (a caller may move from it).
    Response& finish(CURLcode code);

  private:
    void putBack();

    CURL* easy_ = nullptr;
    EasyHandleState* state_ = nullptr;
    // A method other than GET (and its body) set on the handle.
    bool changesMethod_ = false;
    bool timesOut_ = false;
    // A request sent once: on a connection of its own, closed after it.
    bool freshConnection_ = false;
    // The outcome of a transfer that got no handle.
    std::unique_ptr<Response> noHandle_;
};

}  // namespace net
