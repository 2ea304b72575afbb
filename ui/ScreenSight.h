#pragma once
// Whether a screen's view shows: in a window, and neither it nor a view
// above it hidden. A screen that asks the server while out of sight (a pane
// not shown, a screen another was pushed over, one still being pushed) shows
// no spinner, which would stand over whatever the person is looking at; it
// shows it as it comes into sight (viewDidAppear) if its answer is still
// awaited.

#include "kit/View.h"
#include "kit/Window.h"

namespace screen_sight {

inline bool showsOnScreen(const kit::View& view) {
    const kit::View* part = &view;
    for (; part->superview(); part = part->superview())
        if (part->isHidden()) return false;
    return !part->isHidden() && dynamic_cast<const kit::Window*>(part) != nullptr;
}

}  // namespace screen_sight
