#include "net/TransferLoop.h"

#include <curl/curl.h>
#include <poll.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "base/FirstFrame.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "net/CookieJar.h"
#include "net/CurlLibrary.h"
#include "net/CurlTransfer.h"
#include "net/Request.h"

namespace net {

namespace {

// Spare easy handles kept between requests: enough for the requests a
// screen sends at once.
constexpr std::size_t kSpareHandles = 8;

int curlEventsOf(short revents) {
    int events = 0;
    if (revents & (POLLIN | POLLHUP)) events |= CURL_CSELECT_IN;
    if (revents & POLLOUT) events |= CURL_CSELECT_OUT;
    if (revents & (POLLERR | POLLNVAL)) events |= CURL_CSELECT_ERR;
    return events;
}

}  // namespace

struct TransferLoop::Impl {
    struct Active {
        TransferId id;
        std::unique_ptr<CurlTransfer> transfer;
        Finished finished;
    };

    // A transfer asked for before the program's first frame is drawn: it
    // starts (and libcurl loads) once that frame is up.
    struct Waiting {
        Request request;
        double timeoutSeconds;
        Finished finished;
    };

    CURLM* multi = nullptr;
    EasyHandlePool handles{kSpareHandles};
    std::map<TransferId, Waiting> waiting;
    // The transfers under way: a few at a time, so a list searched in place
    // costs a request less than maps by id and by handle would.
    std::vector<Active> active;
    // Sockets libcurl wants to write on (a connection being made, a request
    // not yet all sent).
    std::vector<curl_socket_t> writing;
    TransferId nextId = 1;
    // Inside curl_multi_socket_action a handle must not leave the multi
    // handle; cancels asked for meanwhile wait until it returned.
    bool acting = false;
    std::vector<TransferId> cancelLater;

    std::vector<Active>::iterator findActive(TransferId id) {
        return std::find_if(active.begin(), active.end(), [id](const Active& a) { return a.id == id; });
    }
    std::vector<Active>::iterator findActive(CURL* easy) {
        return std::find_if(active.begin(), active.end(),
                            [easy](const Active& a) { return a.transfer->handle() == easy; });
    }

    void remove(std::vector<Active>::iterator it) {
        CURL* easy = it->transfer->handle();
        curl().multi_remove_handle(multi, easy);
        active.erase(it);
        handles.give(easy);
    }

    // The multi handle, made with the first transfer.
    CURLM* multiHandle() {
        if (multi) return multi;
        // Made first so they outlive this loop at exit.
        CookieJar::shared();
        ensureCurlInitialized();
        multi = curl().multi_init();
        curl().multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::onSocket);
        curl().multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl().multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::onTimer);
        curl().multi_setopt(multi, CURLMOPT_TIMERDATA, this);
        return multi;
    }

    void cancel(TransferId id) {
        if (waiting.erase(id)) return;
        if (acting) {
            cancelLater.push_back(id);
            return;
        }
        if (auto it = findActive(id); it != active.end()) remove(it);
    }

    // Lets libcurl move its transfers on after `socket` became ready (or
    // its timer fell due), then hands on every transfer that ended.
    void act(curl_socket_t socket, int events) {
        int running = 0;
        acting = true;
        curl().multi_socket_action(multi, socket, events, &running);
        acting = false;
        finishDone();
        for (TransferId id : std::exchange(cancelLater, {})) cancel(id);
    }

    // Hands on each transfer that ended as libcurl reports it, out of the
    // multi handle first (a callback may start or cancel transfers).
    void finishDone() {
        int queued = 0;
        while (CURLMsg* message = curl().multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = findActive(message->easy_handle);
            if (it == active.end()) continue;
            Response response = it->transfer->finish(message->data.result);
            Finished finished = std::move(it->finished);
            remove(it);
            if (response.error) base::log("net: transfer failed: {}", response.error->detail);
            finished(std::move(response));
        }
    }

    // libcurl tells which of its sockets to wait on, and for what.
    static int onSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
        auto& loop = base::RunLoop::main();
        auto* impl = static_cast<Impl*>(self);
        if (what == CURL_POLL_REMOVE) {
            loop.unwatchFd(socket);
            std::erase(impl->writing, socket);
            return 0;
        }
        short events = 0;
        if (what & CURL_POLL_IN) events |= POLLIN;
        if (what & CURL_POLL_OUT) events |= POLLOUT;
        std::erase(impl->writing, socket);
        if (what & CURL_POLL_OUT) impl->writing.push_back(socket);
        loop.watchFd(socket, events, [impl, socket](short revents) {
            impl->act(socket, curlEventsOf(revents));
            // A descriptor closed behind libcurl's back would poll invalid for ever.
            if (revents & POLLNVAL) {
                base::RunLoop::main().unwatchFd(socket);
                std::erase(impl->writing, socket);
            }
        });
        return 0;
    }

    // libcurl's one timer: connection and transfer time-outs, retries, and
    // new transfers, which it starts from the timer.
    static int onTimer(CURLM*, long timeoutMs, void* self) {
        auto* impl = static_cast<Impl*>(self);
        auto& loop = base::RunLoop::main();
        if (timeoutMs < 0) {
            loop.cancelRealTimeAlarm(impl);
            return 0;
        }
        const double date = base::RealClock().now() + static_cast<double>(timeoutMs) / 1000.0;
        // The timer a new transfer asks for is often left standing after
        // the transfer ended inside the call that started it (a near server
        // answers at once); with no transfer under way libcurl has nothing
        // to move on, so it is not called for nothing.
        loop.setRealTimeAlarm(impl, date, [impl] {
            if (!impl->active.empty()) impl->act(CURL_SOCKET_TIMEOUT, 0);
        });
        return 0;
    }
};

TransferLoop& TransferLoop::shared() {
    // Never destroyed: clients that outlive the statics at exit (a picture
    // view's downloader, say) still cancel through it.
    static auto* loop = new TransferLoop;
    return *loop;
}

TransferLoop::TransferLoop() : impl_(std::make_unique<Impl>()) {
    // Made first so they outlive this loop at exit.
    base::RunLoop::main();
    base::mainQueue();
}

TransferLoop::~TransferLoop() {
    impl_->waiting.clear();
    while (!impl_->active.empty()) impl_->remove(impl_->active.begin());
    if (impl_->multi) curl().multi_cleanup(impl_->multi);
    base::RunLoop::main().cancelRealTimeAlarm(impl_.get());
}

TransferLoop::TransferId TransferLoop::start(const Request& request, double timeoutSeconds,
                                             Finished finished) {
    auto& impl = *impl_;
    const TransferId id = impl.nextId++;
    if (base::first_frame::waiting()) {
        // The first of them asks to be called once the frame is drawn.
        if (impl.waiting.empty()) base::first_frame::after([this] { startWaiting(); });
        impl.waiting.emplace(id, Impl::Waiting{request, timeoutSeconds, std::move(finished)});
        return id;
    }
    startNow(id, request, timeoutSeconds, std::move(finished));
    return id;
}

void TransferLoop::startWaiting() {
    // In the order they were asked for; one cancelled meanwhile is gone already.
    for (auto& [id, waiting] : std::exchange(impl_->waiting, {}))
        startNow(id, waiting.request, waiting.timeoutSeconds, std::move(waiting.finished));
}

void TransferLoop::startNow(TransferId id, const Request& request, double timeoutSeconds, Finished finished) {
    auto& impl = *impl_;
    CURLM* multi = impl.multiHandle();
    CURL* easy = impl.handles.take();
    auto transfer = std::make_unique<CurlTransfer>(easy, request, timeoutSeconds);
    CURLMcode added = easy ? curl().multi_add_handle(multi, easy) : CURLM_OUT_OF_MEMORY;
    if (added != CURLM_OK) {
        transfer.reset();
        impl.handles.give(easy);
        Response failed;
        failed.error = Error::withCode(kErrorUnknown, curl().multi_strerror(added));
        base::log("net: transfer failed: {}", failed.error->detail);
        finished(std::move(failed));
        return;
    }
    impl.active.push_back({id, std::move(transfer), std::move(finished)});
    if (!impl.acting) {
        impl.act(CURL_SOCKET_TIMEOUT, 0);
        // A connection to a near server is up at once: moving the transfers
        // on until they wait for the network puts the request on the wire
        // now, not a turn later (a server may drop a connection that stays
        // silent for a few milliseconds). Once every socket only waits for a
        // reply (a reused connection, the request written), there is nothing
        // to move on and no poll to spend.
        for (int round = 0; round < 4 && !impl.writing.empty() && base::RunLoop::main().pollSources(0);
             ++round) {
        }
    }
}

void TransferLoop::cancel(TransferId id) {
    impl_->cancel(id);
}

void TransferLoop::timeOutEveryTransfer() {
    auto& impl = *impl_;
    std::vector<Finished> ended;
    for (auto& [id, waiting] : std::exchange(impl.waiting, {})) ended.push_back(std::move(waiting.finished));
    while (!impl.active.empty()) {
        auto first = impl.active.begin();
        ended.push_back(std::move(first->finished));
        impl.remove(first);
    }
    for (auto& finished : ended) {
        Response response;
        response.error = Error::withCode(kErrorTimedOut, "given up at once");
        finished(std::move(response));
    }
}

}  // namespace net
