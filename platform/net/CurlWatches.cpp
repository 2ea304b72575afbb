#include "net/CurlWatches.h"

#include <poll.h>

#include <algorithm>

#include "base/RunLoop.h"

namespace net {

CurlWatches::~CurlWatches() {
    for (const auto& watch : watches_) base::RunLoop::main().unwatchFd(watch.fd);
}

std::vector<CurlWatches::Watch>::iterator CurlWatches::find(curl_socket_t fd) {
    return std::find_if(watches_.begin(), watches_.end(),
                        [fd](const Watch& watch) { return watch.fd == fd; });
}

void CurlWatches::setBySocketCallback(curl_socket_t fd, short events) {
    set(fd, &Watch::bySocketCallback, events);
}

void CurlWatches::followFdSet(const fd_set& reading, const fd_set& writing, int highest) {
    const auto told = [&](curl_socket_t fd) -> short {
        if (fd > highest) return 0;
        return static_cast<short>((FD_ISSET(fd, &reading) ? POLLIN : 0) |
                                  (FD_ISSET(fd, &writing) ? POLLOUT : 0));
    };
    // Backwards: setting none may take a watch out of the list.
    for (std::size_t i = watches_.size(); i-- > 0;) {
        if (watches_[i].byFdSet && !told(watches_[i].fd)) set(watches_[i].fd, &Watch::byFdSet, 0);
    }
    for (curl_socket_t fd = 0; fd <= highest; ++fd) {
        if (const short events = told(fd)) set(fd, &Watch::byFdSet, events);
    }
}

void CurlWatches::clearFdSet() {
    for (std::size_t i = watches_.size(); i-- > 0;) {
        if (watches_[i].byFdSet) set(watches_[i].fd, &Watch::byFdSet, 0);
    }
}

void CurlWatches::forget(curl_socket_t fd) {
    auto it = find(fd);
    if (it == watches_.end()) return;
    base::RunLoop::main().unwatchFd(fd);
    watches_.erase(it);
}

bool CurlWatches::writing() const {
    return std::any_of(watches_.begin(), watches_.end(),
                       [](const Watch& watch) { return watch.polled & POLLOUT; });
}

void CurlWatches::set(curl_socket_t fd, short Watch::*source, short events) {
    auto it = find(fd);
    const bool known = it != watches_.end();
    if (!known) {
        if (!events) return;
        it = watches_.insert(watches_.end(), Watch{fd});
    }
    (*it).*source = events;
    const auto polled = static_cast<short>(it->bySocketCallback | it->byFdSet);
    if (known && polled == it->polled) return;
    it->polled = polled;
    auto& loop = base::RunLoop::main();
    if (!known || !loop.setWatchedEvents(fd, polled))
        loop.watchFd(fd, polled, [this, fd](short revents) { handle(fd, revents); });
}

void CurlWatches::handle(curl_socket_t fd, short revents) {
    auto it = find(fd);
    if (it != watches_.end() && it->polled) {
        ready_(fd, revents);
        return;
    }
    // Parked, and not quiet: libcurl finds a dead connection itself when
    // it next reaches for it.
    base::RunLoop::main().unwatchFd(fd);
    if (it != watches_.end()) watches_.erase(it);
}

}  // namespace net
