/*
 * Gives the user-location view a fixed 22-point size, placed by its centre offset alone, since
 * placementOffset is overridden without the pin's lift.
 */
#include "kit/MapUserLocationView.h"

#include "gfx/Context.h"

namespace kit {

MapUserLocationView::MapUserLocationView(std::shared_ptr<MapAnnotation> annotation)
    : MapAnnotationView(std::move(annotation)) {
    setBounds({0, 0, diameter, diameter});
    setCanShowCallout(true);
}

void MapUserLocationView::draw(gfx::Context& context) {
    // The 2-point inset leaves room inside the bounds for the ring's shadow; the dot's further
    // 3-point inset leaves the white ring 3 points wide.
    const gfx::Rect ring = bounds().inset(2, 2);
    context.save();
    context.setShadow(gfx::Shadow{gfx::Color::black().withAlpha(0.35), {0, 1}, 2});
    context.fillEllipse(ring, gfx::Color::white());
    context.restore();
    context.fillEllipse(ring.inset(3, 3), gfx::Color::rgb255(0, 122, 255));
}

}  // namespace kit
