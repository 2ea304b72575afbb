#pragma once
// Points, sizes, rectangles, edge insets and affine transforms, in points.
// Rectangles keep an origin and a size; a size may be negative, and the
// min/max accessors always answer for the standardized rectangle.
// Transforms use row vectors: (x, y, 1) * [a b 0; c d 0; tx ty 1].

#include <algorithm>
#include <cmath>
#include <optional>

namespace gfx {

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(const Size&, const Size&) = default;
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s) : origin(o), size(s) {}
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    friend bool operator==(const Rect&, const Rect&) = default;

    double width() const { return std::abs(size.width); }
    double height() const { return std::abs(size.height); }
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double midX() const { return origin.x + size.width / 2; }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }

    // Same area with a non-negative size.
    Rect standardized() const { return {minX(), minY(), width(), height()}; }
    // No area: a zero width or height.
    bool isEmpty() const { return size.width == 0 || size.height == 0; }

    // Half-open on the far edges, so neighbouring rectangles never share a point.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool contains(const Rect& r) const {
        return !r.isEmpty() && !isEmpty() && r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() &&
               r.maxY() <= maxY();
    }
    bool intersects(const Rect& r) const { return intersection(r).has_value(); }
    // The common area, or nothing when the two only touch or stay apart.
    std::optional<Rect> intersection(const Rect& r) const {
        if (isEmpty() || r.isEmpty()) return std::nullopt;
        const double x0 = std::max(minX(), r.minX()), x1 = std::min(maxX(), r.maxX());
        const double y0 = std::max(minY(), r.minY()), y1 = std::min(maxY(), r.maxY());
        if (x1 <= x0 || y1 <= y0) return std::nullopt;
        return Rect{x0, y0, x1 - x0, y1 - y0};
    }
    // Smallest rectangle holding both; an empty rectangle adds nothing.
    Rect unionWith(const Rect& r) const {
        if (r.isEmpty()) return standardized();
        if (isEmpty()) return r.standardized();
        const double x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
        return {x0, y0, std::max(maxX(), r.maxX()) - x0, std::max(maxY(), r.maxY()) - y0};
    }
    // Shrinks by dx on the left and right, dy on top and bottom (negative grows).
    Rect inset(double dx, double dy) const {
        const Rect s = standardized();
        return {s.origin.x + dx, s.origin.y + dy, std::max(0.0, s.width() - 2 * dx),
                std::max(0.0, s.height() - 2 * dy)};
    }
    Rect offset(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }
    // Smallest rectangle on whole points that holds this one.
    Rect integral() const {
        if (isEmpty()) return {std::floor(minX()), std::floor(minY()), 0, 0};
        const double x0 = std::floor(minX()), y0 = std::floor(minY());
        return {x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0};
    }
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

inline Rect insetRect(const Rect& rect, const EdgeInsets& insets) {
    const Rect s = rect.standardized();
    return {s.origin.x + insets.left, s.origin.y + insets.top,
            std::max(0.0, s.width() - insets.left - insets.right),
            std::max(0.0, s.height() - insets.top - insets.bottom)};
}

struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(double radians) {
        const double cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }

    bool isIdentity() const { return *this == AffineTransform{}; }

    // `this` first, then `then`.
    AffineTransform concat(const AffineTransform& then) const {
        return {a * then.a + b * then.c,
                a * then.b + b * then.d,
                c * then.a + d * then.c,
                c * then.b + d * then.d,
                tx * then.a + ty * then.c + then.tx,
                tx * then.b + ty * then.d + then.ty};
    }
    // The named step first, then this transform (as a drawing context stacks them).
    AffineTransform translated(double x, double y) const { return translation(x, y).concat(*this); }
    AffineTransform scaled(double sx, double sy) const { return scaling(sx, sy).concat(*this); }
    AffineTransform rotated(double radians) const { return rotation(radians).concat(*this); }

    double determinant() const { return a * d - b * c; }
    // A singular transform cannot be undone: it comes back unchanged.
    AffineTransform inverted() const {
        const double det = determinant();
        if (det == 0 || !std::isfinite(det)) return *this;
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Size apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // Bounding box of the four transformed corners.
    Rect apply(const Rect& r) const {
        const Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                            apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
        double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Point& q : p) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace gfx
