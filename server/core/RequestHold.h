#pragma once
// Holds the APIs' requests, while it is on, before they are carried out: a
// server that takes a request and does it only much later, after its client
// has given up, as a hung server does when it resumes. Each held request
// waits on the server thread that took it.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace server {

class RequestHold {
  public:
    // Requests that arrive from now on wait.
    void holdFromNow();
    // Every waiting request goes on to be carried out; none waits any more.
    void release();
    // Called on a server thread before the request is carried out: returns
    // at once (false) unless holding, else once released (true).
    bool waitIfHolding();
    // A request that was held has been carried out and answered.
    void carriedOut();
    // Requests held and not yet carried out and answered.
    std::size_t unfinished() const;
    // Waits until none is (true), or `limit` passed (false).
    bool waitUntilFinished(std::chrono::milliseconds limit) const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    mutable std::condition_variable finished_;
    bool holding_ = false;
    std::uint64_t releases_ = 0;
    std::size_t unfinished_ = 0;
};

}  // namespace server
