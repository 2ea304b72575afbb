#pragma once
// The spherical Mercator projection a map view draws with. "World" points
// run from (0, 0) at the north-west corner (180° W, 85.05° N) to (1, 1) at
// the south-east corner. A projection shows the world at one scale (points
// per world unit, the same across and down, so shapes keep their aspect),
// its centre at the middle of a view of a given size.

#include "gfx/Geometry.h"
#include "kit/MapCoordinates.h"

namespace kit {

class MapProjection {
  public:
    // The Mercator square ends here; points beyond are drawn at the edge.
    static constexpr double maximumLatitude = 85.0511287798;
    // The narrowest longitude span a view may show across its width.
    static constexpr double minimumLongitudeDelta = 0.001;

    MapProjection() = default;
    // Shows `region` (first widened to the view's aspect by regionThatFits).
    // In a view without area only the region is kept.
    MapProjection(const CoordinateRegion& region, gfx::Size viewSize);

    gfx::Size viewSize() const { return size_; }
    bool isEmpty() const { return !(scale_ > 0); }
    CoordinateRegion region() const;

    // In the view's bounds; a longitude is taken on the side of the centre
    // nearest to it, so places across the 180° meridian show beside it.
    gfx::Point pointForCoordinate(const Coordinate2D& coordinate) const;
    Coordinate2D coordinateForPoint(gfx::Point point) const;

    // The content moved by `delta` points, as under a dragging finger.
    MapProjection movedBy(gfx::Point delta) const;
    // Magnified by `factor` (within the zoom limits), the place under `anchor` kept there.
    MapProjection zoomedBy(double factor, gfx::Point anchor) const;
    // Between two projections of the same view; progress 0..1, the scale
    // changing evenly on a log scale.
    static MapProjection interpolated(const MapProjection& from, const MapProjection& to, double progress);

    // The region around the same centre, grown in one direction so that it
    // has the aspect of `viewSize` and shows at least all of `region`.
    static CoordinateRegion regionThatFits(const CoordinateRegion& region, gfx::Size viewSize);

    static gfx::Point worldPoint(const Coordinate2D& coordinate);
    static Coordinate2D coordinateForWorldPoint(gfx::Point world);
    // World height of a latitude span around a centre latitude, and the
    // span of a world height around it.
    static double worldHeight(double centerLatitude, double latitudeDelta);
    static double latitudeDelta(double centerLatitude, double worldHeight);

  private:
    double minimumScale() const;
    double maximumScale() const;
    gfx::Point mid() const { return {size_.width / 2, size_.height / 2}; }

    gfx::Point center_{0.5, 0.5};  // world
    double scale_ = 0;             // points per world unit; 0 without a view
    gfx::Size size_;
    CoordinateRegion kept_;  // what region() answers without a view
};

}  // namespace kit
