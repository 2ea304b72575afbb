#pragma once
// The grouped-list look of the member centre's rows: a row's background and
// pressed background come from its place in the list (top, middle, bottom, or
// the single piece when the list has one row).

#include <memory>
#include <string>

#include "kit/Screen.h"

namespace kit {
class TableViewCell;
}

struct TamvoListPieces {
    std::string top, middle, bottom, single;
    // The pressed form of a piece: "_p" before the extension.
    static std::string pressed(const std::string& piece);
    static const TamvoListPieces& forIdiom(kit::Idiom idiom);
    // The piece of row `row` of `rowCount`.
    const std::string& pieceFor(int row, int rowCount) const;
};

// Gives `cell` the piece of its place and its pressed form as backgrounds.
void setListBackground(kit::TableViewCell& cell, const TamvoListPieces& pieces, int row, int rowCount);
