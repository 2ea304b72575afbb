#pragma once
// Sends that got no answer in time. The server may have carried one out all
// the same (a hung server that resumes does what its client gave up on), so
// the program neither says it failed nor sends it again blindly. The manager
// that sent it gives a look-up: a request that finds what the send would
// have left on the server (the address in the book, the order among the
// unpaid ones, the goods in the cart). The look-up runs once the server
// answers again (every few seconds until it does); then the person is told
// what it found, and when it was carried out, what its answer would have
// done is done (the manager's success: the screen that asked goes on if it
// is still there, the screens that show it are told).
//
// A retry of a send still unsettled is looked up first and sent only when
// the first was not carried out, so the server never gets a second copy of
// what it already did:
//
//   TamvoUnsettledSends::shared().sendOnce(trace,
//       [=](Handler h) { send(Verb::post, "receiver!add.action", params, h); },
//       handler,                                                    // every answer, a time-out too
//       [=] { failure(nullptr, &TamvoUnsettledSends::timedOut()); }); // a retry's look-up got none
//
// A member's unsettled sends go with the member (a logout, a login as
// someone else): another member's session cannot look them up.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "services/ServiceRequest.h"

namespace base {
class Timer;
struct Notification;
}  // namespace base
namespace net {
struct Error;
}

class TamvoUnsettledSends {
  public:
    enum class Outcome { carriedOut, notCarriedOut, unknown };
    using LookedUp = std::function<void(Outcome)>;

    // One send as the manager describes it.
    struct Trace {
        // The operation and what it carried: a send and its retries share it.
        std::string key;
        // The deed as a verb phrase ("保存地址"), for the words.
        std::string deed;
        // Asks the server whether the send was carried out; calls back once
        // (unknown when the look-up got no answer either). None for a send
        // nobody can look up (a private message): it stays unsettled while
        // its member stays, and its manager does not send it again.
        std::function<void(LookedUp)> lookUp;
        // What the send's answer would have done: the caller's success.
        std::function<void()> carriedOut;
    };

    static TamvoUnsettledSends& shared();
    static void resetForTesting();

    // Runs `sendNow` unless a send of `trace.key` is unsettled; then it is
    // looked up first: carried out, `trace.carriedOut` runs, the person is
    // told and nothing is sent; not carried out, `sendNow` runs; still no
    // answer (or nothing to look it up with), `noAnswer`.
    void send(const Trace& trace, std::function<void()> sendNow, std::function<void()> noAnswer);
    // The send of `trace` got no answer in time: it is looked up from now on.
    void unsettled(Trace trace);
    // send() and unsettled() together: `sendIt` sends with the handler it is
    // given, which marks the trace unsettled on a time-out and passes every
    // answer on to `handler`; `noAnswer` as send()'s.
    void sendOnce(const Trace& trace, std::function<void(ServiceRequest::Handler)> sendIt,
                  ServiceRequest::Handler handler, std::function<void()> noAnswer);

    bool isUnsettled(const std::string& key) const;
    // The look-up of the unsettled send of `key` (none if nothing is unsettled),
    // for a retry whose own look-up would judge against a later baseline.
    std::function<void(LookedUp)> lookUpOf(const std::string& key) const;
    std::size_t count() const { return sends_.size(); }

    // The error a send ends with when its look-up got no answer either.
    static const net::Error& timedOut();
    // A key of an operation's path and parameters, in the order given.
    template <class Params>
    static std::string keyOf(const std::string& path, const Params& params) {
        std::string key = path;
        for (const auto& [name, value] : params) key += "\n" + name + "=" + value;
        return key;
    }

    // Seconds before the first look-up; each that gets no answer doubles the
    // wait, up to the longest.
    static constexpr double kFirstLook = 5;
    static constexpr double kLongestWait = 60;

    // What the person is told once a look-up knows.
    static std::string wordsFor(const std::string& deed, Outcome outcome);

    ~TamvoUnsettledSends();

  private:
    struct Unsettled {
        Trace trace;
        double wait = kFirstLook;
        std::shared_ptr<base::Timer> timer;
        bool lookingUp = false;
    };
    TamvoUnsettledSends();
    void scheduleLookUp(const std::string& key);
    void lookUp(const std::string& key);
    void settled(const std::string& key, Outcome outcome);
    void memberChanged(const base::Notification& notification);

    std::map<std::string, Unsettled> sends_;
    std::string member_;
    // Look-ups and timers that come after the ledger went (a test's reset) do nothing.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
