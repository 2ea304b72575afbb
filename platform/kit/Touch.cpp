/*
 * Converts a touch's stored window coordinates into the requested view's coordinates, returning
 * them unchanged for a null view or when the window is gone.
 */
#include "kit/Touch.h"

#include "kit/View.h"
#include "kit/Window.h"

namespace kit {

gfx::Point Touch::locationInView(const View* view) const {
    auto window = window_.lock();
    if (!view || !window) return location_;
    return view->convertPointFrom(location_, window.get());
}

gfx::Point Touch::previousLocationInView(const View* view) const {
    auto window = window_.lock();
    if (!view || !window) return previousLocation_;
    return view->convertPointFrom(previousLocation_, window.get());
}

}  // namespace kit
