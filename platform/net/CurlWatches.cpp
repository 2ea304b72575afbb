/*
 * Keeps one Watch per descriptor holding what libcurl's socket callback and curl_multi_fdset each
 * ask, and gives the run loop their union. Every change to what a descriptor is polled for goes
 * through set(), which takes a pointer to the field being changed. A descriptor whose union falls
 * to none stays registered with no events (parked) until it reports something, and then handle()
 * drops it.
 */
#include "net/CurlWatches.h"

#include <poll.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/RunLoop.h"
#include "net/CurlLibrary.h"

namespace net {

// Parked watches are registered with the run loop too, so each watch left in the list is
// unregistered here.
CurlWatches::~CurlWatches() {
    for (const auto& watch : watches_) loop_.unwatchFd(watch.fd);
}

std::vector<CurlWatches::Watch>::iterator CurlWatches::find(curl_socket_t fd) {
    return std::find_if(watches_.begin(), watches_.end(),
                        [fd](const Watch& watch) { return watch.fd == fd; });
}

void CurlWatches::setBySocketCallback(curl_socket_t fd, short events) {
    set(fd, &Watch::bySocketCallback, events);
}

namespace {

constexpr int kBitsPerWord = 8 * sizeof(unsigned long);

// An fd_set is a bit array of words, descriptor n the bit n % kBitsPerWord
// of word n / kBitsPerWord: whole words are looked at, not every bit.
unsigned long wordOf(const fd_set& set, int index) {
    unsigned long word = 0;
    std::memcpy(&word, reinterpret_cast<const char*>(&set) + index * sizeof word, sizeof word);
    return word;
}

}  // namespace

bool CurlWatches::followFdSet(CURLM* multi) {
    int highest = -1;
    curl().multi_fdset(multi, &reading_, &writing_, &failing_, &highest);
    // A negative highest means libcurl names no descriptor, so existing byFdSet parts stay as they
    // were.
    if (highest < 0) return false;
    // Backwards: telling none may take a watch out of the list.
    for (std::size_t i = watches_.size(); i-- > 0;) {
        const curl_socket_t fd = watches_[i].fd;
        if (watches_[i].byFdSet && (fd > highest || (!FD_ISSET(fd, &reading_) && !FD_ISSET(fd, &writing_))))
            set(fd, &Watch::byFdSet, 0);
    }
    // Covers only the words up to the highest descriptor: with 64-bit words and highest 70, words
    // 0 and 1 (descriptors 0 to 127).
    for (int index = 0; index <= highest / kBitsPerWord; ++index) {
        const unsigned long reading = wordOf(reading_, index), writing = wordOf(writing_, index);
        // told &= told - 1 clears the lowest set bit, so told = 0b1010 visits bit 1, then bit 3;
        // fd is the word's first descriptor plus the bit.
        for (unsigned long told = reading | writing; told; told &= told - 1) {
            const int bit = std::countr_zero(told);
            const curl_socket_t fd = index * kBitsPerWord + bit;
            set(fd, &Watch::byFdSet,
                static_cast<short>(((reading >> bit) & 1 ? POLLIN : 0) |
                                   ((writing >> bit) & 1 ? POLLOUT : 0)));
            // Clearing each bit as it is read leaves both sets empty again for the next call.
            FD_CLR(fd, &reading_);
            FD_CLR(fd, &writing_);
        }
    }
    return true;
}

void CurlWatches::clearFdSet() {
    for (std::size_t i = watches_.size(); i-- > 0;) {
        if (watches_[i].byFdSet) set(watches_[i].fd, &Watch::byFdSet, 0);
    }
}

void CurlWatches::forget(curl_socket_t fd) {
    auto it = find(fd);
    if (it == watches_.end()) return;
    loop_.unwatchFd(fd);
    watches_.erase(it);
}

bool CurlWatches::writing() const {
    return std::any_of(watches_.begin(), watches_.end(),
                       [](const Watch& watch) { return watch.polled & POLLOUT; });
}

// An unknown descriptor asked for nothing gets no watch; for a known one, the run loop is only
// called when the union of both sources changed.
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
    // A new descriptor, or one the run loop no longer watches (setWatchedEvents false), is
    // registered afresh, its events routed to handle().
    if (!known || !loop_.setWatchedEvents(fd, polled))
        loop_.watchFd(fd, polled, [this, fd](short revents) { handle(fd, revents); });
}

// Only a descriptor that is polled for something goes on to `ready`; an unknown one is
// unregistered as well.
void CurlWatches::handle(curl_socket_t fd, short revents) {
    auto it = find(fd);
    if (it != watches_.end() && it->polled) {
        ready_(fd, revents);
        return;
    }
    // Parked, and not quiet: libcurl finds a dead connection itself when
    // it next reaches for it.
    loop_.unwatchFd(fd);
    if (it != watches_.end()) watches_.erase(it);
}

}  // namespace net
