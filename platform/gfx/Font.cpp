/*
 * Font metrics come from the text system's line metrics, and a line's height is simply ascent plus
 * descent.
 */
#include "gfx/Font.h"

#include "gfx/TextSystem.h"

namespace gfx {

double Font::lineHeight() const {
    const auto metrics = text_system::lineMetrics(*this);
    return metrics.ascent + metrics.descent;
}

double Font::ascender() const {
    return text_system::lineMetrics(*this).ascent;
}

double Font::descender() const {
    return text_system::lineMetrics(*this).descent;
}

}  // namespace gfx
