#pragma once
// Decoded pictures by key, capped by the bytes they hold (Image::byteCost, the
// scaled copies views keep with them included): the least recently used go
// first. A picture that grows after it was kept (a drawing whose pixels were
// made, a copy kept for a view) is weighed again at the next look at the
// cache. A view that shows a picture holds it, so a picture
// dropped here still draws; only the next lookup decodes it again. A picture
// larger than the whole cap is not kept. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace gfx {

class Image;

class ImageCache {
  public:
    explicit ImageCache(std::size_t byteLimit) : byteLimit_(byteLimit) {}

    // Marks the picture used most recently; nullptr when it is not kept.
    std::shared_ptr<const Image> find(const std::string& key);
    // Keeps (or replaces) the picture, then drops the least recently used
    // until the cache is within its cap.
    void insert(const std::string& key, std::shared_ptr<const Image> image);
    void remove(const std::string& key);
    void clear();

    bool contains(const std::string& key) const { return index_.count(key) > 0; }
    std::size_t count() const { return index_.size(); }
    // What the kept pictures weigh now (weighed again if one has changed).
    std::size_t byteCount();
    std::size_t byteLimit() const { return byteLimit_; }
    void setByteLimit(std::size_t bytes);

    // Hears each picture dropped to keep within the cap, after it is gone
    // (not one removed, replaced or cleared): the owner may keep something of
    // it elsewhere. It must not touch this cache.
    using DropObserver =
        std::function<void(const std::string& key, const std::shared_ptr<const Image>& image)>;
    void setDropObserver(DropObserver observer) { dropObserver_ = std::move(observer); }

  private:
    struct Entry {
        std::string key;
        std::shared_ptr<const Image> image;
        std::size_t bytes = 0;
    };
    void erase(std::list<Entry>::iterator entry);
    void trim();
    // Weighs every picture again when some picture's weight changed since the
    // last weighing, then trims.
    void reweigh();

    std::size_t byteLimit_;
    DropObserver dropObserver_;
    std::size_t bytes_ = 0;
    std::uint64_t weighedAt_ = 0;  // pictureWeightChanges() at the last weighing
    std::list<Entry> order_;       // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace gfx
