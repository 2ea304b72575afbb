#include "services/TamvoUnsettledSends.h"

#include <algorithm>
#include <utility>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "net/Error.h"
#include "services/TamvoMemberWatch.h"
#include "services/TamvoSingletonRegistry.h"
#include "ui/TamvoTapWait.h"

namespace {

std::unique_ptr<TamvoUnsettledSends>& instance() {
    static std::unique_ptr<TamvoUnsettledSends> sends;
    return sends;
}

const bool registered [[maybe_unused]] = TamvoSingletonRegistry::add(&TamvoUnsettledSends::resetForTesting);

// The choice offered for a send the server cannot tell of.
constexpr const char* kMayHaveArrivedQuestion = "仍要再次发送吗？";
constexpr const char* kSendAnyway = "仍要发送";
constexpr const char* kDecline = "取消";

}  // namespace

TamvoUnsettledSends& TamvoUnsettledSends::shared() {
    auto& sends = instance();
    if (!sends) sends.reset(new TamvoUnsettledSends());
    return *sends;
}

void TamvoUnsettledSends::resetForTesting() {
    instance().reset();
}

TamvoUnsettledSends::TamvoUnsettledSends() : member_(member_watch::currentMember()) {
    for (const char* name : member_watch::kLoginNotifications)
        base::NotificationCenter::defaultCenter().addObserver(
            this, name, [this](const base::Notification& notification) { memberChanged(notification); });
}

TamvoUnsettledSends::~TamvoUnsettledSends() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
    for (auto& [key, send] : sends_)
        if (send.timer) send.timer->invalidate();
}

net::Error TamvoUnsettledSends::heldBackBy(const std::optional<net::Error>& failure) {
    // Answered without a finding (a refusal, a reply it could not read): the server erred.
    auto error =
        failure.value_or(net::Error::withCode(net::kErrorBadServerResponse, "looked up without a finding"));
    error.earlierCopyUnsettled = true;
    return error;
}

std::string TamvoUnsettledSends::currentMember() {
    return member_watch::currentMember();
}

bool TamvoUnsettledSends::isUnsettled(const std::string& key) const {
    return sends_.count(key) > 0;
}

std::function<void(TamvoUnsettledSends::LookedUp)> TamvoUnsettledSends::lookUpOf(
    const std::string& key) const {
    auto it = sends_.find(key);
    return it == sends_.end() ? nullptr : it->second.trace.lookUp;
}

void TamvoUnsettledSends::send(const Trace& trace, std::function<void()> sendNow, NoAnswer noAnswer,
                               std::function<void()> declined) {
    if (auto offered = offered_.find(trace.key); offered != offered_.end()) {
        // She was told it may have arrived: it goes again only as she chooses now.
        auto sendAgain = std::move(offered->second.sendAgain);
        offered_.erase(offered);
        Retry retry{std::move(sendNow), std::move(noAnswer), 0, std::move(declined)};
        return offer(trace, std::move(sendAgain), std::move(retry));
    }
    auto it = sends_.find(trace.key);
    if (it == sends_.end()) return sendNow();
    auto& send = it->second;
    // Nothing can find out whether it arrived: it may have, so it is not sent again.
    if (!send.trace.lookUp || !trace.lookUp) return noAnswer(heldBackBy(send.failure));
    const double now = base::RunLoop::main().now();
    const bool underWay = lookUpUnderWay(send, now);
    // A retry from elsewhere while one waits: the earlier one ends unknown.
    if (auto earlier =
            std::exchange(send.retry, Retry{std::move(sendNow), std::move(noAnswer),
                                            underWay ? send.asked.back().at : now, std::move(declined)}))
        earlier->noAnswer(heldBackBy(send.failure));
    // From now on the retry's own look-up and work: what it finds is what its carriedOut reads.
    send.trace = trace;
    ++send.traceTurn;
    // A look-up under way answers the retry too (found carried out, the
    // retry's own look-up is asked at once for what its work needs).
    if (underWay) return;
    lookUpSoon(trace.key);
}

void TamvoUnsettledSends::lookUpSoon(const std::string& key) {
    auto it = sends_.find(key);
    if (it == sends_.end() || !it->second.trace.lookUp) return;
    auto& send = it->second;
    const double now = base::RunLoop::main().now();
    if (lookUpUnderWay(send, now)) return;
    // A look-up that did not find it waits for the second one that must agree.
    if (send.notFoundAt && *send.notFoundAt + kSettle > now)
        return scheduleLookUp(key, *send.notFoundAt + kSettle - now);
    lookUp(key);
}

void TamvoUnsettledSends::unsettled(Trace trace, const net::Error* failure, std::function<void()> sendAgain) {
    // A login's own sends go before the login is announced: the ledger,
    // holding nobody's sends, takes the member logged in now as its own.
    if (member_.empty() && sends_.empty()) member_ = currentMember();
    // Her time ended before the answer would have come: nothing of it goes
    // out or shows under anyone else's login.
    if (trace.member != member_ || trace.member != currentMember()) return;
    const std::string key = trace.key;
    auto& send = sends_[key];
    if (send.timer) send.timer->invalidate();
    auto retry = std::move(send.retry);
    send = Unsettled{};
    send.trace = std::move(trace);
    send.retry = std::move(retry);
    if (failure) send.failure = *failure;
    send.sendAgain = std::move(sendAgain);
    // Sent again: whatever she was offered of it is this send's now.
    offered_.erase(key);
    scheduleLookUp(key, kFirstLook);
}

std::function<void()> TamvoUnsettledSends::sendingOnce(const Trace& trace,
                                                       std::function<void(ServiceRequest::Handler)> sendIt,
                                                       ServiceRequest::Handler handler) {
    return [trace, sendIt, handler] {
        sendIt([trace, sendIt, handler](const ServiceRequest::Answer& answer) {
            if (answer.failed() && net::mayHaveBeenCarriedOut(*answer.error) && instance())
                shared().unsettled(trace, answer.error, sendingOnce(trace, sendIt, handler));
            handler(answer);
        });
    };
}

void TamvoUnsettledSends::sendOnce(const Trace& trace, std::function<void(ServiceRequest::Handler)> sendIt,
                                   ServiceRequest::Handler handler, NoAnswer noAnswer,
                                   std::function<void()> declined) {
    send(trace, sendingOnce(trace, std::move(sendIt), std::move(handler)), std::move(noAnswer),
         std::move(declined));
}

std::function<void(TamvoUnsettledSends::LookedUp)> TamvoUnsettledSends::answerOf(
    std::function<void(ServiceRequest::Handler)> ask) {
    return [ask = std::move(ask)](LookedUp lookedUp) {
        ask([lookedUp](const ServiceRequest::Answer& answer) {
            // An error page is no answer of the server's own.
            if (answer.failed() || answer.sessionEnded) return lookedUp(Outcome::unknown, answer.error);
            lookedUp(Outcome::cannotTell);
        });
    };
}

void TamvoUnsettledSends::serverAnswered() {
    if (instance()) instance()->bringLookUpsForward();
}

void TamvoUnsettledSends::bringLookUpsForward() {
    const double now = base::RunLoop::main().now();
    lastAnswerAt_ = now;
    const double soon = now + kAfterAnswer;
    for (auto& [key, send] : sends_) {
        // One asked lately will be answered as the others were.
        if (lookUpUnderWay(send, now) || !send.timer || !send.timer->isValid() ||
            send.timer->fireDate() <= soon)
            continue;
        scheduleLookUp(key, kAfterAnswer);
    }
}

bool TamvoUnsettledSends::lookUpUnderWay(const Unsettled& send, double now) {
    return !send.asked.empty() && send.asked.back().at + kFirstLook > now;
}

void TamvoUnsettledSends::scheduleLookUp(const std::string& key, double in) {
    auto it = sends_.find(key);
    // Nothing to look it up with: it stays unsettled.
    if (it == sends_.end() || !it->second.trace.lookUp) return;
    auto& send = it->second;
    if (send.timer) send.timer->invalidate();
    send.timer =
        base::Timer::schedule(in, false, [this, life = std::weak_ptr<int>(life_), key](base::Timer&) {
            if (!life.expired()) lookUp(key);
        });
}

void TamvoUnsettledSends::lookUp(const std::string& key) {
    auto it = sends_.find(key);
    if (it == sends_.end() || !it->second.trace.lookUp) return;
    auto& send = it->second;
    const auto number = ++lookUps_;
    send.asked.push_back({number, base::RunLoop::main().now(), send.traceTurn});
    // The next is asked in its time whatever becomes of this one: held on a
    // connection that only times out, it would keep the truth back.
    scheduleLookUp(key, kFirstLook);
    // Copied: the look-up may answer at once and settle (erase) the send.
    const auto lookUpNow = send.trace.lookUp;
    lookUpNow(LookedUp([this, life = std::weak_ptr<int>(life_), key, member = member_, number](
                           Outcome outcome, const net::Error* failure) {
        // The member left meanwhile: her sends went with her.
        if (life.expired() || member != member_ || !sends_.count(key)) return;
        lookedUp(key, number, outcome, failure);
    }));
}

void TamvoUnsettledSends::lookedUp(const std::string& key, std::uint64_t number, Outcome outcome,
                                   const net::Error* failure) {
    auto& send = sends_.at(key);
    auto asked = std::ranges::find(send.asked, number, &Asked::number);
    // Asked for a send of this key that has since been settled.
    if (asked == send.asked.end()) return;
    const Asked answered = *asked;
    send.asked.erase(asked);
    const double now = base::RunLoop::main().now();
    switch (outcome) {
        case Outcome::carriedOut:
            // A retry came while it was asked: what was found (a stored
            // order's id) went to the earlier trace, so the retry's own
            // look-up finds it for the retry's work.
            if (answered.traceTurn != send.traceTurn) return lookUp(key);
            return settled(key, outcome);
        case Outcome::notCarriedOut:
            // Asked after an earlier one did not find it, with time between
            // for the server to carry out all it held: believed.
            if (send.notFoundAt && answered.at >= *send.notFoundAt + kSettle) return settled(key, outcome);
            if (!send.notFoundAt) send.notFoundAt = now;
            return scheduleLookUp(key, std::max(*send.notFoundAt + kSettle - now, 0.0));
        case Outcome::cannotTell:
            return settled(key, outcome);
        case Outcome::unknown: {
            send.failure = failure ? std::optional<net::Error>(*failure) : std::nullopt;
            // The server went quiet again after a look-up did not find it:
            // what that one found may be stale.
            if (send.notFoundAt && answered.at >= *send.notFoundAt) send.notFoundAt.reset();
            // Other requests were answered while this one waited in vain: the
            // server is back, and the next look-up need not wait its turn.
            const bool answeredMeanwhile = lastAnswerAt_ && *lastAnswerAt_ > answered.at;
            if (answeredMeanwhile && send.timer && send.timer->fireDate() > now + kAfterAnswer)
                scheduleLookUp(key, kAfterAnswer);
            if (send.retry && answered.at >= send.retry->since)
                std::exchange(send.retry, std::nullopt)->noAnswer(heldBackBy(send.failure));
            return;
        }
    }
}

void TamvoUnsettledSends::settled(const std::string& key, Outcome outcome) {
    auto node = sends_.extract(key);
    auto& send = node.mapped();
    if (send.timer) send.timer->invalidate();
    if (outcome == Outcome::cannotTell)
        return offer(std::move(send.trace), std::move(send.sendAgain), std::move(send.retry));
    const auto& trace = send.trace;
    if (outcome == Outcome::carriedOut) {
        const auto words = trace.foundWords ? trace.foundWords() : wordsFor(trace.deed, outcome);
        // First what its answer would have done (a list on show may start its
        // spinner), then the words, which stay over that spinner; a word of
        // that work saying it was done says them instead.
        const auto work = trace.carriedOut ? trace.carriedOut : [] {};
        if (TamvoTapWait::doneTakesFound(trace.deed, words, work)) return;
        // A send the program made by itself is nobody's to be told.
        if (!trace.deed.empty())
            TamvoTapWait::tellFound(TamvoTapWait::Finding::done, trace.deed, words,
                                    trace.leftToDo ? trace.leftToDo() : std::nullopt);
        return;
    }
    // Known not to have arrived: a retry waiting for this goes out now, and
    // its own answer is what the person is told.
    if (send.retry) return send.retry->sendNow();
    if (trace.notCarriedOut) trace.notCarriedOut();
    if (!trace.deed.empty())
        TamvoTapWait::tellFound(TamvoTapWait::Finding::notDone, trace.deed, wordsFor(trace.deed, outcome));
}

void TamvoUnsettledSends::offer(Trace trace, std::function<void()> sendAgain, std::optional<Retry> retry) {
    const std::string key = trace.key;
    // Tapped again: her own retry is what goes; else the first send once more.
    auto sendIt = retry ? std::move(retry->sendNow) : std::move(sendAgain);
    std::function<void()> declined;
    if (retry && retry->declined) {
        declined = std::move(retry->declined);
    } else if (retry && retry->noAnswer) {
        declined = [noAnswer = std::move(retry->noAnswer), failure = heldBackBy(std::nullopt)] {
            noAnswer(failure);
        };
    }
    const auto words = wordsFor(trace.deed, Outcome::cannotTell);
    const auto deed = trace.deed;
    const auto member = trace.member;
    offered_[key] = Offered{std::move(trace), sendIt};
    if (!sendIt) return TamvoTapWait::tellFound(TamvoTapWait::Finding::notDone, deed, words);
    auto chosen = [this, life = std::weak_ptr<int>(life_), key, member, sendIt, declined] {
        // Another member's time by now: nothing goes out in her name.
        if (member != currentMember()) {
            if (declined) declined();
            return;
        }
        if (!life.expired()) offered_.erase(key);
        sendIt();
    };
    TamvoTapWait::tellFound(TamvoTapWait::Finding::notDone, deed, words,
                            TamvoTapWait::FollowUp{kMayHaveArrivedQuestion, kSendAnyway, std::move(chosen),
                                                   kDecline, std::move(declined)});
}

std::string TamvoUnsettledSends::wordsFor(const std::string& deed, Outcome outcome) {
    switch (outcome) {
        case Outcome::carriedOut:
            return checked(deed + "已成功");
        case Outcome::notCarriedOut:
            return checked(deed + "未成功，请重试");
        case Outcome::cannotTell:
            return "服务器已答复，但无法为您核对" + deed + "是否成功，可能已经送达。";
        case Outcome::unknown:
            break;
    }
    return {};
}

std::string TamvoUnsettledSends::checked(const std::string& finding) {
    return "已为您核对：" + finding;
}

void TamvoUnsettledSends::memberChanged(const base::Notification& notification) {
    if (!member_watch::memberLeft(notification, member_)) return;
    offered_.clear();
    auto left = std::exchange(sends_, {});
    for (auto& [key, send] : left) {
        if (send.timer) send.timer->invalidate();
        // A retry's wait ends; its words are no longer anyone's to hear.
        if (send.retry) send.retry->noAnswer(heldBackBy(send.failure));
    }
}
