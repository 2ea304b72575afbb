#pragma once
// A row's place in a sectioned list: section first, then row; ordered the
// way the rows show, top to bottom.

#include <compare>

namespace kit {

struct IndexPath {
    int section = 0;
    int row = 0;

    static IndexPath forRow(int row, int section) { return {section, row}; }
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

}  // namespace kit
