#pragma once
// Reads one of our SVG pictures and lists what keeps it out of the project's
// flat style: gradients, patterns, filters and shadows, embedded pictures,
// see-through colours, and fill or stroke colours outside the palette
// (including the black a shape gets when nothing gives it a fill).
//
// Opacity below 1 is refused: composited over the page it is a colour that is
// not in the palette. The grey texture tile (textureTile) is the one picture
// drawn in shades: it may use any neutral grey from the line grey #C8C8C8 to white.

#include <string>
#include <string_view>
#include <vector>

namespace picture_style {

// One line a fault, naming the element; empty when the picture keeps the style.
std::vector<std::string> styleFaults(std::string_view svgText, bool textureTile = false);

// Whether a file name is that of a grey texture tile.
bool isTextureTile(std::string_view fileName);

}  // namespace picture_style
