#include "services/TamvoUnsettledSends.h"

#include <algorithm>
#include <utility>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "net/Error.h"
#include "services/TamvoMemberWatch.h"
#include "services/TamvoSingletonRegistry.h"
#include "ui/ProgressHUD.h"

namespace {

std::unique_ptr<TamvoUnsettledSends>& instance() {
    static std::unique_ptr<TamvoUnsettledSends> sends;
    return sends;
}

const bool registered [[maybe_unused]] = TamvoSingletonRegistry::add(&TamvoUnsettledSends::resetForTesting);

constexpr double kToldFor = 2.5;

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

const net::Error& TamvoUnsettledSends::timedOut() {
    static const net::Error error = net::Error::withCode(net::kErrorTimedOut, "looked up without an answer");
    return error;
}

bool TamvoUnsettledSends::isUnsettled(const std::string& key) const {
    return sends_.count(key) > 0;
}

std::function<void(TamvoUnsettledSends::LookedUp)> TamvoUnsettledSends::lookUpOf(
    const std::string& key) const {
    auto it = sends_.find(key);
    return it == sends_.end() ? nullptr : it->second.trace.lookUp;
}

void TamvoUnsettledSends::send(const Trace& trace, std::function<void()> sendNow,
                               std::function<void()> noAnswer) {
    auto it = sends_.find(trace.key);
    if (it == sends_.end()) return sendNow();
    // Nothing can find out whether it arrived: it may have, so it is not sent again.
    if (!it->second.trace.lookUp || !trace.lookUp) return noAnswer();
    // The look-up answers this retry; the timer's turn is not needed now.
    if (it->second.timer) it->second.timer->invalidate();
    it->second.lookingUp = true;
    const std::string key = trace.key;
    const auto member = member_;
    // The retry's own look-up: what it finds is what its carriedOut reads.
    trace.lookUp([this, life = std::weak_ptr<int>(life_), key, member, retry = trace,
                  sendNow = std::move(sendNow), noAnswer = std::move(noAnswer)](Outcome outcome) {
        // The member left meanwhile: her sends went with her.
        if (life.expired() || member != member_ || !sends_.count(key)) return noAnswer();
        if (outcome == Outcome::unknown) {
            // Still unsettled, now for whoever tried last.
            auto& unsettled = sends_[key];
            unsettled.trace = retry;
            unsettled.lookingUp = false;
            scheduleLookUp(key);
            return noAnswer();
        }
        sends_.erase(key);
        if (outcome == Outcome::carriedOut) {
            if (retry.carriedOut) retry.carriedOut();
            // The retry asked the server (the look-up): what it found is said.
            ProgressHUD::stopSuccessWithStatus(wordsFor(retry.deed, outcome), kToldFor);
            return;
        }
        sendNow();
    });
}

void TamvoUnsettledSends::unsettled(Trace trace) {
    const std::string key = trace.key;
    auto& send = sends_[key];
    if (send.timer) send.timer->invalidate();
    send = Unsettled{std::move(trace)};
    scheduleLookUp(key);
}

void TamvoUnsettledSends::sendOnce(const Trace& trace, std::function<void(ServiceRequest::Handler)> sendIt,
                                   ServiceRequest::Handler handler, std::function<void()> noAnswer) {
    send(
        trace,
        [trace, sendIt = std::move(sendIt), handler] {
            sendIt([trace, handler](const ServiceRequest::Answer& answer) {
                if (answer.failed() && answer.error->code == net::kErrorTimedOut && instance())
                    shared().unsettled(trace);
                handler(answer);
            });
        },
        std::move(noAnswer));
}

void TamvoUnsettledSends::scheduleLookUp(const std::string& key) {
    auto it = sends_.find(key);
    // Nothing to look it up with: it stays unsettled.
    if (it == sends_.end() || !it->second.trace.lookUp) return;
    auto& send = it->second;
    const double wait = send.wait;
    send.wait = std::min(send.wait * 2, kLongestWait);
    send.timer =
        base::Timer::schedule(wait, false, [this, life = std::weak_ptr<int>(life_), key](base::Timer&) {
            if (!life.expired()) lookUp(key);
        });
}

void TamvoUnsettledSends::lookUp(const std::string& key) {
    auto it = sends_.find(key);
    if (it == sends_.end() || it->second.lookingUp) return;
    it->second.lookingUp = true;
    const auto member = member_;
    it->second.trace.lookUp([this, life = std::weak_ptr<int>(life_), key, member](Outcome outcome) {
        if (life.expired() || member != member_ || !sends_.count(key)) return;
        if (outcome == Outcome::unknown) {
            sends_[key].lookingUp = false;
            return scheduleLookUp(key);
        }
        settled(key, outcome);
    });
}

void TamvoUnsettledSends::settled(const std::string& key, Outcome outcome) {
    auto node = sends_.extract(key);
    const auto& trace = node.mapped().trace;
    const auto words = wordsFor(trace.deed, outcome);
    if (outcome == Outcome::carriedOut) {
        // First what its answer would have done (a list on show may start its
        // spinner), then the words, which stay over that spinner.
        if (trace.carriedOut) trace.carriedOut();
        ProgressHUD::stopSuccessWithStatus(words, kToldFor);
    } else {
        ProgressHUD::stopErrorWithStatus(words, kToldFor);
    }
}

std::string TamvoUnsettledSends::wordsFor(const std::string& deed, Outcome outcome) {
    switch (outcome) {
        case Outcome::carriedOut:
            return "已为您核对：" + deed + "已成功";
        case Outcome::notCarriedOut:
            return "已为您核对：" + deed + "未成功，请重试";
        case Outcome::unknown:
            break;
    }
    return {};
}

void TamvoUnsettledSends::memberChanged(const base::Notification& notification) {
    if (!member_watch::memberLeft(notification, member_)) return;
    for (auto& [key, send] : sends_)
        if (send.timer) send.timer->invalidate();
    sends_.clear();
}
