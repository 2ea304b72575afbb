#pragma once
// Swipe-to-delete rows whose 删除 must lie over none of their text: while
// the button shows, the row's content keeps its full width and slides left
// to end just before the button (its left part leaves the row for the
// while), rather than being squeezed or covered.

namespace kit {
class TableViewCell;
}

// Call from the row's layoutSubviews, after the cell's own layout; a row
// without its 删除 showing is left as the cell laid it out.
void slideRowAsideForDelete(kit::TableViewCell& row);
