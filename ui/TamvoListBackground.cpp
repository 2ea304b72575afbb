/*
 * Styles grouped-list rows. The row's place picks a piece name from a phone or tablet set, pressed
 * derives the name of the pressed form, and both are loaded as image views, stretchable where
 * large enough, and set as the cell's normal and selected backgrounds.
 */
#include "ui/TamvoListBackground.h"

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/TableViewCell.h"

namespace {

// Bars keep their rounded ends; only the plain middle stretches.
constexpr double kListPieceCap = 10;

std::shared_ptr<kit::ImageView> listPieceView(const std::string& name) {
    auto picture = gfx::Image::named(name);
    // Only a picture larger than twice the cap in both directions is made stretchable; a smaller
    // or missing picture goes into the image view as it is.
    if (picture && picture->size().width > 2 * kListPieceCap && picture->size().height > 2 * kListPieceCap)
        picture = picture->stretchable({kListPieceCap, kListPieceCap, kListPieceCap, kListPieceCap});
    return std::make_shared<kit::ImageView>(picture);
}

}  // namespace

std::string TamvoListPieces::pressed(const std::string& piece) {
    // "bar_n.png" gives "bar_p.png", "bar.png" gives "bar_p.png", and a name without a dot gets
    // "_p" at its end, because substr up to npos keeps the whole name. A stem of exactly "_n" is
    // not longer than 2 and becomes "_n_p".
    const auto dot = piece.rfind('.');
    const std::string stem = piece.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : piece.substr(dot);
    // A piece named for its normal state ("_n") has its pressed twin under "_p".
    if (stem.size() > 2 && stem.compare(stem.size() - 2, 2, "_n") == 0)
        return stem.substr(0, stem.size() - 2) + "_p" + extension;
    return stem + "_p" + extension;
}

const TamvoListPieces& TamvoListPieces::forIdiom(kit::Idiom idiom) {
    // Function-local statics are built on first use and the same sets are returned on every call.
    static const TamvoListPieces phone{
        "VYRK_iPhone_morepage_editlist_top_bar.png", "VYRK_iPhone_morepage_editlist_mid_bar.png",
        "VYRK_iPhone_morepage_editlist_bottom_bar.png", "VYRK_iPhone_morepage_loginbox_single_bar.png"};
    static const TamvoListPieces tablet{
        "VYRK_iPadHD_morepage_editusermes_top_bar.png", "VYRK_iPadHD_morepage_editusermes_mid_bar.png",
        "VYRK_iPadHD_morepage_editusermes_bottom_bar.png", "VYRK_iPadHD_Secpage_L_wbtn_n.png"};
    return idiom == kit::Idiom::Tablet ? tablet : phone;
}

const std::string& TamvoListPieces::pieceFor(int row, int rowCount) const {
    // One row takes the single piece; with 2 rows, row 0 is top and row 1 bottom; with 3 rows, row
    // 1 is middle.
    if (rowCount == 1) return single;
    if (row == 0) return top;
    if (row == rowCount - 1) return bottom;
    return middle;
}

void setListBackground(kit::TableViewCell& cell, const TamvoListPieces& pieces, int row, int rowCount) {
    const std::string& piece = pieces.pieceFor(row, rowCount);
    cell.setBackgroundView(listPieceView(piece));
    cell.setSelectedBackgroundView(listPieceView(TamvoListPieces::pressed(piece)));
}
