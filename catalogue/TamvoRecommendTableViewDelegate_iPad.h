/*
 * Declares the tablet home recommendation table's source and delegate, and the interface that
 * hears its tile taps. The owner supplies the recommendations through setRecommendArr and a weakly
 * held listener through setRecommendDelegate. Rows are 150 high, with a 10-point header and a
 * 15-point footer.
 */
#pragma once
// The tablet home's recommendation table: two recommendations a row, one
// row a section; a tile tap goes to the recommendDelegate with the tile's path.

#include <memory>
#include <vector>

#include "catalogue/HomeFeed.h"
#include "kit/TableView.h"
#include "ui/TamvoProductFliterView_iPad.h"

// Implemented by whatever handles a recommendation tap. It gets the tile's (section, row, tile)
// path.
class TamvoRecommendTableViewTapped {
  public:
    virtual ~TamvoRecommendTableViewTapped() = default;
    virtual void RecommendTableViewTappedAt(const TamvoTilePath& path) = 0;
};

// cellForRowAtIndexPath calls weak_from_this, so this object must be owned by a shared_ptr for
// taps to reach anyone.
class TamvoRecommendTableViewDelegate_iPad
    : public kit::TableViewDataSource,
      public kit::TableViewDelegate,
      public std::enable_shared_from_this<TamvoRecommendTableViewDelegate_iPad> {
  public:
    static constexpr double kRowHeight = 150;
    static constexpr double kHeaderHeight = 10;
    static constexpr double kFooterHeight = 15;

    // Replaces the whole list, moving in the vector passed by value.
    void setRecommendArr(std::vector<HomeRecommendation> recommendations) {
        recommendArr_ = std::move(recommendations);
    }
    const std::vector<HomeRecommendation>& recommendArr() const { return recommendArr_; }
    void setRecommendDelegate(std::weak_ptr<TamvoRecommendTableViewTapped> delegate) {
        recommendDelegate_ = std::move(delegate);
    }

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    // Each section has exactly one row, and the sections carry the pairs.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override { return 1; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(kit::TableView&, int) override { return kHeaderHeight; }
    double heightForFooterInSection(kit::TableView&, int) override { return kFooterHeight; }
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int) override;

  private:
    void recommendItemTapped(const TamvoTilePath& path);

    std::vector<HomeRecommendation> recommendArr_;
    // Held weakly, so a listener that is gone simply misses taps.
    std::weak_ptr<TamvoRecommendTableViewTapped> recommendDelegate_;
};
