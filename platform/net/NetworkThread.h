#pragma once
// The one thread that runs every client's transfers, over one libcurl multi
// handle (so connections are reused across clients). Finished transfers are
// handed to their callback on this thread; callers post onwards to the main
// queue. Only this library includes it.

#include <cstdint>
#include <functional>
#include <memory>

#include "net/Response.h"

namespace net {

class CurlTransfer;

class NetworkThread {
  public:
    using TransferId = std::uint64_t;
    // Runs on the network thread once the transfer ended.
    using Finished = std::function<void(Response)>;

    static NetworkThread& shared();

    // Safe from any thread.
    TransferId start(std::unique_ptr<CurlTransfer> transfer, Finished finished);
    // Stops a transfer that has not finished; its callback never runs.
    void cancel(TransferId id);

    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

  private:
    NetworkThread();
    void run();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace net
