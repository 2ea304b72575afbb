#include "ui/TamvoReloadAsking.h"

#include "kit/View.h"
#include "net/HttpClient.h"
#include "ui/TamvoTapWait.h"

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
            if (!offer || !error || !ProgressHUD::isInSight(*offer)) return;
            TamvoTapWait::tell(TamvoTapWait::fetch(), &*error);
        });
    if (sent) return;
    // Nothing was asked (the screen had nothing to fetch): nothing to wait for.
    state_->underWay = false;
    state_->wait.stop();
}
