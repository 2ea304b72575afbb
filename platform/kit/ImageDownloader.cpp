#include "kit/ImageDownloader.h"

#include <fstream>
#include <iterator>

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

}  // namespace

ImageDownloader::ImageDownloader()
    : http_(std::make_unique<net::HttpClient>("")), memory_(kDownloadedPicturesBytes) {
    base::addMemoryWarningHandler(this, [this] { clearMemory(); });
    std::weak_ptr<bool> alive = alive_;
    scrollObserver_ = ScrollActivity::addEndObserver([this, alive] {
        if (alive.lock()) startHeld();
    });
}

ImageDownloader::~ImageDownloader() {
    base::removeMemoryWarningHandler(this);
    ScrollActivity::removeEndObserver(scrollObserver_);
}

std::filesystem::path ImageDownloader::diskCachePath(const std::string& url) const {
    return base::cachesDir() / "images" / crypto::md5Hex(url);
}

std::shared_ptr<const gfx::Image> ImageDownloader::cachedImage(const std::string& url) {
    if (auto kept = memory_.find(url)) return kept;
    std::ifstream file(diskCachePath(url), std::ios::binary);
    if (!file) return nullptr;
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    auto image = gfx::Image::fromBytes(bytes);
    if (image) memory_.insert(url, image);
    return image;
}

ImageDownloader::Ticket ImageDownloader::load(const std::string& url, Completion completion,
                                              Priority priority) {
    const Ticket ticket = nextTicket_++;
    if (auto image = cachedImage(url)) {
        std::weak_ptr<bool> alive = alive_;
        base::mainQueue().async([alive, completion, image] {
            if (alive.lock() && completion) completion(image);
        });
        return ticket;
    }
    auto& pending = pending_[url];
    const bool asked = !pending.waiters.empty();
    pending.waiters[ticket] = std::move(completion);
    if (pending.started) return ticket;  // joins the download under way
    if (priority == Priority::Low && ScrollActivity::isScrolling()) {
        if (!asked) held_.push_back(url);
        return ticket;
    }
    if (asked) std::erase(held_, url);  // a normal request is never held
    start(url, pending);
    return ticket;
}

bool ImageDownloader::isHeld(const std::string& url) const {
    const auto found = pending_.find(url);
    return found != pending_.end() && !found->second.started;
}

void ImageDownloader::start(const std::string& url, Pending& pending) {
    pending.started = true;
    std::weak_ptr<bool> alive = alive_;
    pending.request = http_->get(url, {}, [this, alive, url](const net::Response& response) {
        if (!alive.lock()) return;
        const bool ok = response.hasReply() && response.statusCode >= 200 && response.statusCode < 300;
        finish(url, ok ? &response.body : nullptr);
    });
}

void ImageDownloader::startHeld() {
    while (!held_.empty() && !ScrollActivity::isScrolling()) {
        const std::string url = std::move(held_.front());
        held_.pop_front();
        const auto found = pending_.find(url);
        if (found != pending_.end() && !found->second.started) start(url, found->second);
    }
}

void ImageDownloader::finish(const std::string& url, const std::string* bytes) {
    auto found = pending_.find(url);
    if (found == pending_.end()) return;
    const auto waiters = std::move(found->second.waiters);
    pending_.erase(found);

    std::shared_ptr<const gfx::Image> image = bytes ? gfx::Image::fromBytes(*bytes) : nullptr;
    if (image) {
        memory_.insert(url, image);
        std::error_code error;
        std::filesystem::create_directories(diskCachePath(url).parent_path(), error);
        if (!base::writeFileAtomically(diskCachePath(url), *bytes))
            base::log("image downloader: disk cache not written");
    } else {
        base::log("image downloader: no picture from {}", url);
    }
    for (const auto& [ticket, completion] : waiters) {
        if (completion) completion(image);
    }
}

void ImageDownloader::cancel(Ticket ticket) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->second.waiters.erase(ticket) == 0) continue;
        if (it->second.waiters.empty()) {
            if (it->second.started)
                http_->cancel(it->second.request);
            else
                std::erase(held_, it->first);
            pending_.erase(it);
        }
        return;
    }
}

void ImageDownloader::reset() {
    http_->cancelAll();
    pending_.clear();
    held_.clear();
    memory_.clear();
}

}  // namespace kit
