#include "kit/RemoteImageView.h"

#include "gfx/Context.h"
#include "gfx/Image.h"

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

void RemoteImageView::cancelLoad() {
    if (ticket_ != 0) ImageDownloader::shared().cancel(ticket_);
    ticket_ = 0;
}

void RemoteImageView::setImageURL(const std::string& url, ImageDownloader::Priority priority,
                                  Completion completion) {
    cancelLoad();
    url_ = url;
    priority_ = priority;
    if (url.empty()) {
        setImage(placeholder_);
        if (completion) completion(nullptr);
        return;
    }
    auto& downloader = ImageDownloader::shared();
    auto cached = downloader.imageInMemory(url);
    if (!cached) cached = downloader.shownCopiesOf(url);  // draw() checks that a copy serves
    if (cached) {
        setImage(cached);
        if (completion) completion(std::move(cached));
        return;
    }
    setImage(placeholder_);
    load(std::move(completion));
}

void RemoteImageView::load(Completion completion) {
    std::weak_ptr<View> weak = weak_from_this();
    ticket_ = ImageDownloader::shared().load(
        url_,
        [weak, url = url_, completion = std::move(completion)](std::shared_ptr<const gfx::Image> picture) {
            auto self = std::static_pointer_cast<RemoteImageView>(weak.lock());
            if (!self || self->url_ != url) return;
            self->ticket_ = 0;
            // No picture leaves (or brings back) the placeholder.
            self->setImage(picture ? picture : self->placeholder_);
            if (completion) completion(std::move(picture));
        },
        priority_);
}

void RemoteImageView::draw(gfx::Context& context) {
    const auto picture = currentImage();
    // A picture kept only as copies, none of them for this view's place: the
    // whole picture is loaded again (read and decoded off the main thread)
    // with the placeholder showing meanwhile, rather than inside this frame.
    if (picture && picture == image() && picture->keepsOnlyCopies() &&
        !context.drawsFromKeptCopy(*picture, contentRect(contentMode(), picture->size(), bounds()))) {
        if (ticket_ == 0) load({});
        if (placeholder_)
            context.drawPicture(*placeholder_, contentRect(contentMode(), placeholder_->size(), bounds()));
        return;
    }
    ImageView::draw(context);
}

}  // namespace kit
