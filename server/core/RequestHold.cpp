#include "server/core/RequestHold.h"

namespace server {

void RequestHold::holdFromNow() {
    std::lock_guard lock(mutex_);
    holding_ = true;
}

void RequestHold::release() {
    {
        std::lock_guard lock(mutex_);
        holding_ = false;
        ++releases_;
    }
    released_.notify_all();
}

bool RequestHold::waitIfHolding() {
    std::unique_lock lock(mutex_);
    if (!holding_) return false;
    const auto release = releases_;
    ++unfinished_;
    released_.wait(lock, [&] { return releases_ != release; });
    return true;
}

void RequestHold::carriedOut() {
    {
        std::lock_guard lock(mutex_);
        if (unfinished_ > 0) --unfinished_;
    }
    finished_.notify_all();
}

bool RequestHold::waitUntilFinished(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return finished_.wait_for(lock, limit, [&] { return unfinished_ == 0; });
}

std::size_t RequestHold::unfinished() const {
    std::lock_guard lock(mutex_);
    return unfinished_;
}

}  // namespace server
