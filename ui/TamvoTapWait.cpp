#include "ui/TamvoTapWait.h"

#include <utility>

#include "base/RunLoop.h"
#include "kit/AlertView.h"
#include "net/Error.h"

namespace {

constexpr const char* kPromptTitle = "提示";

// What the words of a send whose outcome is not known say after the cause.
std::string notKnownYet(const std::string& what) {
    return "暂不知道" + what + "是否成功。";
}

}  // namespace

std::string TamvoTapWait::causeOf(const net::Error& error) {
    switch (error.code) {
        case net::kErrorTimedOut:
            return "服务器未及时答复";
        case net::kErrorNetworkConnectionLost:
            return "与服务器的连接中断";
        case net::kErrorCannotConnectToHost:
        case net::kErrorCannotFindHost:
        case net::kErrorNotConnectedToInternet:
            return "未能连接到服务器";
        case net::kErrorBadServerResponse:
            return net::isGatewayPage(error) ? "服务器未答复" : "服务器出错";
        default:
            return "网络连接失败";
    }
}

bool TamvoTapWait::begin(const kit::View& over) {
    if (state_->waiting) return false;
    state_->waiting = true;
    state_->hold.startOver(over);
    return true;
}

void TamvoTapWait::end() {
    state_->waiting = false;
    state_->hold.stop();
}

void TamvoTapWait::endOf(const std::weak_ptr<State>& state) {
    if (auto live = state.lock()) {
        live->waiting = false;
        live->hold.stop();
    }
}

std::string TamvoTapWait::wordsFor(const Deed& deed, const net::Error* error) {
    if (!error || deed.toldByManager) return {};
    const auto cause = causeOf(*error);
    if (deed.kind == Deed::Kind::handOff && net::mayHaveBeenCarriedOut(*error))
        return cause + "，本次" + deed.what + "没有转去支付，未付任何款项，可以重新" + deed.what + "。";
    if (deed.kind == Deed::Kind::fetch || !net::mayHaveBeenCarriedOut(*error)) {
        if (deed.kind == Deed::Kind::fetch && deed.what.empty()) return cause + "，请稍后重试";
        return cause + "，未能" + deed.what + "，请稍后重试";
    }
    // The server may have carried it out all the same: nothing untrue is said.
    const std::string unknown = cause + "，" + notKnownYet(deed.what);
    switch (deed.kind) {
        case Deed::Kind::send:
            return unknown + "服务器答复后将为您核对。";
        case Deed::Kind::sendUnchecked:
            return unknown + "服务器答复后，由您决定是否再次发送。";
        default:
            // Nothing to look up, and nothing lost by trying again.
            return unknown + "若未生效，可再试一次。";
    }
}

void TamvoTapWait::tell(const Deed& deed, const net::Error* error) {
    const auto words = wordsFor(deed, error);
    if (words.empty()) return;
    if (deed.kind != Deed::Kind::fetch && net::mayHaveBeenCarriedOut(*error)) {
        // Not a passing message: what to do next depends on it.
        std::make_shared<kit::AlertView>(std::string(kPromptTitle), words,
                                         std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"))
            ->show();
        return;
    }
    ProgressHUD::stopErrorWithStatus(words, kMessageDuration);
}

void TamvoTapWait::tellFound(Finding finding, const std::string& deed, const std::string& words,
                             std::optional<FollowUp> followUp) {
    tellFoundTo(login_term::current(), finding, deed, words, std::move(followUp));
}

namespace {

// The words of a check found done, while the work of the send's answer runs.
struct FoundNow {
    std::string deed;
    std::string words;
    bool taken = false;
};
FoundNow*& foundNow() {
    static FoundNow* now = nullptr;
    return now;
}

bool isPromiseOf(const kit::AlertView& alert, const std::string& deed) {
    return alert.message().value_or("").find(notKnownYet(deed)) != std::string::npos;
}

}  // namespace

bool TamvoTapWait::doneTakesFound(const std::string& deed, const std::string& words,
                                  const std::function<void()>& work) {
    FoundNow found{deed, words};
    auto* outer = std::exchange(foundNow(), &found);
    work();
    foundNow() = outer;
    return found.taken;
}

void TamvoTapWait::tellDone(const std::shared_ptr<kit::AlertView>& alert) {
    auto shown = kit::AlertView::visibleAlert();
    if (auto* found = foundNow(); found && !found->taken) {
        // Found done, and this is what its answer would have said: the
        // finding says it, and the promise she may still read gives way.
        found->taken = true;
        alert->setMessage(found->words);
        if (shown && isPromiseOf(*shown, found->deed))
            shown->dismissWithClickedButtonIndex(shown->cancelButtonIndex(), false);
    } else if (shown && shown->tag() == kFoundDoneTag) {
        // What a check found done still stands in front, and this follows
        // from it (an order found stored, then paid): one word says both.
        alert->setMessage(shown->message().value_or("") + "，" + alert->message().value_or(""));
        shown->dismissWithClickedButtonIndex(shown->cancelButtonIndex(), false);
    }
    alert->show();
}

namespace {

// The found words' alert with a way on: its button runs the follow-up, the
// other one what declining it does.
class FollowUpAsker : public kit::AlertViewDelegate {
  public:
    FollowUpAsker(std::function<void()> action, std::function<void()> cancelled)
        : action_(std::move(action)), cancelled_(std::move(cancelled)) {}
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override {
        const auto& chosen = buttonIndex == alertView.cancelButtonIndex() ? cancelled_ : action_;
        if (chosen) chosen();
    }
    void didDismissWithButtonIndex(kit::AlertView&, int) override {
        std::erase_if(asking(), [this](const auto& each) { return each.get() == this; });
    }
    // The alert holds its delegate weakly: each asks until its alert has closed.
    static std::vector<std::shared_ptr<FollowUpAsker>>& asking() {
        static std::vector<std::shared_ptr<FollowUpAsker>> all;
        return all;
    }

  private:
    std::function<void()> action_;
    std::function<void()> cancelled_;
};

}  // namespace

void TamvoTapWait::tellFoundTo(std::uint64_t term, Finding finding, const std::string& deed,
                               const std::string& words, std::optional<FollowUp> followUp) {
    // Her time on the device ended while the words waited: they are nobody's now.
    if (term != login_term::current()) {
        if (followUp && followUp->cancelled) followUp->cancelled();
        return;
    }
    const auto said = followUp ? words + followUp->words : words;
    // Words of a send found done that a later word may follow from.
    const int tag = finding == Finding::done ? kFoundDoneTag : 0;
    if (auto alert = kit::AlertView::visibleAlert()) {
        const bool promise = isPromiseOf(*alert, deed);
        // She is still reading the promise: it says what was found instead.
        if (promise && !followUp) {
            alert->setTag(tag);
            return alert->setMessage(said);
        }
        if (promise) {
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        } else {
            // Queued behind it, the words would show to whoever is logged in by
            // then: they wait until it has closed.
            base::Timer::schedule(kFoundRetry, false, [term, finding, deed, words, followUp](base::Timer&) {
                tellFoundTo(term, finding, deed, words, followUp);
            });
            return;
        }
    }
    if (!followUp) {
        auto alert = std::make_shared<kit::AlertView>(
            std::string(kPromptTitle), said, std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"));
        alert->setTag(tag);
        alert->show();
        return;
    }
    auto asker = std::make_shared<FollowUpAsker>(std::move(followUp->action), std::move(followUp->cancelled));
    FollowUpAsker::asking().push_back(asker);
    auto alert = std::make_shared<kit::AlertView>(std::string(kPromptTitle), said, asker, followUp->cancel,
                                                  std::vector<std::string>{followUp->button});
    alert->setTag(kFollowUpTag);
    alert->show();
}
