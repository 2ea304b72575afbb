#pragma once
// Swipe-to-delete rows whose 删除 must lie over none of their text: while
// the button shows, the row's content slides left to end just before the
// button, but never so far that what it shows leaves the row (an avatar or
// a picture at its left stays whole in the list's pane); what the slide
// cannot clear is taken off the content's width, so its text is laid out
// narrower rather than covered.

namespace kit {
class TableViewCell;
}

// Call from the row's layoutSubviews, after the cell's own layout and before
// laying out what depends on the content's width; a row without its 删除
// showing is left as the cell laid it out.
// A row whose subviews keep fixed frames (they cannot narrow) passes false
// for `keepInRow`: it slides the whole way, its left part leaving the row.
void slideRowAsideForDelete(kit::TableViewCell& row, bool keepInRow = true);
