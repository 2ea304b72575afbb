/*
 * Draws the highlighted image while highlighted and one is set, else the plain one, into the rect
 * the content mode gives inside the bounds; each setter marks the view for redraw, and the fitting
 * size follows whichever image is current.
 */
#include "kit/ImageView.h"

#include "gfx/Context.h"
#include "gfx/Image.h"

namespace kit {

ImageView::ImageView(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

// Delegates to the frame constructor first, so user interaction is off here too; a null image
// gives an empty frame at the origin.
ImageView::ImageView(std::shared_ptr<const gfx::Image> image)
    : ImageView(gfx::Rect{{0, 0}, image ? image->size() : gfx::Size{}}) {
    image_ = std::move(image);
}

void ImageView::setImage(std::shared_ptr<const gfx::Image> image) {
    if (image == image_) return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<const gfx::Image> image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

std::shared_ptr<const gfx::Image> ImageView::currentImage() const {
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

gfx::Size ImageView::sizeThatFits(gfx::Size) const {
    auto image = currentImage();
    return image ? image->size() : gfx::Size{};
}

void ImageView::draw(gfx::Context& context) {
    auto image = currentImage();
    if (!image) return;
    context.drawPicture(*image, contentRect(contentMode(), image->size(), bounds()));
}

}  // namespace kit
