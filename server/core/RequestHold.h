#pragma once
// Holds requests, while it is on, before they are carried out: a server that
// takes a request and does it only much later, after its client has given
// up, as a hung or stopped server does when it resumes. Each held request
// waits on the server thread that took it; once released they are carried
// out one after another, in the order the release names.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string_view>
#include <vector>

namespace server {

// The order in which a resuming server carries out what it held: as the
// requests came, or every look-up (a request that changes nothing) before
// the requests that change something, which is how a look-up asked after a
// send can still read what the send has not yet changed.
enum class ResumeOrder { asTheyCame, lookUpsFirst };

// A request that changes nothing on the server: a list, a detail, a count,
// a picture. Anything not known to be one is taken as a change.
bool isLookUp(std::string_view path);

class RequestHold {
  public:
    // Requests that arrive from now on wait.
    void holdFromNow();
    // The waiting requests are carried out one after another in `order`,
    // each once the one before it was answered; nothing is held from now on.
    void release(ResumeOrder order = ResumeOrder::asTheyCame);
    // Called on a server thread before the request is carried out: returns
    // at once (false) unless holding, else once its turn came (true).
    bool waitIfHolding(std::string_view path);
    // A request that was held has been carried out and answered: the next
    // one's turn.
    void carriedOut();
    // Requests held and not yet carried out and answered.
    std::size_t unfinished() const;
    // Waits until none is (true), or `limit` passed (false).
    bool waitUntilFinished(std::chrono::milliseconds limit) const;

  private:
    struct Held {
        std::uint64_t ticket = 0;
        bool lookUp = false;
    };
    void passTurn();

    mutable std::mutex mutex_;
    std::condition_variable turnCame_;
    mutable std::condition_variable finished_;
    bool holding_ = false;
    std::uint64_t nextTicket_ = 1;
    // Held and not yet released, as they came.
    std::vector<Held> waiting_;
    // Released, in the order they are to be carried out.
    std::deque<std::uint64_t> turns_;
    // The ticket being carried out (0: none).
    std::uint64_t current_ = 0;
    std::size_t unfinished_ = 0;
};

}  // namespace server
