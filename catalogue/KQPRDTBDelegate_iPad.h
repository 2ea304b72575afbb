#pragma once
// The tablet goods table's source: two goods a row (125 points high unless
// the list sets its own height), a tap on a tile reports (section, row,
// tile) to the list, which opens goods 2 × row + tile; a tap between the
// tiles does nothing.

#include "catalogue/KQPRDTBDelegate.h"
#include "ui/TamvoProductFliterCell_iPad.h"

struct TamvoTilePath;

class KQPRDTBDelegate_iPad : public KQPRDTBDelegate,
                             public std::enable_shared_from_this<KQPRDTBDelegate_iPad> {
  public:
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    void setRowHeight(double height) { rowHeight_ = height; }

    // A tile was tapped: its path goes to the list as (section, row, tile).
    void productSelectedWith(const TamvoTilePath& path);

  private:
    double rowHeight_ = TamvoProductFliterCell_iPad::kRowHeight;
};
