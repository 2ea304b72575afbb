/*
 * Serves the tablet home recommendations as sections of one row each, with two tiles a row. Row r
 * of section s shows the recommendations at HomeFeed::pairIndex(s, 0) and the one after it. In
 * each newly made cell, the tiles' taps are routed through a weak reference to this object and on
 * to the recommendDelegate with the tile's path. Headers and footers are blank views.
 */
#include "catalogue/TamvoRecommendTableViewDelegate_iPad.h"

#include "catalogue/TamvoRecommendCell_iPad.h"

int TamvoRecommendTableViewDelegate_iPad::numberOfSectionsInTableView(kit::TableView&) {
    const int count = int(recommendArr_.size());
    // This is the count halved and rounded up. Five recommendations give 2 + 1 = 3 sections, and
    // zero gives none.
    return count / 2 + count % 2;
}

std::shared_ptr<kit::TableViewCell> TamvoRecommendTableViewDelegate_iPad::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoRecommendCell_iPad>(
        tableView.dequeueReusableCellWithIdentifier(TamvoRecommendCell_iPad::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<TamvoRecommendCell_iPad>();
        // The closures hold this delegate only weakly, so a tap after it is gone does nothing.
        std::weak_ptr<TamvoRecommendTableViewDelegate_iPad> weak = weak_from_this();
        // Tap actions are set only on new cells. A reused cell keeps them, and its tiles report
        // the path that setIndexPath last gave.
        for (auto* tile : {&cell->leftView(), &cell->rightView()}) {
            tile->setTapAction([weak](const TamvoTilePath& path) {
                if (auto self = weak.lock()) self->recommendItemTapped(path);
            });
        }
    }
    cell->setIndexPath(indexPath.section, indexPath.row);
    const size_t left = size_t(HomeFeed::pairIndex(indexPath.section, 0));
    const size_t right = left + 1;
    const auto low = kit::ImageDownloader::Priority::Low;
    cell->leftView().productTypeImageView().setImageURL(
        left < recommendArr_.size() ? HomeFeed::imageURL(recommendArr_[left].imgPath) : std::string(), low);
    // With an odd count, the last section's right tile is hidden. For example, with five
    // recommendations, section 2 shows only index 4.
    cell->rightView().setHidden(right >= recommendArr_.size());
    cell->rightView().productTypeImageView().setImageURL(
        right < recommendArr_.size() ? HomeFeed::imageURL(recommendArr_[right].imgPath) : std::string(), low);
    return cell;
}

std::shared_ptr<kit::View> TamvoRecommendTableViewDelegate_iPad::viewForHeaderInSection(kit::TableView&,
                                                                                        int) {
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::View> TamvoRecommendTableViewDelegate_iPad::viewForFooterInSection(kit::TableView&,
                                                                                        int) {
    return std::make_shared<kit::View>();
}

void TamvoRecommendTableViewDelegate_iPad::recommendItemTapped(const TamvoTilePath& path) {
    if (auto delegate = recommendDelegate_.lock()) delegate->RecommendTableViewTappedAt(path);
}
