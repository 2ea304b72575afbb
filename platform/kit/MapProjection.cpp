/*
 * Converts between coordinates, Mercator world points in the unit square, and view points. A
 * projection is a world centre, a scale in points per world unit and a view size. region() derives
 * the span back from these, and movedBy, zoomedBy and interpolated return changed copies with
 * kept_ refreshed. Longitudes wrap at the 180° meridian, and latitudes are clamped to
 * maximumLatitude before projecting.
 */
#include "kit/MapProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

namespace {

constexpr double pi = std::numbers::pi;

double wrapLongitude(double longitude) {
    // Example: 190 becomes fmod(370, 360) - 180 = -170; -190 gives fmod(-10, 360) = -10, raised to
    // 350, so 170.
    if (longitude >= -180 && longitude < 180) return longitude;
    double wrapped = std::fmod(longitude + 180, 360);
    if (wrapped < 0) wrapped += 360;
    return wrapped - 180;
}

// Into [0, 1): the world repeats east and west.
double wrapWorldX(double x) {
    double wrapped = std::fmod(x, 1.0);
    return wrapped < 0 ? wrapped + 1 : wrapped;
}

// Into [-0.5, 0.5): the shorter way round.
double shortestWorldDX(double dx) {
    // Example: 0.9 becomes wrapWorldX(1.4) - 0.5 = -0.1, a step the other way round.
    return wrapWorldX(dx + 0.5) - 0.5;
}

double clampLatitude(double latitude) {
    return std::clamp(latitude, -MapProjection::maximumLatitude, MapProjection::maximumLatitude);
}

double worldY(double latitude) {
    const double phi = clampLatitude(latitude) * pi / 180;
    // Latitude 0 maps to 0.5, maximumLatitude to about 0 and its negative to about 1, so y grows
    // southward.
    return 0.5 - std::log(std::tan(pi / 4 + phi / 2)) / (2 * pi);
}

double latitudeOfWorldY(double y) {
    y = std::clamp(y, 0.0, 1.0);
    return (2 * std::atan(std::exp((0.5 - y) * 2 * pi)) - pi / 2) * 180 / pi;
}

}  // namespace

gfx::Point MapProjection::worldPoint(const Coordinate2D& c) {
    return {wrapWorldX((c.longitude + 180) / 360), worldY(c.latitude)};
}

Coordinate2D MapProjection::coordinateForWorldPoint(gfx::Point world) {
    return {latitudeOfWorldY(world.y), wrapLongitude(world.x * 360 - 180)};
}

double MapProjection::worldHeight(double centerLatitude, double latitudeDelta) {
    // South edge minus north edge, since y grows southward; each edge is clamped first, so any
    // span past a pole adds nothing.
    return worldY(centerLatitude - latitudeDelta / 2) - worldY(centerLatitude + latitudeDelta / 2);
}

double MapProjection::latitudeDelta(double centerLatitude, double height) {
    centerLatitude = clampLatitude(centerLatitude);
    // Past this span both edges sit at the ends of the square.
    double high = 2 * (maximumLatitude + std::abs(centerLatitude));
    if (!(height > 0)) return 0;
    if (worldHeight(centerLatitude, high) <= height) return high;
    double low = 0;
    // Bisection: worldHeight grows with the span, so each step halves the interval around the
    // answer, stopping at a width of 1e-13 degrees or after 200 steps.
    for (int i = 0; i < 200 && high - low > 1e-13; ++i) {
        const double middle = (low + high) / 2;
        (worldHeight(centerLatitude, middle) < height ? low : high) = middle;
    }
    return (low + high) / 2;
}

CoordinateRegion MapProjection::regionThatFits(const CoordinateRegion& region, gfx::Size viewSize) {
    const Coordinate2D center{clampLatitude(region.center.latitude), wrapLongitude(region.center.longitude)};
    const double minimumWidth = minimumLongitudeDelta / 360;
    double width = std::clamp(region.span.longitudeDelta / 360, minimumWidth, 1.0);
    double height = std::max(worldHeight(center.latitude, region.span.latitudeDelta), minimumWidth);
    if (viewSize.width > 0 && viewSize.height > 0) {
        const double aspect = viewSize.width / viewSize.height;
        // The side that is short for the view's aspect grows: with aspect 2, width 0.03 and height
        // 0.03 become width 0.06, while width 0.08 and height 0.03 become height 0.04.
        if (width / height < aspect) {
            width = height * aspect;
        } else {
            height = width / aspect;
        }
        // A width over one world is cut back to the whole world, and the height follows the
        // aspect.
        if (width > 1) {
            width = 1;
            height = width / aspect;
        }
    }
    return {center, {latitudeDelta(center.latitude, height), width * 360}};
}

MapProjection::MapProjection(const CoordinateRegion& region, gfx::Size viewSize) : size_(viewSize) {
    kept_ = regionThatFits(region, viewSize);
    center_ = worldPoint(kept_.center);
    if (viewSize.width > 0 && viewSize.height > 0)
        scale_ = viewSize.width / (kept_.span.longitudeDelta / 360);
}

CoordinateRegion MapProjection::region() const {
    if (isEmpty()) return kept_;
    const Coordinate2D center = coordinateForWorldPoint(center_);
    // The span is read from what the view shows: its width and height divided by the scale, with
    // the height turned back into degrees around the centre latitude.
    return {center, {latitudeDelta(center.latitude, size_.height / scale_), size_.width / scale_ * 360}};
}

gfx::Point MapProjection::pointForCoordinate(const Coordinate2D& coordinate) const {
    const gfx::Point world = worldPoint(coordinate);
    const gfx::Point m = mid();
    // Horizontal distance is taken the shorter way round the world, so a place across the 180°
    // meridian lands beside the centre.
    return {m.x + shortestWorldDX(world.x - center_.x) * scale_, m.y + (world.y - center_.y) * scale_};
}

Coordinate2D MapProjection::coordinateForPoint(gfx::Point point) const {
    if (isEmpty()) return coordinateForWorldPoint(center_);
    const gfx::Point m = mid();
    return coordinateForWorldPoint(
        {center_.x + (point.x - m.x) / scale_, center_.y + (point.y - m.y) / scale_});
}

double MapProjection::minimumScale() const {
    return size_.width;  // the whole world across the width
}

double MapProjection::maximumScale() const {
    return size_.width / (minimumLongitudeDelta / 360);
}

MapProjection MapProjection::movedBy(gfx::Point delta) const {
    if (isEmpty()) return *this;
    MapProjection moved = *this;
    // Content follows the finger, so the centre moves against the drag; x wraps round the world
    // and y stops at the square's edges.
    moved.center_ = {wrapWorldX(center_.x - delta.x / scale_),
                     std::clamp(center_.y - delta.y / scale_, 0.0, 1.0)};
    moved.kept_ = moved.region();
    return moved;
}

MapProjection MapProjection::zoomedBy(double factor, gfx::Point anchor) const {
    if (isEmpty() || !(factor > 0) || !std::isfinite(factor)) return *this;
    MapProjection zoomed = *this;
    zoomed.scale_ = std::clamp(scale_ * factor, minimumScale(), maximumScale());
    const gfx::Point m = mid();
    const gfx::Point offset = anchor - m;
    const gfx::Point anchorWorld{center_.x + offset.x / scale_, center_.y + offset.y / scale_};
    // The world point under the anchor is found at the old scale, and the centre is set so that
    // point maps back to the anchor at the new scale: with the anchor 100 points right of the
    // middle and the scale going from 1000 to 2000, the centre moves 0.1 - 0.05 = 0.05 right.
    zoomed.center_ = {wrapWorldX(anchorWorld.x - offset.x / zoomed.scale_),
                      std::clamp(anchorWorld.y - offset.y / zoomed.scale_, 0.0, 1.0)};
    zoomed.kept_ = zoomed.region();
    return zoomed;
}

MapProjection MapProjection::interpolated(const MapProjection& from, const MapProjection& to,
                                          double progress) {
    if (from.isEmpty() || to.isEmpty() || from.size_ != to.size_) return to;
    progress = std::clamp(progress, 0.0, 1.0);
    MapProjection between = to;
    between.center_ = {wrapWorldX(from.center_.x + shortestWorldDX(to.center_.x - from.center_.x) * progress),
                       from.center_.y + (to.center_.y - from.center_.y) * progress};
    // Interpolating the logs makes the scale change geometrically: from 1000 to 4000, progress 0.5
    // gives 2000.
    between.scale_ =
        std::exp(std::log(from.scale_) + (std::log(to.scale_) - std::log(from.scale_)) * progress);
    between.kept_ = between.region();
    return between;
}

}  // namespace kit
