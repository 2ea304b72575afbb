#include "kit/ImageDownloader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/AtomicFile.h"
#include "base/Folders.h"
#include "base/Log.h"
#include "base/MemoryWarning.h"
#include "base/RunLoop.h"
#include "crypto/Md5.h"
#include "gfx/Image.h"
#include "kit/ScrollActivity.h"
#include "net/HttpClient.h"

namespace kit {

ImageDownloader& ImageDownloader::shared() {
    // Never destroyed: picture views that outlive the statics at exit still
    // cancel their downloads through it.
    static auto* downloader = new ImageDownloader;
    return *downloader;
}

namespace {

// Pictures of the lists and pages on screen and a few screens back.
constexpr std::size_t kDownloadedPicturesBytes = 32u << 20;
// Pictures as lists showed them, so scrolling back through a long list
// draws without decoding: a tablet's list of 200 posts three pictures a row
// shows about 113 MB of them at the screen's pixels, a phone's one a row
// about 14 MB.
constexpr std::size_t kShownCopiesBytes = 128u << 20;

// On a worker: the picture kept at `path`; nullptr when there is none or it
// cannot be read or decoded (a folder in its place included). Read to its
// end without asking its size first.
std::shared_ptr<const gfx::Image> readCachedPicture(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ::close(fd);
            return got == 0 ? gfx::Image::fromBytes(bytes) : nullptr;
        }
        bytes.append(buffer, std::size_t(got));
    }
}

// On a worker: keeps downloaded bytes for the next start. A caches folder
// that is gone (emptied by the user, a finished test) is not made again.
void writeCachedPicture(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code error;
    if (!std::filesystem::is_directory(path.parent_path().parent_path(), error)) return;
    if (!base::writeFileAtomically(path, bytes)) base::log("image downloader: disk cache not written");
}

}  // namespace

ImageDownloader::ImageDownloader()
    : http_(std::make_unique<net::HttpClient>("")),
      memory_(kDownloadedPicturesBytes),
      shown_(kShownCopiesBytes) {
    base::addMemoryWarningHandler(this, [this] { clearMemory(); });
    memory_.setDropObserver([this](const std::string& url, const std::shared_ptr<const gfx::Image>& image) {
        keepShownCopies(url, *image);
    });
    std::weak_ptr<bool> alive = alive_;
    scrollObserver_ = ScrollActivity::addEndObserver([this, alive] {
        if (alive.lock()) startHeld();
    });
}

ImageDownloader::~ImageDownloader() {
    base::removeMemoryWarningHandler(this);
    ScrollActivity::removeEndObserver(scrollObserver_);
}

std::filesystem::path ImageDownloader::diskCacheFolder() {
    return base::cachesDir() / "images";
}

std::filesystem::path ImageDownloader::diskCachePath(const std::string& url) const {
    return diskCacheFolder() / crypto::md5Hex(url);
}

bool ImageDownloader::clearDiskCache() {
    std::error_code error;
    std::filesystem::remove_all(diskCacheFolder(), error);
    if (error) base::log("The picture cache was not emptied: {}", error.message());
    return !error;
}

ImageDownloader::Ticket ImageDownloader::load(const std::string& url, Completion completion,
                                              Priority priority) {
    const Ticket ticket = nextTicket_++;
    if (auto image = memory_.find(url)) {
        std::weak_ptr<bool> alive = alive_;
        base::mainQueue().async([alive, completion, image] {
            if (alive.lock() && completion) completion(image);
        });
        return ticket;
    }
    const auto [entry, added] = pending_.try_emplace(url);
    Pending& pending = entry->second;
    pending.waiters[ticket] = std::move(completion);
    if (priority == Priority::Normal) pending.normal = true;
    if (added) {
        // Only a look at the folder here: a picture that was never kept
        // starts downloading without a round trip through a worker.
        std::error_code error;
        if (auto path = diskCachePath(url); std::filesystem::exists(path, error))
            readDiskCache(url, pending, std::move(path));
        else
            download(url, pending);
    } else if (pending.stage == Stage::Held && priority == Priority::Normal) {
        std::erase(held_, url);  // a normal request is never held
        start(url, pending);
    }
    return ticket;  // otherwise joins the read, download or decode under way
}

bool ImageDownloader::isHeld(const std::string& url) const {
    const auto found = pending_.find(url);
    return found != pending_.end() && found->second.stage == Stage::Held;
}

std::size_t ImageDownloader::decodesUnderWay() const {
    return std::size_t(std::ranges::count_if(pending_, [](const auto& entry) {
        return entry.second.stage == Stage::Reading || entry.second.stage == Stage::Decoding;
    }));
}

ImageDownloader::Pending* ImageDownloader::waitingFor(const std::string& url, std::uint64_t job) {
    const auto found = pending_.find(url);
    return found != pending_.end() && found->second.job == job ? &found->second : nullptr;
}

void ImageDownloader::readDiskCache(const std::string& url, Pending& pending, std::filesystem::path path) {
    pending.stage = Stage::Reading;
    pending.job = nextJob_++;
    std::weak_ptr<bool> alive = alive_;
    // Asked for before the workers exist, so it outlives them at exit.
    auto& mainQueue = base::mainQueue();
    base::globalQueue().async([this, alive, &mainQueue, url, job = pending.job, path = std::move(path)] {
        auto image = readCachedPicture(path);
        mainQueue.async([this, alive, url, job, image = std::move(image)]() mutable {
            if (alive.lock()) diskCacheRead(url, job, std::move(image));
        });
    });
}

void ImageDownloader::diskCacheRead(const std::string& url, std::uint64_t job,
                                    std::shared_ptr<const gfx::Image> image) {
    if (image) return finish(url, job, std::move(image));
    Pending* pending = waitingFor(url, job);
    if (!pending) return;  // cancelled while the file was read: nothing to download
    download(url, *pending);
}

void ImageDownloader::download(const std::string& url, Pending& pending) {
    if (!pending.normal && ScrollActivity::isScrolling()) {
        pending.stage = Stage::Held;
        held_.push_back(url);
        return;
    }
    start(url, pending);
}

void ImageDownloader::start(const std::string& url, Pending& pending) {
    pending.stage = Stage::Downloading;
    std::weak_ptr<bool> alive = alive_;
    pending.request = http_->get(url, {}, [this, alive, url](const net::Response& response) {
        if (!alive.lock()) return;
        const auto found = pending_.find(url);
        if (found == pending_.end() || found->second.stage != Stage::Downloading) return;
        if (response.hasReply() && response.statusCode >= 200 && response.statusCode < 300)
            decode(url, found->second, response.body);
        else
            finish(url, found->second.job, nullptr);
    });
}

void ImageDownloader::startHeld() {
    while (!held_.empty() && !ScrollActivity::isScrolling()) {
        const std::string url = std::move(held_.front());
        held_.pop_front();
        const auto found = pending_.find(url);
        if (found != pending_.end() && found->second.stage == Stage::Held) start(url, found->second);
    }
}

void ImageDownloader::decode(const std::string& url, Pending& pending, const std::string& bytes) {
    pending.stage = Stage::Decoding;
    pending.job = nextJob_++;
    std::weak_ptr<bool> alive = alive_;
    auto& mainQueue = base::mainQueue();
    base::globalQueue().async(
        [this, alive, &mainQueue, url, bytes, job = pending.job, path = diskCachePath(url)] {
            auto image = gfx::Image::fromBytes(bytes);
            const bool keep = image != nullptr;
            // The picture shows first; the disk cache (an fsync) follows.
            mainQueue.async([this, alive, url, job, image = std::move(image)]() mutable {
                if (alive.lock()) finish(url, job, std::move(image));
            });
            if (keep) writeCachedPicture(path, bytes);
        });
}

void ImageDownloader::finish(const std::string& url, std::uint64_t job,
                             std::shared_ptr<const gfx::Image> image) {
    Pending* pending = waitingFor(url, job);
    // A picture nobody waits for any more is still worth keeping for the next
    // view that asks, unless it was asked for before a reset. It makes its
    // own copies as it is shown, in place of any kept from an earlier decode.
    if (image && job > resetJob_) {
        shown_.remove(url);
        memory_.insert(url, image);
    }
    if (!pending) return;
    const auto waiters = std::move(pending->waiters);
    pending_.erase(url);
    if (!image) base::log("image downloader: no picture from {}", url);
    for (const auto& [ticket, completion] : waiters) {
        if (completion) completion(image);
    }
}

void ImageDownloader::cancel(Ticket ticket) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->second.waiters.erase(ticket) == 0) continue;
        if (it->second.waiters.empty()) {
            if (it->second.stage == Stage::Downloading)
                http_->cancel(it->second.request);
            else if (it->second.stage == Stage::Held)
                std::erase(held_, it->first);
            pending_.erase(it);  // a read or decode under way comes back to nobody
        }
        return;
    }
}

void ImageDownloader::keepShownCopies(const std::string& url, const gfx::Image& dropped) {
    auto twin = dropped.keptCopiesOnly([path = diskCachePath(url)] { return readCachedPicture(path); });
    if (twin) shown_.insert(url, std::move(twin));
}

void ImageDownloader::clearMemory() {
    memory_.clear();
    shown_.clear();
}

void ImageDownloader::reset() {
    http_->cancelAll();
    pending_.clear();
    held_.clear();
    clearMemory();
    resetJob_ = nextJob_ - 1;
}

}  // namespace kit
