#pragma once
// The status bar as both hosts see it: a touch in the top strip of the
// screen belongs to the bar (unless the bar is hidden or a window above the
// bar's level, an alert, takes it), and a tap there scrolls the key
// window's content to its top.

#include "gfx/Geometry.h"

namespace host {

bool statusBarTakesTouch(gfx::Point screen);
// The one showing scroll view of the key window that scrolls to top goes
// there, animated. False when the bar is hidden or nothing scrolls.
bool tapStatusBar();

}  // namespace host
