#pragma once
// The map's own view of the device's position: a blue dot in a white ring,
// centred on the place.

#include "kit/MapAnnotationView.h"

namespace kit {

class MapUserLocationView : public MapAnnotationView {
  public:
    static constexpr double diameter = 22;

    explicit MapUserLocationView(std::shared_ptr<MapAnnotation> annotation);

    gfx::Point placementOffset() const override { return centerOffset(); }
    gfx::Size sizeThatFits(gfx::Size size) const override { return {diameter, diameter}; }
    void draw(gfx::Context& context) override;
};

}  // namespace kit
