#pragma once
// An outline to fill, stroke or clip to, in points. Kept as a list of steps
// and replayed into whatever context draws it.

#include <vector>

#include "gfx/Geometry.h"

namespace gfx {

class Path {
  public:
    enum class Op { move, line, curve, close };
    struct Element {
        Op op;
        Point points[3];  // line/move: [0]; curve: two controls and the end
    };

    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point control1, Point control2, Point end);
    void close();

    void addRect(const Rect& rect);
    // Corner radius is clamped to half the shorter side.
    void addRoundedRect(const Rect& rect, double radius);
    void addEllipse(const Rect& rect);

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    // Holds every point of the path (control points included).
    Rect bounds() const;

  private:
    std::vector<Element> elements_;
};

}  // namespace gfx
