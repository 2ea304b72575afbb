#pragma once
// The phone goods table's source: one goods a row, 116 points high; a
// tapped row goes to the list (not deselected).

#include "catalogue/KQPRDTBDelegate.h"

class KQPRDTBDelegate_iPhone : public KQPRDTBDelegate {
  public:
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
};
