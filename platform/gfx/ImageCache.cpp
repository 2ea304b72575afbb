/*
 * Holds pictures in a list ordered by use, most recent first, with a map from key to list node;
 * lookups move a node to the front and trim evicts from the back. Reading calls reweigh first, so
 * weights changed since the last weighing are counted.
 */
#include "gfx/ImageCache.h"

#include "gfx/Image.h"

namespace gfx {

std::shared_ptr<const Image> ImageCache::find(const std::string& key) {
    reweigh();
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    // splice relinks the node without invalidating the iterator the index holds.
    order_.splice(order_.begin(), order_, found->second);
    return found->second->image;
}

void ImageCache::insert(const std::string& key, std::shared_ptr<const Image> image) {
    reweigh();
    // Removing first stops a replaced picture's bytes counting twice; a null image just removes
    // the key.
    remove(key);
    if (!image) return;
    const std::size_t bytes = image->byteCost();
    if (bytes > byteLimit_) return;
    order_.push_front({key, std::move(image), bytes});
    index_[key] = order_.begin();
    bytes_ += bytes;
    trim();
}

void ImageCache::remove(const std::string& key) {
    if (auto found = index_.find(key); found != index_.end()) erase(found->second);
}

void ImageCache::clear() {
    index_.clear();
    order_.clear();
    bytes_ = 0;
}

std::size_t ImageCache::byteCount() {
    reweigh();
    return bytes_;
}

void ImageCache::reweigh() {
    const std::uint64_t changes = pictureWeightChanges();
    if (changes == weighedAt_) return;
    weighedAt_ = changes;
    bytes_ = 0;
    for (auto& entry : order_) {
        entry.bytes = entry.image->byteCost();
        bytes_ += entry.bytes;
    }
    trim();
}

void ImageCache::setByteLimit(std::size_t bytes) {
    byteLimit_ = bytes;
    trim();
}

void ImageCache::erase(std::list<Entry>::iterator entry) {
    bytes_ -= entry->bytes;
    index_.erase(entry->key);
    order_.erase(entry);
}

void ImageCache::trim() {
    while (bytes_ > byteLimit_ && !order_.empty()) {
        const auto last = std::prev(order_.end());
        // Moved out before erasing so the observer runs after the entry is gone.
        std::string key = std::move(last->key);
        auto image = std::move(last->image);
        bytes_ -= last->bytes;
        index_.erase(key);
        order_.erase(last);
        if (dropObserver_) dropObserver_(key, image);
    }
}

}  // namespace gfx
