#pragma once
// Finds the controls a person could not tap. Every control that shows and is
// enabled (buttons, fields, switches, segmented controls, tab buttons, and a
// table cell's detail button) must take a tap at its centre: the window's hit
// testing must land on it or inside it, and the centre must lie on the
// screen, outside the status bar's strip. A control scrolled out of a
// scroll view or table (or panned out of a map, turned out of a wheel),
// lying under the risen keyboard or carried off the screen by a pane lifted
// above it, or in a tree that takes no touches does not show or offer itself
// and is not asked. The keyboard excuses only the screens behind it: an
// alert's or an action sheet's buttons are always asked, and so are the
// risen keyboard's own keys.
//
// A screen shown inside a container (a popover's card, a sheet, a pane, a
// card on a mask) lays out at the container's size: a control that a
// clipping view which does not scroll its content cuts off, in whole or in
// part, is named, for no scroll brings it into sight. What lies behind a
// modal window (an alert, a sheet, a popover, a mask) is out of reach until
// it goes and is not asked.
//
// The tour runs it after every stop and the screen tests and roads after the
// screens they open, so a control covered by a bar, a pane that runs out of
// the window or a lifted form fails where a person would find it.

#include <string>
#include <vector>

namespace kit {
class View;
}

namespace host {

struct UnreachableControl {
    const kit::View* control = nullptr;
    // The control (class, text, frame on screen) and why no tap reaches it.
    std::string description;
};

// The unreachable controls under `root`, or, when null, of every visible
// window front to back (of a window whose screen presents another, only the
// screen presented on top: what lies under its dimming is not offered), each
// tree depth first.
std::vector<UnreachableControl> unreachableControls(const kit::View* root = nullptr);

// One line a control, for a test's or the tour's failure message.
std::string describe(const std::vector<UnreachableControl>& controls);

}  // namespace host
