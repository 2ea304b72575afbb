/*
 * Test helpers for the gfx tests. probe turns a point into a device pixel by multiplying by the
 * image's scale and flooring. near compares two colours channel by channel and fails with both
 * rgba values printed.
 */
#pragma once
// Pixel probes for the drawing layer's own tests.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gfx/Color.h"
#include "gfx/Image.h"

namespace gfx_test {

// Colour at a point (in points) of an image.
inline gfx::Color probe(const gfx::Image& image, double x, double y) {
    // Scaling happens before flooring. At scale 2 the point (1.5, 0.9) reads pixel (3, 1).
    return image.pixel(static_cast<int>(std::floor(x * image.scale())),
                       static_cast<int>(std::floor(y * image.scale())));
}

inline testing::AssertionResult near(const gfx::Color& actual, const gfx::Color& expected,
                                     double tolerance = 0.04) {
    // Only the largest of the four differences counts, so one channel off by more than the
    // tolerance fails the whole colour, alpha included.
    const double worst = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                                   std::abs(actual.b - expected.b), std::abs(actual.a - expected.a)});
    if (worst <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got rgba(" << actual.r << ", " << actual.g << ", " << actual.b
                                       << ", " << actual.a << "), expected rgba(" << expected.r << ", "
                                       << expected.g << ", " << expected.b << ", " << expected.a << ")";
}

}  // namespace gfx_test
