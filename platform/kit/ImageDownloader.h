#pragma once
// Pictures by URL: a memory cache (capped by bytes, least recently used out,
// emptied on a memory warning), a disk cache (caches folder, "images/"),
// and at most one disk read, download and decode per URL however many views
// wait for it. Waiters hear the picture (nullptr when it could not be fetched
// or read) later on the main queue; a cancelled waiter hears nothing, and a
// download nobody waits for any more is stopped. Main thread only.
//
// A picture the memory cache drops for room after a view showed it leaves
// behind what was shown: its copies scaled to the views' pixels, without
// its own pixels (gfx::Image::keptCopiesOnly), in a cache of shown copies
// with a cap of its own, emptied with the memory cache. A view coming back
// at one of those sizes (a list scrolled back) draws from them without
// reading, decoding or resampling the picture again; a view at another
// size, or one that needs the whole picture, loads it (from the disk cache)
// as before.
//
// Reading the disk cache, decoding and writing the disk cache run on the
// global queue, so a start or a scroll that brings pictures already on disk
// does not wait for them: the view shows its placeholder for a turn or two.
// A cache file that cannot be read or decoded is downloaded again.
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

    // From memory only (nullptr otherwise), for views that show a kept
    // picture without a placeholder in between; load() also reads the disk.
    std::shared_ptr<const gfx::Image> imageInMemory(const std::string& url) { return memory_.find(url); }
    // The copies kept of a picture dropped from memory (see above), or
    // nullptr. Its own pixels are read back from the disk cache on the
    // calling thread if something needs them, so it is for views that draw
    // from a copy where one serves and load() the picture elsewhere
    // (RemoteImageView).
    std::shared_ptr<const gfx::Image> shownCopiesOf(const std::string& url) { return shown_.find(url); }
    Ticket load(const std::string& url, Completion completion, Priority priority = Priority::Normal);
    void cancel(Ticket ticket);

    // Asked for: being read from disk, held, downloaded or decoded.
    bool isDownloading(const std::string& url) const { return pending_.count(url) > 0; }
    // Waiting for scrolling to end before it starts.
    bool isHeld(const std::string& url) const;
    // Disk reads and decodes on the global queue that views still wait for;
    // whoever waits for the network to go quiet waits for these too.
    std::size_t decodesUnderWay() const;
    std::filesystem::path diskCachePath(const std::string& url) const;
    // The folder of the disk cache.
    static std::filesystem::path diskCacheFolder();
    // Deletes every picture kept on disk (a write under way may still add
    // its one file); false when the folder could not be emptied.
    bool clearDiskCache();
    // Forgets the memory cache and the shown copies (a memory warning does).
    void clearMemory();
    gfx::ImageCache& memoryCache() { return memory_; }
    gfx::ImageCache& shownCopiesCache() { return shown_; }
    // Stops every download and forgets the memory cache (tests).
    void reset();

  private:
    enum class Stage { Reading, Held, Downloading, Decoding };
    struct Pending {
        Stage stage = Stage::Reading;
        std::uint64_t job = 0;      // the disk read or decode under way
        std::uint64_t request = 0;  // the download under way
        bool normal = false;        // some waiter asked for normal priority
        std::map<Ticket, Completion> waiters;
    };
    // Work handed to the global queue comes back with its job number; this
    // is the URL's entry when it still waits for that job.
    Pending* waitingFor(const std::string& url, std::uint64_t job);
    void readDiskCache(const std::string& url, Pending& pending, std::filesystem::path path);
    void diskCacheRead(const std::string& url, std::uint64_t job, std::shared_ptr<const gfx::Image> image);
    // Held while the user scrolls when every waiter asked for low priority,
    // else started.
    void download(const std::string& url, Pending& pending);
    void start(const std::string& url, Pending& pending);
    void startHeld();
    void decode(const std::string& url, Pending& pending, const std::string& bytes);
    void finish(const std::string& url, std::uint64_t job, std::shared_ptr<const gfx::Image> image);
    void keepShownCopies(const std::string& url, const gfx::Image& dropped);

    std::unique_ptr<net::HttpClient> http_;
    std::map<std::string, Pending> pending_;
    gfx::ImageCache memory_;
    gfx::ImageCache shown_;         // twins of dropped pictures, their kept copies only
    std::deque<std::string> held_;  // URLs in the order they were asked for
    std::uint64_t scrollObserver_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Ticket nextTicket_ = 1;
    std::uint64_t nextJob_ = 1;
    std::uint64_t resetJob_ = 0;  // the last job asked for before reset(): its picture is not kept
};

}  // namespace kit
