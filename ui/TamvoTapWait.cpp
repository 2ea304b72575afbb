#include "ui/TamvoTapWait.h"

#include "base/RunLoop.h"
#include "kit/AlertView.h"
#include "net/Error.h"

namespace {

constexpr const char* kPromptTitle = "提示";

bool unreachable(const net::Error& error) {
    return error.code == net::kErrorCannotConnectToHost || error.code == net::kErrorCannotFindHost ||
           error.code == net::kErrorNotConnectedToInternet;
}

}  // namespace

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
    const bool timedOut = error->code == net::kErrorTimedOut;
    const bool erred = error->code == net::kErrorBadServerResponse;
    if (deed.kind == Deed::Kind::fetch || !timedOut) {
        const std::string cause = timedOut              ? "服务器未及时答复"
                                  : erred               ? "服务器出错"
                                  : unreachable(*error) ? "未能连接到服务器"
                                                        : "网络连接失败";
        if (deed.kind == Deed::Kind::fetch && deed.what.empty()) return cause + "，请稍后重试";
        return cause + "，未能" + deed.what + "，请稍后重试";
    }
    // The server may still carry it out: nothing untrue is said.
    const std::string unknown = "服务器未及时答复，暂不知道" + deed.what + "是否成功。";
    switch (deed.kind) {
        case Deed::Kind::send:
            return unknown + "服务器答复后将为您核对。";
        case Deed::Kind::sendUnchecked:
            return unknown + "请稍后查看，以免重复提交。";
        default:
            return unknown + "请稍后查看。";
    }
}

void TamvoTapWait::tell(const Deed& deed, const net::Error* error) {
    const auto words = wordsFor(deed, error);
    if (words.empty()) return;
    if (error->code == net::kErrorTimedOut && deed.kind != Deed::Kind::fetch) {
        // Not a passing message: what to do next depends on it.
        std::make_shared<kit::AlertView>(std::string(kPromptTitle), words,
                                         std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"))
            ->show();
        return;
    }
    ProgressHUD::stopErrorWithStatus(words, kMessageDuration);
}

void TamvoTapWait::tellFound(const std::string& deed, const std::string& words, bool carriedOut) {
    tellFoundTo(login_term::current(), deed, words, carriedOut);
}

void TamvoTapWait::tellFoundTo(std::uint64_t term, const std::string& deed, const std::string& words,
                               bool carriedOut) {
    // Her time on the device ended while the words waited: they are nobody's now.
    if (term != login_term::current()) return;
    if (auto alert = kit::AlertView::visibleAlert()) {
        const auto timedOut = net::Error::withCode(net::kErrorTimedOut);
        // She is still reading the promise: it says what was found instead.
        if (alert->message() == wordsFor(send(deed), &timedOut)) return alert->setMessage(words);
        // A message would hide under the alert: it waits until the alert has closed.
        base::Timer::schedule(kFoundRetry, false, [term, deed, words, carriedOut](base::Timer&) {
            tellFoundTo(term, deed, words, carriedOut);
        });
        return;
    }
    if (carriedOut)
        ProgressHUD::stopSuccessWithStatus(words, kFoundDuration);
    else
        ProgressHUD::stopErrorWithStatus(words, kFoundDuration);
}
