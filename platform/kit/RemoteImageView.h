#pragma once
// An image view whose picture comes from a URL: the placeholder shows until
// the picture arrives; asking for another URL (a reused cell) drops the
// earlier request, so a late picture never lands in the wrong row. A URL that
// gives no picture leaves the placeholder. List pictures ask for low
// priority, so their transfers wait while the user scrolls.
//
// A picture dropped from the memory cache comes back at once as the copies
// kept at the sizes it was shown (ImageDownloader::shownCopiesOf): drawn
// where one of them serves, with nothing read, decoded or resampled. Drawn
// anywhere else, the whole picture is loaded again, the placeholder showing
// until it arrives; a completion has already heard the kept picture, whose
// size is the whole picture's.
//
// A completion hears how the load ended: the picture (from the memory cache
// at once, or when it arrives from the disk cache or the network) or null
// when the URL gave none. A load dropped for another URL, or for the view
// going away, calls nothing.

#include <functional>
#include <memory>
#include <string>

#include "kit/ImageDownloader.h"
#include "kit/ImageView.h"

namespace kit {

class RemoteImageView : public ImageView {
  public:
    explicit RemoteImageView(const gfx::Rect& frame = {});
    ~RemoteImageView() override;

    void setPlaceholder(std::shared_ptr<const gfx::Image> placeholder);
    const std::shared_ptr<const gfx::Image>& placeholder() const { return placeholder_; }

    using Completion = std::function<void(std::shared_ptr<const gfx::Image> picture)>;

    // Empty clears to the placeholder (and completes with null).
    void setImageURL(const std::string& url,
                     ImageDownloader::Priority priority = ImageDownloader::Priority::Normal,
                     Completion completion = {});
    const std::string& imageURL() const { return url_; }
    bool isLoading() const { return ticket_ != 0; }

    void draw(gfx::Context& context) override;

  private:
    void cancelLoad();
    // Loads url_, the placeholder showing meanwhile and staying when none comes.
    void load(Completion completion);

    std::shared_ptr<const gfx::Image> placeholder_;
    std::string url_;
    ImageDownloader::Ticket ticket_ = 0;
    ImageDownloader::Priority priority_ = ImageDownloader::Priority::Normal;
};

}  // namespace kit
