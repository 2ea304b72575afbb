#pragma once
// Where things stand on screen, for the walks that check what lies inside
// what: a rectangle written out for a finding, and where a one-line label
// really draws its text.

#include <algorithm>
#include <sstream>
#include <string>

#include "gfx/Geometry.h"
#include "kit/Label.h"

namespace testing_support {

inline std::string describe(const gfx::Rect& r) {
    std::ostringstream text;
    text << "(" << r.minX() << ", " << r.minY() << ", " << r.size.width << " x " << r.size.height << ")";
    return text.str();
}

// Where a one-line label draws its text, in window coordinates: as wide as
// the text (at most the label), placed by its alignment.
inline gfx::Rect drawnText(const kit::Label& label) {
    const gfx::Rect bounds = label.bounds();
    const gfx::Rect rows = label.textRectForBounds(bounds);
    const double width = std::min(bounds.size.width, label.sizeThatFits({0, 0}).width);
    double x = bounds.minX();
    if (label.textAlignment() == gfx::TextAlignment::center) x = bounds.midX() - width / 2;
    if (label.textAlignment() == gfx::TextAlignment::right) x = bounds.maxX() - width;
    return label.convertRect({x, rows.minY(), width, rows.size.height}, nullptr);
}

}  // namespace testing_support
