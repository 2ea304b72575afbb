/*
 * Serves the tablet goods table with two goods per row, reusing cells, and routes tile taps back
 * to the list through the shared delegate.
 */
#include "catalogue/KQPRDTBDelegate_iPad.h"

#include "catalogue/GoodsList.h"
#include "ui/TamvoProductFliterCell_iPad.h"
#include "ui/UITableViewPull.h"

int KQPRDTBDelegate_iPad::numberOfRowsInSection(kit::TableView&, int) {
    return TamvoProductFliterCell_iPad::rowsFor(goodsCount());
}

std::shared_ptr<kit::TableViewCell> KQPRDTBDelegate_iPad::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoProductFliterCell_iPad>(
        tableView.dequeueReusableCellWithIdentifier(TamvoProductFliterCell_iPad::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<TamvoProductFliterCell_iPad>();
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        // The tap action is wired only when a cell is created. It holds the source weakly, so a
        // reused cell never keeps the source alive. shared_from_this requires the source to be
        // owned by a shared_ptr.
        std::weak_ptr<KQPRDTBDelegate_iPad> weak = shared_from_this();
        cell->setTileAction([weak](const TamvoTilePath& path) {
            if (auto source = weak.lock()) source->productSelectedWith(path);
        });
    }
    cell->setIndexPath(indexPath);
    // Row 3 shows goods 6 and 7. With an odd count, the last row gets no right goods and passes
    // nullopt.
    const int left = 2 * indexPath.row;
    const auto* right = goodsAt(left + 1);
    if (const auto* goods = goodsAt(left))
        cell->fill(goodsFactsOf(*goods), right ? std::optional(goodsFactsOf(*right)) : std::nullopt);
    return cell;
}

double KQPRDTBDelegate_iPad::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return rowHeight_;
}

void KQPRDTBDelegate_iPad::productSelectedWith(const TamvoTilePath& path) {
    auto list = delegate();
    auto table = productTableView();
    // A tap is dropped once the list or the table is gone.
    if (!list || !table) return;
    list->productTableViewSelectAt(*table, path);
}
