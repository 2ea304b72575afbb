#pragma once
// The shared Pango font map and context every layout is made with (main
// thread only). Kept inside gfx: nothing outside includes Pango.

#include <pango/pango.h>

#include "gfx/Font.h"

namespace gfx::text_system {

// Metrics are unhinted and glyph positions unrounded, so a layout measures
// the same whatever scale it is later drawn at.
PangoContext* context();

// A new description of `font`; free it with pango_font_description_free.
PangoFontDescription* describe(const Font& font);

struct LineMetrics {
    double ascent = 0;
    double descent = 0;
};
LineMetrics lineMetrics(const Font& font);

}  // namespace gfx::text_system
