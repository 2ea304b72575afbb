#include "kit/RemoteImageView.h"

#include "gfx/Image.h"
#include "kit/Screen.h"

namespace kit {

RemoteImageView::RemoteImageView(const gfx::Rect& frame) : ImageView(frame) {}

RemoteImageView::~RemoteImageView() {
    cancelLoad();
}

void RemoteImageView::setPlaceholder(std::shared_ptr<const gfx::Image> placeholder) {
    const bool showingPlaceholder = !image() || image() == placeholder_;
    placeholder_ = std::move(placeholder);
    if (showingPlaceholder) setImage(placeholder_);
}

bool RemoteImageView::keepsCopyAtMySize(const gfx::Image& picture) const {
    // Where the view draws on the screen, as gfx::Context::drawPicture weighs it.
    const double scale = Screen::main().scale();
    const gfx::Rect rect = contentRect(contentMode(), picture.size(), bounds()).standardized();
    return picture.keepsCopyFor({rect.width() * scale, rect.height() * scale, 0, 0, scale, scale});
}

void RemoteImageView::cancelLoad() {
    if (ticket_ != 0) ImageDownloader::shared().cancel(ticket_);
    ticket_ = 0;
}

void RemoteImageView::setImageURL(const std::string& url, ImageDownloader::Priority priority,
                                  Completion completion) {
    cancelLoad();
    url_ = url;
    if (url.empty()) {
        setImage(placeholder_);
        if (completion) completion(nullptr);
        return;
    }
    auto& downloader = ImageDownloader::shared();
    auto cached = downloader.imageInMemory(url);
    if (!cached) {
        cached = downloader.shownCopiesOf(url);
        if (cached && !keepsCopyAtMySize(*cached)) cached = nullptr;
    }
    if (cached) {
        setImage(cached);
        if (completion) completion(std::move(cached));
        return;
    }
    setImage(placeholder_);
    std::weak_ptr<View> weak = weak_from_this();
    ticket_ = downloader.load(
        url,
        [weak, url, completion = std::move(completion)](std::shared_ptr<const gfx::Image> picture) {
            auto self = std::static_pointer_cast<RemoteImageView>(weak.lock());
            if (!self || self->url_ != url) return;
            self->ticket_ = 0;
            if (picture) self->setImage(picture);
            if (completion) completion(std::move(picture));
        },
        priority);
}

}  // namespace kit
