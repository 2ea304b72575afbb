/*
 * Runs every transfer on one background thread that owns a libcurl multi handle. start() and
 * cancel() may be called from any thread: they queue work under the mutex and wake the thread with
 * curl_multi_wakeup. On each turn, run() takes the queued starts before the queued cancels, drives
 * the multi handle, and collects the finished transfers. It calls their callbacks on this thread
 * once the bookkeeping is done, then waits in curl_multi_poll. The destructor stops the loop and
 * drops whatever is still active without calling its callback.
 */
#include "net/NetworkThread.h"

#include <curl/curl.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "base/RunLoop.h"
#include "net/CookieJar.h"
#include "net/CurlTransfer.h"

namespace net {

struct NetworkThread::Impl {
    struct Active {
        std::unique_ptr<CurlTransfer> transfer;
        Finished finished;
    };

    CURLM* multi = nullptr;
    std::thread thread;

    // Handed over from other threads, taken by the network thread.
    std::mutex mutex;
    std::vector<std::pair<TransferId, Active>> toStart;
    std::vector<TransferId> toCancel;
    bool stopping = false;
    // The counter is atomic and sits outside the mutex, so ids stay unique across callers; queued
    // starts can still reach toStart out of id order.
    std::atomic<TransferId> nextId{1};

    // Network thread only.
    std::map<TransferId, Active> active;
    // This map turns the easy handle that curl reports as done back into its transfer id.
    std::map<CURL*, TransferId> idOfHandle;

    void remove(std::map<TransferId, Active>::iterator it) {
        // The handle is read before the erase because erasing the entry destroys the transfer that
        // owns it.
        CURL* easy = it->second.transfer->handle();
        curl_multi_remove_handle(multi, easy);
        idOfHandle.erase(easy);
        active.erase(it);
    }
};

NetworkThread& NetworkThread::shared() {
    static NetworkThread thread;
    return thread;
}

NetworkThread::NetworkThread() : impl_(std::make_unique<Impl>()) {
    // Made first so they outlive this thread at exit.
    base::mainQueue();
    CookieJar::shared();
    impl_->multi = curl_multi_init();
    // The thread is started last, once multi exists, since run() uses it at once.
    impl_->thread = std::thread([this] { run(); });
}

NetworkThread::~NetworkThread() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    // Wakes a poll that may be waiting for up to a second, so join does not sit out that wait.
    curl_multi_wakeup(impl_->multi);
    impl_->thread.join();
    while (!impl_->active.empty()) impl_->remove(impl_->active.begin());
    curl_multi_cleanup(impl_->multi);
}

NetworkThread::TransferId NetworkThread::start(std::unique_ptr<CurlTransfer> transfer, Finished finished) {
    TransferId id = impl_->nextId++;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->toStart.emplace_back(id, Impl::Active{std::move(transfer), std::move(finished)});
    }
    curl_multi_wakeup(impl_->multi);
    return id;
}

void NetworkThread::cancel(TransferId id) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->toCancel.push_back(id);
    }
    curl_multi_wakeup(impl_->multi);
}

void NetworkThread::run() {
    auto& impl = *impl_;
    for (;;) {
        std::vector<std::pair<TransferId, Impl::Active>> starting;
        std::vector<TransferId> cancelling;
        {
            std::lock_guard lock(impl.mutex);
            // Starts and cancels still queued when stopping is seen are dropped without being
            // processed.
            if (impl.stopping) return;
            starting.swap(impl.toStart);
            cancelling.swap(impl.toCancel);
        }
        std::vector<std::pair<Finished, Response>> done;
        for (auto& [id, entry] : starting) {
            CURL* easy = entry.transfer->handle();
            CURLMcode added = easy ? curl_multi_add_handle(impl.multi, easy) : CURLM_BAD_EASY_HANDLE;
            // A transfer that cannot join the multi handle completes at once with an error
            // response, through the same done list as finished transfers.
            if (added != CURLM_OK) {
                Response failed;
                failed.error = Error::withCode(kErrorUnknown, curl_multi_strerror(added));
                done.emplace_back(std::move(entry.finished), std::move(failed));
                continue;
            }
            impl.idOfHandle[easy] = id;
            impl.active.emplace(id, std::move(entry));
        }
        for (TransferId id : cancelling) {
            // Starts are taken in first, so a cancel in the same batch finds its transfer.
            if (auto it = impl.active.find(id); it != impl.active.end()) impl.remove(it);
        }

        int running = 0;
        curl_multi_perform(impl.multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(impl.multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto idIt = impl.idOfHandle.find(message->easy_handle);
            // Messages for handles that are no longer tracked, such as ones just cancelled, are
            // skipped.
            if (idIt == impl.idOfHandle.end()) continue;
            auto it = impl.active.find(idIt->second);
            Response response = it->second.transfer->finish(message->data.result);
            done.emplace_back(std::move(it->second.finished), std::move(response));
            impl.remove(it);
        }
        // Callbacks run only after every finished entry has been removed, so a callback that
        // starts or cancels transfers only queues work for the next turn.
        for (auto& [finished, response] : done) {
            if (response.error) base::log("net: transfer failed: {}", response.error->detail);
            finished(std::move(response));
        }
        // Waits until socket activity, a wakeup from start, cancel or the destructor, or 1000 ms,
        // whichever comes first.
        curl_multi_poll(impl.multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace net
