#pragma once
// Runs every client's transfers on the main thread, over one libcurl multi
// handle (so connections are reused across clients): the main run loop
// polls the transfers' sockets and wakes for libcurl's timer, and libcurl
// moves them on from there, so a request starts and ends without a thread
// hand-off. A transfer alone goes by curl_multi_perform, transfers side by
// side by libcurl's socket interface. Time-outs are libcurl's own, in real time, whatever clock the
// run loop runs on. Main thread only; only this library includes it.

#include <cstdint>
#include <functional>
#include <memory>

#include "net/Response.h"

namespace net {

struct Request;

class TransferLoop {
  public:
    using TransferId = std::uint64_t;
    // Runs on the main thread once the transfer ended, possibly inside a
    // later start() or a turn of the run loop; callers post onwards to the
    // main queue.
    using Finished = std::function<void(Response)>;

    static TransferLoop& shared();

    // While a program's first frame is held back (base/FirstFrame.h) the
    // transfer starts once that frame is drawn; otherwise at once.
    TransferId start(const Request& request, double timeoutSeconds, Finished finished);
    // Stops a transfer that has not finished; its callback never runs.
    void cancel(TransferId id);
    // Ends every transfer under way (and every one waiting for the first
    // frame) as if its time-out had passed: each callback runs with
    // kErrorTimedOut, here, in the order they started.
    void timeOutEveryTransfer();

    ~TransferLoop();
    TransferLoop(const TransferLoop&) = delete;
    TransferLoop& operator=(const TransferLoop&) = delete;

  private:
    TransferLoop();
    void startNow(TransferId id, const Request& request, double timeoutSeconds, Finished finished);
    void startWaiting();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace net
