#include "ui/TamvoReloadAsking.h"

#include "base/RunLoop.h"
#include "kit/AlertView.h"
#include "kit/View.h"
#include "net/HttpClient.h"
#include "ui/TamvoTapWait.h"

namespace {

// Whether words stand in front of the person now: an alert, or the HUD's message.
bool wordsShowing() {
    if (kit::AlertView::visibleAlert()) return true;
    const auto kind = ProgressHUD::sharedView()->display().kind;
    return kind != ProgressHUD::Kind::hidden && kind != ProgressHUD::Kind::spinner;
}

}  // namespace

void TamvoReloadAsking::ask(const kit::View& place, const kit::View& offer,
                            const std::function<void()>& reload) {
    if (state_->underWay || !reload) return;
    state_->underWay = true;
    state_->wait.startOver(place);
    std::weak_ptr<const kit::View> shown = offer.weak_from_this();
    const bool sent = net::HttpClient::followRequests(
        reload, [state = state_, shown](const std::optional<net::Error>& error) {
            state->underWay = false;
            state->wait.stop();
            // Answered: the screen took the offer away; still in sight: it could not load again.
            auto offer = shown.lock();
            if (!offer || !ProgressHUD::isInSight(*offer)) return;
            if (error) return TamvoTapWait::tell(TamvoTapWait::fetch(), &*error);
            // Answered with a refusal, which its manager tells in the
            // server's words (an alert, or a message shown a few turns
            // later). Once those had their moment, a refusal nobody told
            // is said here: a reload never ends in silence.
            base::Timer::schedule(TamvoReloadAsking::kRefusalTellingDelay, false, [shown](base::Timer&) {
                auto offer = shown.lock();
                if (!offer || !ProgressHUD::isInSight(*offer) || wordsShowing()) return;
                ProgressHUD::stopErrorWithStatus(TamvoReloadAsking::kRefusedWords,
                                                 TamvoTapWait::kMessageDuration);
            });
        });
    if (sent) return;
    // Nothing was asked (the screen had nothing to fetch): nothing to wait for.
    state_->underWay = false;
    state_->wait.stop();
}
