#pragma once
// How large the desktop window shows the screen: pixels a point. At scale 2
// a phone window is 640 × 1136 pixels and a tablet one 2048 × 1536, taller
// than many displays, so the host takes the largest scale whose window fits
// the display's usable area, unless the "WindowScale" setting (--scale)
// names one.

#include <optional>
#include <string_view>

#include "gfx/Geometry.h"

namespace host {

// The scales tried, largest first.
inline constexpr double kWindowScales[] = {2, 1.5, 1};
// Pixels kept free above the window for the title bar the window manager adds.
inline constexpr double kTitleBarAllowance = 40;
inline constexpr double kMinimumWindowScale = 0.5;
inline constexpr double kMaximumWindowScale = 4;

// The largest of kWindowScales at which a screen of `screenPoints` (with its
// title bar) fits `usablePixels`; the smallest of them when none fits.
double fittingWindowScale(gfx::Size screenPoints, gfx::Size usablePixels);

// A scale as written in the setting or flag: a number from
// kMinimumWindowScale to kMaximumWindowScale; nullopt for anything else.
std::optional<double> parseWindowScale(std::string_view text);

}  // namespace host
