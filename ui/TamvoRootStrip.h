#pragma once
// The strip along the top right of the tablet window that the root keeps for
// its goods search bar, drawn over every tab's screen. The rule: a screen in
// the root's container never places a control in the strip, the search
// bar's columns down to its foot (and a gap), where the bar would take its
// taps. Bars along a screen's top (TamvoStripClearBar, and so every
// TopBarView) move the controls that reach into it left of its columns as
// they are laid out; a bar lower down keeps its buttons at its ends. A pane
// lifted for the keyboard stops below the strip, so it carries no button
// under the search bar. Where no root reserved a strip (the phone, a screen
// presented over the root, a test of one screen) nothing moves.

#include <memory>
#include <optional>

#include "kit/View.h"

namespace TamvoRootStrip {

// Room kept between the strip and the control nearest it.
inline constexpr double kGap = 8;

// The root reserves the columns from `searchBar`'s left edge to the window's
// right for the screens shown in `container`; both are held weakly.
void reserve(const std::shared_ptr<kit::View>& container, const std::shared_ptr<kit::View>& searchBar);

// The left edge of the strip, less the gap, in `view`'s coordinates, when
// `view` shows in the reserving container; nullopt otherwise.
std::optional<double> clearEdgeIn(const kit::View& view);

// The first row below the strip's search bar (its bottom plus the gap), in
// `view`'s coordinates, when `view` shows in the reserving container;
// nullopt otherwise. For content that reaches into the strip's columns and
// moves down rather than aside (the tablet cart's cards).
std::optional<double> clearTopIn(const kit::View& view);

// The search bar's frame in `view`'s coordinates, when `view` shows in the
// reserving container (for what must lie clear of the bar itself, such as a
// picture at the top of a page); nullopt otherwise.
std::optional<gfx::Rect> searchBarFrameIn(const kit::View& view);

// Moves the controls at the right end of `bar` (its subviews) left by the
// same amount, until the one reaching furthest into the strip clears its
// columns; nothing moves when no control reaches up into the strip's rows.
void keepControlsClear(kit::View& bar);

}  // namespace TamvoRootStrip

// A bar along the top of a screen whose controls keep clear of the root's
// strip each time it is laid out or comes into a window.
class TamvoStripClearBar : public kit::View {
  public:
    using kit::View::View;

  protected:
    void layoutSubviews() override;
    void didMoveToWindow() override;
};
