#pragma once
// Sends whose answer never came: none in time, or the connection closed
// without one (net::mayHaveBeenCarriedOut). The server may have carried one
// out all the same (a hung or stopped server that resumes does what its
// client gave up on; one that dies mid-request may have done the work), so
// the program neither says it failed nor sends it again blindly.
// The manager that sent it gives a look-up: a request that finds what the
// send would have left on the server (the address in the book, the order
// among the unpaid ones, the goods in the cart). The look-up is asked every
// few seconds until the server answers, however long it stays away, and soon
// after any answer of the server (the outage is over); then the person is
// told what it found, and when it was carried out, what its answer would
// have done is done (the manager's success: the screen that asked goes on
// if it is still there, the screens that show it are told). A look-up is a
// read: the next is asked in its time whether or not the one before was
// answered, since a look-up held on a connection that will only time out
// (a hung server, a connection lost on the way) would otherwise keep the
// truth from her long after the server answers again.
//
// A look-up that does not find the send proves nothing on its own: a server
// that resumes carries out what it held in no set order, so a look-up it
// held can be answered before the send it looks for is carried out. "Not
// carried out" is believed only when a second look-up, asked a few seconds
// after the first was answered (the server answering again by then), agrees.
//
// A retry of a send still unsettled is looked up first and sent only once
// the first is known not to have been carried out, so the server never gets
// a second copy of what it already did:
//
//   TamvoUnsettledSends::shared().sendOnce(trace,
//       [=](Handler h) { send(Verb::post, "receiver!add.action", params, h); },
//       handler,                                  // every answer, a time-out too
//       TamvoUnsettledSends::failing(failure));   // a retry's look-up got none
//
// A send nothing on the server shows (a feedback, a private message) is
// "looked up" by a read of the same API that only finds whether the server
// answers again (answerOf). Then the person is told it may have arrived and
// chooses: 仍要发送 sends it once more, 取消 nothing; until she sends it
// again, a retry of it asks her the same. It is never sent again unasked,
// and never refused for good.
//
// An unsettled send belongs to the member who made it: it is looked up only
// under her login and told only to her. Her time ending (a logout, a
// session's end, a login as someone else) ends it, and a send whose time-out
// comes after her time ended is not taken up at all.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "net/Error.h"
#include "services/ServiceRequest.h"
#include "ui/TamvoTapWait.h"

namespace base {
class Timer;
struct Notification;
}  // namespace base

class TamvoUnsettledSends {
  public:
    // cannotTell: the server answered, and nothing it answers shows the send.
    enum class Outcome { carriedOut, notCarriedOut, unknown, cannotTell };
    // What a look-up tells, once: what it found and, when it got no answer
    // (unknown), the failure of its request, so a retry waiting for it names
    // the cause that happened.
    class LookedUp {
      public:
        LookedUp() = default;
        LookedUp(std::nullptr_t) {}
        explicit LookedUp(std::function<void(Outcome, const net::Error*)> told) : told_(std::move(told)) {}
        void operator()(Outcome outcome, const net::Error* failure = nullptr) const {
            told_(outcome, failure);
        }
        explicit operator bool() const { return bool(told_); }
        // A failure block (request, error) of a read the look-up made: unknown, with its failure.
        auto unknownOnFailure() const {
            return [told = told_](const net::Request*, const net::Error* failure) {
                told(Outcome::unknown, failure);
            };
        }

      private:
        std::function<void(Outcome, const net::Error*)> told_;
    };
    // A retry held back whose look-up got no answer; the error names why.
    using NoAnswer = std::function<void(const net::Error&)>;

    // One send as the manager describes it.
    struct Trace {
        // The operation and what it carried: a send and its retries share it.
        std::string key;
        // The deed as a verb phrase ("保存地址"), for the words; empty for a
        // send the program made by itself (a login's cart merge): what is
        // found of it is done, and nobody is told.
        std::string deed;
        // Asks the server whether the send was carried out; calls back once
        // (unknown when the look-up got no answer either). None for a send
        // nobody can look up (a private message): it stays unsettled while
        // its member stays, and its manager does not send it again.
        std::function<void(LookedUp)> lookUp;
        // What the send's answer would have done: the caller's success.
        std::function<void()> carriedOut;
        // The member logged in as the send was made ("" for nobody).
        std::string member = currentMember();
        // Asked once it was found carried out and `carriedOut` has run: what
        // is left to the person that its answer would have set going (an
        // order stored whose payment nobody went on with, she having left
        // the screen that would have paid it), told after the finding with
        // the way there; none when nothing is left.
        std::function<std::optional<TamvoTapWait::FollowUp>()> leftToDo = nullptr;
        // Run once it was found not carried out and no retry waits: what
        // shows of it is brought back to the server's (a cart line's
        // quantity), or a send the program makes by itself goes again.
        std::function<void()> notCarriedOut = nullptr;
        // What she is told once it was found carried out, where the look-up
        // could tell no more than that what the send would leave is there
        // (the day's sign-in done, by it or before it); none: wordsFor's.
        std::function<std::string()> foundWords = nullptr;
    };

    static TamvoUnsettledSends& shared();
    static void resetForTesting();

    // Runs `sendNow` unless a send of `trace.key` is unsettled; then it is
    // looked up first, until a look-up settles it: carried out,
    // `trace.carriedOut` runs, the person is told and nothing is sent; not
    // carried out, `sendNow` runs; a look-up without an answer (or nothing
    // to look it up with), `noAnswer`. One that cannot tell (or one told
    // so before) asks the person: 仍要发送 runs `sendNow`, 取消 `declined`
    // (`noAnswer` when none is given).
    void send(const Trace& trace, std::function<void()> sendNow, NoAnswer noAnswer,
              std::function<void()> declined = nullptr);
    // The send of `trace` got no answer (`failure`, when known): it is looked
    // up from now on (nothing, when its member's time is over). `sendAgain`
    // sends it once more, for the person's 仍要发送 when the look-up cannot tell.
    void unsettled(Trace trace, const net::Error* failure = nullptr,
                   std::function<void()> sendAgain = nullptr);
    // send() and unsettled() together: `sendIt` sends with the handler it is
    // given, which marks the trace unsettled when no answer came and passes every
    // answer on to `handler`; `noAnswer` and `declined` as send()'s.
    void sendOnce(const Trace& trace, std::function<void(ServiceRequest::Handler)> sendIt,
                  ServiceRequest::Handler handler, NoAnswer noAnswer,
                  std::function<void()> declined = nullptr);
    // The look-up of a send nothing on the server shows: `ask` sends a read
    // of the same API with the handler it is given; any answer the server
    // made means it is back and cannot tell.
    static std::function<void(LookedUp)> answerOf(std::function<void(ServiceRequest::Handler)> ask);

    bool isUnsettled(const std::string& key) const;
    // Whether the person was told the send of `key` may have arrived and has
    // not sent it again since.
    bool mayHaveArrived(const std::string& key) const { return offered_.count(key) > 0; }
    // Someone waits for what the send of `key` did (a settlement of the
    // cart line it changed): its look-up is asked now rather than at its turn.
    void lookUpSoon(const std::string& key);
    // The look-up of the unsettled send of `key` (none if nothing is unsettled),
    // for a retry whose own look-up would judge against a later baseline.
    std::function<void(LookedUp)> lookUpOf(const std::string& key) const;
    std::size_t count() const { return sends_.size(); }

    // Some request of either API was answered: the server is back, so the
    // look-ups waiting for their turn are asked soon. Nothing when no send
    // is unsettled.
    static void serverAnswered();

    // The no-answer block that ends a retry in an operation's failure block
    // (request, error): with no request, and the error that names the cause.
    template <class Failure>
    static NoAnswer failing(Failure failure) {
        return [failure = std::move(failure)](const net::Error& why) {
            // A block that may be empty (a std::function), or a lambda.
            if constexpr (std::is_constructible_v<bool, const Failure&>) {
                if (!failure) return;
            }
            failure(nullptr, &why);
        };
    }
    // The error a retry held back ends with: the failure its look-up met
    // (none: the look-up was answered without a finding), marked as one whose
    // earlier copy may have been carried out, so she is told it is not known.
    static net::Error heldBackBy(const std::optional<net::Error>& failure);
    // A key of an operation's path and parameters, in the order given.
    template <class Params>
    static std::string keyOf(const std::string& path, const Params& params) {
        std::string key = path;
        for (const auto& [name, value] : params) key += "\n" + name + "=" + value;
        return key;
    }

    // Seconds before the first look-up, and between look-ups while none finds
    // anything: the server answering again is heard within that (and a
    // second look-up that must agree, kSettle later), well within the 10 s
    // a person waits for the truth, however long the server was away.
    static constexpr double kFirstLook = 5;
    static constexpr double kLongestWait = kFirstLook;
    // Seconds after an answer of the server before the look-ups waiting for
    // their turn are asked.
    static constexpr double kAfterAnswer = 1;
    // Seconds between a look-up that did not find the send and the one that
    // must agree before "not carried out" is believed: time for a server
    // that just resumed to carry out everything it held.
    static constexpr double kSettle = 3;

    // What the person is told once a look-up knows.
    static std::string wordsFor(const std::string& deed, Outcome outcome);
    // What a look-up found, as the person is told it.
    static std::string checked(const std::string& finding);

    ~TamvoUnsettledSends();

  private:
    struct Retry {
        std::function<void()> sendNow;
        NoAnswer noAnswer;
        // A look-up asked from then on that gets no answer ends it.
        double since = 0;
        // Her 取消 when asked whether it goes again.
        std::function<void()> declined;
    };
    // A send the server could not tell of, offered to the person again.
    struct Offered {
        Trace trace;
        std::function<void()> sendAgain;
    };
    // A look-up asked and not answered yet.
    struct Asked {
        std::uint64_t number = 0;
        double at = 0;
        // The trace turn it was asked under.
        std::uint64_t traceTurn = 0;
    };
    struct Unsettled {
        Trace trace;
        // The next look-up.
        std::shared_ptr<base::Timer> timer;
        // Oldest first; one held on a hung connection ends with its time-out.
        std::vector<Asked> asked;
        // When a look-up last did not find it; one asked kSettle later must agree.
        std::optional<double> notFoundAt;
        // A retry waiting for the look-up that settles it.
        std::optional<Retry> retry;
        // Counts the traces a retry put in place: a look-up asked with an
        // earlier one filled in what that one's work reads, not the retry's.
        std::uint64_t traceTurn = 0;
        // Why the send, then its latest look-up, got no answer.
        std::optional<net::Error> failure;
        // Sends it once more (sendOnce's), for the person's own choice.
        std::function<void()> sendAgain;
    };
    static std::string currentMember();
    TamvoUnsettledSends();
    void scheduleLookUp(const std::string& key, double in);
    void lookUp(const std::string& key);
    // A look-up was asked less than kFirstLook ago and is not answered yet.
    static bool lookUpUnderWay(const Unsettled& send, double now);
    void lookedUp(const std::string& key, std::uint64_t number, Outcome outcome, const net::Error* failure);
    void settled(const std::string& key, Outcome outcome);
    // The server cannot tell of the send: she is asked whether it goes again.
    void offer(Trace trace, std::function<void()> sendAgain, std::optional<Retry> retry);
    static std::function<void()> sendingOnce(const Trace& trace,
                                             std::function<void(ServiceRequest::Handler)> sendIt,
                                             ServiceRequest::Handler handler);
    void bringLookUpsForward();
    void memberChanged(const base::Notification& notification);

    std::map<std::string, Unsettled> sends_;
    // Told that they may have arrived, not sent again since: a retry asks.
    std::map<std::string, Offered> offered_;
    // When a request of either API was last answered while a send was unsettled.
    std::optional<double> lastAnswerAt_;
    std::string member_;
    // Numbers the look-ups, so an answer finds the one it answers.
    std::uint64_t lookUps_ = 0;
    // Look-ups and timers that come after the ledger went (a test's reset) do nothing.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
