#pragma once
// Pictures by URL: a memory cache (capped by bytes, least recently used out,
// emptied on a memory warning), a disk cache (caches folder, "images/"),
// and at most one download per URL however many views wait for it. Waiters
// hear the picture (nullptr when it could not be fetched or read) later on
// the main queue; a cancelled waiter hears nothing, and a download nobody
// waits for any more is stopped. Main thread only.
//
// A low-priority download asked for while a scroll view is dragged or
// decelerates is held, and starts (in the order asked) once scrolling has
// ended, so list pictures do not compete with the finger. Normal ones start
// at once, and a normal request for a held URL starts it.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "gfx/ImageCache.h"

namespace gfx {
class Image;
}
namespace net {
class HttpClient;
}

namespace kit {

class ImageDownloader {
  public:
    using Completion = std::function<void(std::shared_ptr<const gfx::Image>)>;
    using Ticket = std::uint64_t;
    enum class Priority { Normal, Low };

    static ImageDownloader& shared();
    ImageDownloader();
    ~ImageDownloader();

    // From memory, else from the disk cache (and then kept in memory); nullptr otherwise.
    std::shared_ptr<const gfx::Image> cachedImage(const std::string& url);
    Ticket load(const std::string& url, Completion completion, Priority priority = Priority::Normal);
    void cancel(Ticket ticket);

    // Asked for, held or under way.
    bool isDownloading(const std::string& url) const { return pending_.count(url) > 0; }
    // Waiting for scrolling to end before it starts.
    bool isHeld(const std::string& url) const;
    std::filesystem::path diskCachePath(const std::string& url) const;
    void clearMemory() { memory_.clear(); }
    gfx::ImageCache& memoryCache() { return memory_; }
    // Stops every download and forgets the memory cache (tests).
    void reset();

  private:
    struct Pending {
        std::uint64_t request = 0;
        bool started = false;
        std::map<Ticket, Completion> waiters;
    };
    void start(const std::string& url, Pending& pending);
    void startHeld();
    void finish(const std::string& url, const std::string* bytes);

    std::unique_ptr<net::HttpClient> http_;
    std::map<std::string, Pending> pending_;
    gfx::ImageCache memory_;
    std::deque<std::string> held_;  // URLs in the order they were asked for
    std::uint64_t scrollObserver_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Ticket nextTicket_ = 1;
};

}  // namespace kit
