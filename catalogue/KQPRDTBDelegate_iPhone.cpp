/*
 * Serves the phone goods table with one goods per row and reports each tap to the list as a path
 * with tile 0.
 */
#include "catalogue/KQPRDTBDelegate_iPhone.h"

#include "catalogue/GoodsList.h"
#include "ui/TamvoProductFliterCell_iPhone.h"

int KQPRDTBDelegate_iPhone::numberOfRowsInSection(kit::TableView&, int) {
    return goodsCount();
}

std::shared_ptr<kit::TableViewCell> KQPRDTBDelegate_iPhone::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<TamvoProductFliterCell_iPhone>(
        tableView.dequeueReusableCellWithIdentifier(TamvoProductFliterCell_iPhone::kReuseIdentifier));
    if (!cell) cell = std::make_shared<TamvoProductFliterCell_iPhone>();
    // goodsAt checks the bounds, so a row past the goods leaves the cell unfilled.
    if (const auto* goods = goodsAt(indexPath.row)) cell->fill(goodsFactsOf(*goods));
    return cell;
}

double KQPRDTBDelegate_iPhone::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoProductFliterCell_iPhone::kRowHeight;
}

void KQPRDTBDelegate_iPhone::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                     const kit::IndexPath& indexPath) {
    // Without a list the tap is ignored; either way the row is not deselected.
    if (auto list = delegate())
        list->productTableViewSelectAt(tableView, TamvoTilePath{indexPath.section, indexPath.row, 0});
}
