#include "net/TransferLoop.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/FirstFrame.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "net/CookieJar.h"
#include "net/CurlLibrary.h"
#include "net/CurlTransfer.h"
#include "net/CurlWatches.h"
#include "net/Request.h"

namespace net {

namespace {

// Spare easy handles kept between requests: enough for the requests a
// screen sends at once.
constexpr std::size_t kSpareHandles = 8;
// Connections kept open between transfers, across every host.
constexpr long kKeptConnections = 16;

Response timedOut(std::string detail) {
    Response response;
    response.error = Error::withCode(kErrorTimedOut, std::move(detail));
    return response;
}

// Tells `receiver` of `response` from the main queue, in a later turn.
void tellLater(std::shared_ptr<TransferLoop::Receiver> receiver, Response response) {
    base::mainQueue().async([receiver = std::move(receiver), response = std::move(response)] {
        receiver->transferEnded(response);
    });
}

// Counts the calls into the loop under way while it lives.
class CallIn {
  public:
    explicit CallIn(int& depth) : depth_(depth) { ++depth_; }
    ~CallIn() { --depth_; }
    CallIn(const CallIn&) = delete;
    CallIn& operator=(const CallIn&) = delete;

  private:
    int& depth_;
};

int curlEventsOf(short revents) {
    int events = 0;
    if (revents & (POLLIN | POLLHUP)) events |= CURL_CSELECT_IN;
    if (revents & POLLOUT) events |= CURL_CSELECT_OUT;
    if (revents & POLLERR) events |= CURL_CSELECT_ERR;
    return events;
}

short pollEventsOf(int what) {
    if (what == CURL_POLL_REMOVE) return 0;
    return static_cast<short>(((what & CURL_POLL_IN) ? POLLIN : 0) | ((what & CURL_POLL_OUT) ? POLLOUT : 0));
}

}  // namespace

struct TransferLoop::Impl {
    struct Active {
        Active(TransferId id, CurlTransfer transfer, std::shared_ptr<Receiver> receiver, double deadline)
            : id(id), transfer(std::move(transfer)), receiver(std::move(receiver)), deadline(deadline) {}
        TransferId id;
        CurlTransfer transfer;
        std::shared_ptr<Receiver> receiver;
        // The real time by which it ends, as timed out if not otherwise.
        double deadline;
    };

    // A transfer asked for before the program's first frame is drawn: it
    // starts (and libcurl loads) once that frame is up.
    struct Waiting {
        Request request;
        double timeoutSeconds;
        std::shared_ptr<Receiver> receiver;
    };

    base::RunLoop& loop = base::RunLoop::main();
    CURLM* multi = nullptr;
    EasyHandlePool handles{kSpareHandles};
    std::map<TransferId, Waiting> waiting;
    // The transfers under way: a few at a time, so a list searched in place
    // costs a request less than maps by id and by handle would.
    std::vector<Active> active;
    CurlWatches watches{[this](curl_socket_t fd, short revents) { ready(fd, revents); }};
    // While at most one transfer is under way, libcurl moves it on through
    // curl_multi_perform and tells its sockets through curl_multi_fdset: its
    // socket interface would enter the connection's socket into its hash and
    // take it out again with every request on a kept connection. From the
    // second transfer at once until none is left, the socket interface moves
    // each transfer alone, where curl_multi_perform would look at them all.
    bool byPerform = true;
    TransferId nextId = 1;
    // Inside a libcurl call that moves transfers on, a handle must not leave
    // the multi handle; cancels asked for meanwhile wait until it returned.
    bool acting = false;
    std::vector<TransferId> cancelLater;
    // Calls into this loop under way (start, cancel, ending every transfer):
    // a transfer that ends inside one is told of from the main queue.
    int callsIn = 0;
    // A transfer being added, which is moved on right after: libcurl's
    // timer falling due at once for it needs no alarm.
    bool adding = false;
    // Time-outs are kept here rather than by libcurl, whose own would cost
    // every request a timer set, checked and taken down: an alarm for the
    // earliest deadline, the date it is set for (-1 for none). An alarm left
    // standing after its transfer ended is let be (the next deadline is
    // later), so a request on its own sets none.
    double deadlineAlarm = -1;

    std::vector<Active>::iterator findActive(TransferId id) {
        return std::find_if(active.begin(), active.end(), [id](const Active& a) { return a.id == id; });
    }
    std::vector<Active>::iterator findActive(CURL* easy) {
        return std::find_if(active.begin(), active.end(),
                            [easy](const Active& a) { return a.transfer.handle() == easy; });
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
        // A screen asks several reads side by side: their connections stay for
        // the next screen's (by default the library keeps four times the
        // transfers still under way, so the last to end closes the others').
        curl().multi_setopt(multi, CURLMOPT_MAXCONNECTS, kKeptConnections);
        return multi;
    }

    // Out of the multi handle, its handle back to the pool.
    void remove(std::vector<Active>::iterator it) {
        CURL* easy = it->transfer.handle();
        curl().multi_remove_handle(multi, easy);
        active.erase(it);
        handles.give(easy);
        if (byPerform && !acting) followFdSet();
    }

    // Tells `receiver` of `response`: at once in a turn of the run loop,
    // which would run a queued task next anyway, else from the main queue.
    void tell(std::shared_ptr<Receiver> receiver, Response& response) {
        if (callsIn == 0 && loop.inTurn())
            receiver->transferEnded(response);
        else
            tellLater(std::move(receiver), std::move(response));
    }

    // Takes a transfer libcurl finished with `code` out of the multi handle
    // and tells its receiver. The handle goes back to the pool after, so the
    // outcome in its state stays as it is while the receiver reads it (a
    // receiver may start transfers).
    void end(std::vector<Active>::iterator it, CURLcode code) {
        Response& response = it->transfer.finish(code);
        auto receiver = std::move(it->receiver);
        CURL* easy = it->transfer.handle();
        curl().multi_remove_handle(multi, easy);
        active.erase(it);
        if (response.error) base::log("net: transfer failed: {}", response.error->detail);
        tell(std::move(receiver), response);
        handles.give(easy);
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
        if (byPerform)
            curl().multi_perform(multi, &running);
        else
            curl().multi_socket_action(multi, socket, events, &running);
        acting = false;
        afterActing();
    }

    void afterActing() {
        int queued = 0;
        while (CURLMsg* message = curl().multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = findActive(message->easy_handle);
            if (it != active.end()) end(it, message->data.result);
        }
        for (TransferId id : std::exchange(cancelLater, {})) cancel(id);
        if (byPerform) followFdSet();
    }

    // From curl_multi_perform to the socket interface: a second transfer
    // joins, or the one under way uses no socket curl_multi_fdset can show
    // (none yet, or one numbered past FD_SETSIZE). libcurl then tells every
    // transfer's sockets through its socket callback.
    void switchToSockets() {
        byPerform = false;
        watches.clearFdSet();
        int running = 0;
        acting = true;
        curl().multi_socket_all(multi, &running);
        acting = false;
        afterActing();
    }

    // Polls what curl_multi_fdset names for the transfer under way.
    void followFdSet() {
        if (active.size() > 1) {
            switchToSockets();
            return;
        }
        if (active.empty())
            watches.clearFdSet();
        else if (!watches.followFdSet(multi))
            switchToSockets();
    }

    void ready(curl_socket_t fd, short revents) {
        if (revents & POLLNVAL) {
            // The socket polled was closed by then, so the word is of no
            // socket of libcurl's: a connection of its own closes its socket
            // as its request ends. A number open again by now was taken in
            // this turn, by a new connection perhaps, which it must not fail.
            if (::fcntl(fd, F_GETFD) == -1) watches.forget(fd);
            return;
        }
        act(fd, curlEventsOf(revents));
    }

    // libcurl's socket interface tells which of its sockets to wait on, and for what.
    static int onSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
        static_cast<Impl*>(self)->watches.setBySocketCallback(socket, pollEventsOf(what));
        return 0;
    }

    // libcurl's one timer: connections being made, retries, and new
    // transfers, which it starts from the timer.
    static int onTimer(CURLM*, long timeoutMs, void* self) {
        static_cast<Impl*>(self)->setTimer(timeoutMs);
        return 0;
    }

    void setTimer(long timeoutMs) {
        // Due at once for a transfer being added, which is moved on next:
        // whatever alarm stands is told again after.
        if (timeoutMs == 0 && adding) return;
        if (timeoutMs < 0) {
            loop.cancelRealTimeAlarm(this);
            return;
        }
        // Due at once, any date past will do.
        const double date =
            timeoutMs == 0 ? 0.0 : base::RealClock().now() + static_cast<double>(timeoutMs) / 1000;
        if (!loop.moveRealTimeAlarm(this, date))
            loop.setRealTimeAlarm(this, date, [this] { timerFellDue(); });
    }

    void timerFellDue() {
        // A timer left standing once no transfer is under way has nothing to move on.
        if (active.empty()) return;
        act(CURL_SOCKET_TIMEOUT, 0);
        // curl_multi_perform tells the timer only when it changed, so a
        // timer that fell due a little before libcurl's time would be left
        // unset: it is set again from what libcurl has still to do.
        if (!byPerform || active.empty()) return;
        long timeoutMs = -1;
        curl().multi_timeout(multi, &timeoutMs);
        setTimer(timeoutMs);
    }

    void keepDeadline(double deadline) {
        if (deadlineAlarm >= 0 && deadlineAlarm <= deadline) return;
        deadlineAlarm = deadline;
        loop.setRealTimeAlarm(&deadlineAlarm, deadline, [this] { deadlinePassed(); });
    }

    // Ends each transfer past its deadline as timed out, in the order they
    // started, and keeps the earliest deadline left.
    void deadlinePassed() {
        deadlineAlarm = -1;
        const double now = base::RealClock().now();
        std::vector<TransferId> late;
        for (const auto& transfer : active) {
            if (transfer.deadline <= now) late.push_back(transfer.id);
        }
        for (TransferId id : late) {
            auto it = findActive(id);
            if (it == active.end()) continue;
            auto receiver = std::move(it->receiver);
            remove(it);
            auto response = timedOut("no reply within the time-out");
            base::log("net: transfer failed: {}", response.error->detail);
            tell(std::move(receiver), response);
        }
        for (const auto& transfer : active) keepDeadline(transfer.deadline);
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
    base::RunLoop::main().cancelRealTimeAlarm(&impl_->deadlineAlarm);
}

TransferLoop::TransferId TransferLoop::start(const Request& request, double timeoutSeconds,
                                             std::shared_ptr<Receiver> receiver) {
    auto& impl = *impl_;
    const CallIn call(impl.callsIn);
    const TransferId id = impl.nextId++;
    if (base::first_frame::waiting()) {
        // The first of them asks to be called once the frame is drawn.
        if (impl.waiting.empty()) base::first_frame::after([this] { startWaiting(); });
        impl.waiting.emplace(id, Impl::Waiting{request, timeoutSeconds, std::move(receiver)});
        return id;
    }
    startNow(id, request, timeoutSeconds, std::move(receiver));
    return id;
}

void TransferLoop::startWaiting() {
    const CallIn call(impl_->callsIn);
    // In the order they were asked for; one cancelled meanwhile is gone already.
    for (auto& [id, waiting] : std::exchange(impl_->waiting, {}))
        startNow(id, waiting.request, waiting.timeoutSeconds, std::move(waiting.receiver));
}

void TransferLoop::startNow(TransferId id, const Request& request, double timeoutSeconds,
                            std::shared_ptr<Receiver> receiver) {
    auto& impl = *impl_;
    CURLM* multi = impl.multiHandle();
    CURL* easy = impl.handles.take();
    CurlTransfer transfer(easy, request, 0);
    impl.adding = !impl.acting;
    CURLMcode added = easy ? curl().multi_add_handle(multi, easy) : CURLM_OUT_OF_MEMORY;
    impl.adding = false;
    if (added != CURLM_OK) {
        // Put back before the handle goes back to the pool.
        { const CurlTransfer done = std::move(transfer); }
        impl.handles.give(easy);
        Response failed;
        failed.error = Error::withCode(kErrorUnknown, curl().multi_strerror(added));
        base::log("net: transfer failed: {}", failed.error->detail);
        tellLater(std::move(receiver), std::move(failed));
        return;
    }
    const double deadline = base::RealClock().now() + timeoutSeconds;
    // The first transfer after none goes by curl_multi_perform, a second
    // one beside it moves both to the socket interface.
    if (impl.active.empty() && !impl.acting) impl.byPerform = true;
    impl.active.emplace_back(id, std::move(transfer), std::move(receiver), deadline);
    impl.keepDeadline(deadline);
    if (impl.acting) return;
    if (impl.byPerform && impl.active.size() > 1)
        impl.switchToSockets();
    else
        impl.act(CURL_SOCKET_TIMEOUT, 0);
    // A connection to a near server is up at once: moving the transfers on
    // until they wait for the network puts the request on the wire now, not
    // a turn later (a server may drop a connection that stays silent for a
    // few milliseconds). Once every socket only waits for a reply (a reused
    // connection, the request written), there is nothing to move on and no
    // poll to spend.
    for (int round = 0; round < 4 && impl.watches.writing() && impl.loop.pollSources(0); ++round) {
    }
}

void TransferLoop::cancel(TransferId id) {
    const CallIn call(impl_->callsIn);
    impl_->cancel(id);
}

void TransferLoop::timeOutEveryTransfer() {
    auto& impl = *impl_;
    const CallIn call(impl.callsIn);
    std::vector<std::shared_ptr<Receiver>> ended;
    for (auto& [id, waiting] : std::exchange(impl.waiting, {})) ended.push_back(std::move(waiting.receiver));
    while (!impl.active.empty()) {
        auto first = impl.active.begin();
        ended.push_back(std::move(first->receiver));
        impl.remove(first);
    }
    for (auto& receiver : ended) tellLater(std::move(receiver), timedOut("given up at once"));
}

}  // namespace net
