/*
 * Sets up a clear paging scroll view with fixed 1280 × 180 content, no indicators and no
 * scroll-to-top.
 */
#include "catalogue/TamvoHomeShowView_iPhone.h"

TamvoHomeShowView_iPhone::TamvoHomeShowView_iPhone(const gfx::Rect& frame) : kit::ScrollView(frame) {
    setPagingEnabled(true);
    setContentSize({kContentWidth, kContentHeight});
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setScrollsToTop(false);
    setBackgroundColor(gfx::Color::clear());
    setUserInteractionEnabled(true);
}
