#pragma once
// The descriptors the main run loop polls for libcurl's sockets. libcurl
// tells which to wait on, and for what, in two ways: its socket callback
// (the socket interface) and curl_multi_fdset (while one transfer is moved
// on by curl_multi_perform). The run loop polls each descriptor for what the
// two ask together and hands it to `ready` once it is ready.
//
// A kept connection's socket is wanted again by the next request on it: one
// nobody asks for stays watched for nothing (parked) rather than leaving the
// run loop and coming back with every request. A parked descriptor that
// reports anything (an error, a hang-up, closed) is dropped. Main thread
// only; only this library includes it.

#include <curl/curl.h>
#include <sys/select.h>

#include <functional>
#include <vector>

#include "base/RunLoop.h"

namespace net {

class CurlWatches {
  public:
    using Ready = std::function<void(curl_socket_t fd, short revents)>;

    explicit CurlWatches(Ready ready) : ready_(std::move(ready)) {}
    ~CurlWatches();
    CurlWatches(const CurlWatches&) = delete;
    CurlWatches& operator=(const CurlWatches&) = delete;

    // What libcurl's socket callback asks of `fd` now (none once removed).
    void setBySocketCallback(curl_socket_t fd, short events);
    // Polls what curl_multi_fdset tells of `multi`'s transfers now; false,
    // and nothing changed, when it names no descriptor.
    bool followFdSet(CURLM* multi);
    // Drops what curl_multi_fdset told (the socket interface takes over, or
    // no transfer is under way).
    void clearFdSet();
    // Stops watching `fd`, closed behind libcurl's back: it would poll
    // invalid for ever.
    void forget(curl_socket_t fd);
    // Some descriptor is polled for writing.
    bool writing() const;

  private:
    struct Watch {
        curl_socket_t fd;
        short bySocketCallback = 0;
        short byFdSet = 0;
        // What the run loop polls for: none while parked.
        short polled = 0;
    };
    std::vector<Watch>::iterator find(curl_socket_t fd);
    void set(curl_socket_t fd, short Watch::*source, short events);
    void handle(curl_socket_t fd, short revents);

    base::RunLoop& loop_ = base::RunLoop::main();
    std::vector<Watch> watches_;
    Ready ready_;
    // Kept empty between calls: only the bits curl_multi_fdset set are
    // cleared again, rather than every set cleared whole each time.
    fd_set reading_{};
    fd_set writing_{};
    fd_set failing_{};
};

}  // namespace net
