/*
 * Records an outline as a list of steps (move, line, cubic curve, close), each stored as an
 * Element with up to three points. The shape helpers build rectangles, rounded rectangles and
 * ellipses from those same four primitives, so a drawing context only has to replay the list.
 * bounds() scans the stored points to find the smallest box that holds them.
 */
#include "gfx/Path.h"

#include <algorithm>
#include <limits>

namespace gfx {

namespace {

// Control-point distance of a cubic Bézier quarter circle.
constexpr double kKappa = 0.5522847498307936;

}  // namespace

void Path::moveTo(Point p) {
    elements_.push_back({Op::move, {p}});
}

void Path::lineTo(Point p) {
    elements_.push_back({Op::line, {p}});
}

void Path::curveTo(Point control1, Point control2, Point end) {
    elements_.push_back({Op::curve, {control1, control2, end}});
}

void Path::close() {
    elements_.push_back({Op::close, {}});
}

void Path::addRect(const Rect& rect) {
    const Rect r = rect.standardized();
    moveTo({r.minX(), r.minY()});
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    close();
}

void Path::addRoundedRect(const Rect& rect, double radius) {
    const Rect r = rect.standardized();
    // The radius is limited to half the shorter side, so opposite corners can meet but never
    // overlap: a 40 × 10 rect asked for radius 8 gets 5.
    radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (radius <= 0) return addRect(r);
    // k is how far each control point sits from the corner along its edge: with radius 10, k ≈
    // 4.48, so the controls lie about 5.52 from the arc's ends.
    const double k = radius * (1 - kKappa);
    const double x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY();
    // Starts on the minY edge just past the minX corner, and the last curve ends back on that same
    // point before close().
    moveTo({x0 + radius, y0});
    lineTo({x1 - radius, y0});
    curveTo({x1 - k, y0}, {x1, y0 + k}, {x1, y0 + radius});
    lineTo({x1, y1 - radius});
    curveTo({x1, y1 - k}, {x1 - k, y1}, {x1 - radius, y1});
    lineTo({x0 + radius, y1});
    curveTo({x0 + k, y1}, {x0, y1 - k}, {x0, y1 - radius});
    lineTo({x0, y0 + radius});
    curveTo({x0, y0 + k}, {x0 + k, y0}, {x0 + radius, y0});
    close();
}

void Path::addEllipse(const Rect& rect) {
    const Rect r = rect.standardized();
    const double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
    const double kx = rx * kKappa, ky = ry * kKappa;
    // Four quarter curves starting and ending at the maxX point. Every control point lies on the
    // rect's edges, so bounds() matches the rect.
    moveTo({cx + rx, cy});
    curveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    curveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    curveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    curveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    close();
}

Rect Path::bounds() const {
    double x0 = std::numeric_limits<double>::max(), y0 = x0;
    double x1 = std::numeric_limits<double>::lowest(), y1 = x1;
    bool any = false;
    for (const auto& element : elements_) {
        // Only the points used by each op are read: a curve uses 3, close uses none, move and line
        // use 1.
        const int count = element.op == Op::curve ? 3 : element.op == Op::close ? 0 : 1;
        for (int i = 0; i < count; ++i) {
            const Point p = element.points[i];
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            any = true;
        }
    }
    // A path with no points (empty, or only close steps) gives an empty Rect rather than the
    // inverted max/lowest box.
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

}  // namespace gfx
