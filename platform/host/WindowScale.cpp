/*
 * Chooses the window's scale: the largest listed scale at which the screen and its title bar fit
 * the display, or a number parsed from the setting.
 */
#include "host/WindowScale.h"

#include <charconv>
#include <cmath>

namespace host {

double fittingWindowScale(gfx::Size screenPoints, gfx::Size usablePixels) {
    for (const double scale : kWindowScales) {
        const double width = std::ceil(screenPoints.width * scale);
        // A 320 × 568 screen at 2 needs 640 by 1136 + 40 = 1176 pixels.
        const double height = std::ceil(screenPoints.height * scale) + kTitleBarAllowance;
        if (width <= usablePixels.width && height <= usablePixels.height) return scale;
    }
    return kWindowScales[std::size(kWindowScales) - 1];
}

std::optional<double> parseWindowScale(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text with anything after the number, such as "2x", fails.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!(value >= kMinimumWindowScale && value <= kMaximumWindowScale)) return std::nullopt;
    return value;
}

}  // namespace host
