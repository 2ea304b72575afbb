#pragma once
// Shows an image placed by the view's content mode; a highlighted image
// replaces it while highlighted.
//
// A picture shown at another size than its pixels' (a downloaded photo in a
// 58-point cell, a placeholder stretched over a tile) is resampled once to
// the pixels it covers on the screen and that copy is kept with the picture
// (gfx::Context::drawPicture): a scrolling frame only copies it. A new
// picture, size or screen scale makes a new copy; views that show the same
// picture at the same size share one.

#include <memory>

#include "kit/View.h"

namespace gfx {
class Image;
}

namespace kit {

class ImageView : public View {
  public:
    explicit ImageView(const gfx::Rect& frame = {});
    // Framed to the image's size at the origin.
    explicit ImageView(std::shared_ptr<const gfx::Image> image);

    const std::shared_ptr<const gfx::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const gfx::Image> image);
    const std::shared_ptr<const gfx::Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<const gfx::Image> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // The image drawn now.
    std::shared_ptr<const gfx::Image> currentImage() const;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Context& context) override;

  private:
    std::shared_ptr<const gfx::Image> image_;
    std::shared_ptr<const gfx::Image> highlightedImage_;
    bool highlighted_ = false;
};

}  // namespace kit
