/*
 * Gives an annotation view the size of its image, or of the named pin image when it has none,
 * keeps its centre when the image changes, and redraws on image or selection changes.
 */
#include "kit/MapAnnotationView.h"

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "kit/MapAnnotation.h"

namespace kit {

MapAnnotationView::MapAnnotationView(std::shared_ptr<MapAnnotation> annotation, std::string reuseIdentifier)
    : annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {
    setFrame({{0, 0}, sizeThatFits({})});
}

std::shared_ptr<const gfx::Image> MapAnnotationView::shownImage() const {
    return image_ ? image_ : gfx::Image::named(pinImageName);
}

void MapAnnotationView::setImage(std::shared_ptr<const gfx::Image> image) {
    image_ = std::move(image);
    // Resizing the bounds about the kept centre leaves the view where the map last placed it.
    const gfx::Point keep = center();
    setBounds({bounds().origin, sizeThatFits({})});
    setCenter(keep);
    setNeedsDisplay();
}

gfx::Size MapAnnotationView::sizeThatFits(gfx::Size) const {
    return shownImage()->size();
}

gfx::Point MapAnnotationView::placementOffset() const {
    if (image_) return centerOffset_;
    // Only the pin moves up by half its height, so its bottom tip, not its middle, lands on the
    // point.
    return {centerOffset_.x, centerOffset_.y - bounds().size.height / 2};
}

void MapAnnotationView::setSelected(bool selected, bool) {
    // Setting the same state again skips the redraw.
    if (selected == selected_) return;
    selected_ = selected;
    setNeedsDisplay();
}

void MapAnnotationView::prepareForReuse() {
    setSelected(false, false);
}

void MapAnnotationView::draw(gfx::Context& context) {
    context.drawPicture(*shownImage(), bounds());
}

}  // namespace kit
