#include "host/RunLoopWaker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace host {

RunLoopWaker::RunLoopWaker(std::function<void()> wake)
    : wake_(std::move(wake)), control_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // Without its control descriptor the thread could not be told to stop:
    // the window then just waits as long as it would have.
    if (control_ >= 0) thread_ = std::thread([this] { run(); });
}

RunLoopWaker::~RunLoopWaker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    signal();
    if (thread_.joinable()) thread_.join();
    if (control_ >= 0) ::close(control_);
}

void RunLoopWaker::watch(const std::vector<base::RunLoop::Descriptor>& descriptors) {
    {
        std::lock_guard lock(mutex_);
        const bool same = descriptors.size() == watched_.size() &&
                          std::equal(descriptors.begin(), descriptors.end(), watched_.begin(),
                                     [](const base::RunLoop::Descriptor& d, const pollfd& p) {
                                         return d.fd == p.fd && d.events == p.events;
                                     });
        // Still watching the same descriptors: nothing to tell the thread
        // (the usual turn costs no system call).
        if (same && wokenAt_ != generation_) return;
        watched_.clear();
        for (const auto& d : descriptors) watched_.push_back({d.fd, d.events, 0});
        ++generation_;
    }
    signal();
}

void RunLoopWaker::signal() {
    if (control_ < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(control_, &one, sizeof one);
}

void RunLoopWaker::run() {
    std::vector<pollfd> fds;
    for (;;) {
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            generation = generation_;
            fds.clear();
            // After a wake the thread rests until the loop has run and says
            // what to watch next: what woke it is still ready until then.
            if (wokenAt_ != generation_) fds = watched_;
        }
        fds.push_back({control_, POLLIN, 0});
        const int ready = ::poll(fds.data(), fds.size(), -1);
        if (ready < 0 && errno != EINTR) return;
        if (fds.back().revents) {
            std::uint64_t count = 0;
            [[maybe_unused]] auto read = ::read(control_, &count, sizeof count);
            continue;
        }
        if (ready <= 0) continue;
        bool fresh = false;
        {
            std::lock_guard lock(mutex_);
            // A watch() that came meanwhile replaced what was polled: look
            // again instead of waking for a descriptor no longer asked about.
            fresh = generation == generation_;
            if (fresh) wokenAt_ = generation;
        }
        if (fresh) wake_();
    }
}

}  // namespace host
