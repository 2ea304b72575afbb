#pragma once
// Runs every client's transfers on the main thread, over one libcurl multi
// handle (so connections are reused across clients): the main run loop
// polls the transfers' sockets and wakes for libcurl's timer, and libcurl
// moves them on from there, so a request starts and ends without a thread
// hand-off. A transfer alone goes by curl_multi_perform, transfers side by
// side by libcurl's socket interface. Time-outs are kept here, in real
// time, whatever clock the run loop runs on. Main thread only; only this
// library includes it.

#include <cstdint>
#include <memory>

#include "net/Response.h"

namespace net {

struct Request;

class TransferLoop {
  public:
    using TransferId = std::uint64_t;

    // Told of a transfer's end, on the main thread in a turn of the run loop
    // and never inside a call to this loop: where the run loop's turn found
    // the end, at once; where a call found it (a transfer that failed as it
    // started, every transfer timed out), from the main queue.
    class Receiver {
      public:
        virtual ~Receiver() = default;
        // `response` lives for the call only.
        virtual void transferEnded(const Response& response) = 0;
    };

    static TransferLoop& shared();

    // While a program's first frame is held back (base/FirstFrame.h) the
    // transfer starts once that frame is drawn; otherwise at once.
    TransferId start(const Request& request, double timeoutSeconds, std::shared_ptr<Receiver> receiver);
    // Stops a transfer that has not finished; its receiver is never told.
    void cancel(TransferId id);
    // Ends every transfer under way (and every one waiting for the first
    // frame) as if its time-out had passed: each receiver is told of
    // kErrorTimedOut from the main queue, in the order they started.
    void timeOutEveryTransfer();

    ~TransferLoop();
    TransferLoop(const TransferLoop&) = delete;
    TransferLoop& operator=(const TransferLoop&) = delete;

  private:
    TransferLoop();
    void startNow(TransferId id, const Request& request, double timeoutSeconds,
                  std::shared_ptr<Receiver> receiver);
    void startWaiting();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace net
