/*
 * Gives the discount list its phone and tablet layouts. The phone puts one goods in each section.
 * Its button tag is 20 plus the section, and a tap turns the tag back into the entry index. The
 * tablet puts two goods in each section. Each half-cell records its side as row 0 or 1, and a tap
 * finds that half-cell by climbing up from the button. Only the tablet passes the home-page flag
 * to the detail screen and posts a home-back notice when leaving.
 */
#include "goods/TamvoDiscountPack_Twins.h"

#include "gfx/Image.h"
#include "goods/GoodsNavigation.h"
#include "goods/TamvoDiscountGoodsCell.h"
#include "goods/TamvoGoodsVC.h"

std::shared_ptr<kit::View> TamvoDiscountPack_iPhone::makeTopBar() {
    return makeGoodsPhoneBar(*this, kTitle);
}

gfx::Color TamvoDiscountPack_iPhone::backgroundColor() const {
    return gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png"));
}

// One section per goods, each with the base's single row; the header and footer gaps space them.
int TamvoDiscountPack_iPhone::numberOfSectionsInTableView(kit::TableView&) {
    return int(productArray().size());
}

std::shared_ptr<kit::TableViewCell> TamvoDiscountPack_iPhone::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // Targets are added only to newly made cells, so a reused cell's button never gets a second
    // target.
    auto cell = std::dynamic_pointer_cast<TamvoDiscountGoodsCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoDiscountGoodsCell::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<TamvoDiscountGoodsCell>();
        cell->buyPackBtn->addTarget(std::static_pointer_cast<TamvoDiscountPack_iPhone>(shared_from_this()),
                                    &TamvoDiscountPack_iPhone::viewDisPackBtnTapped,
                                    kit::ControlEventTouchUpInside);
    }
    // The section is the entry index; `at` throws if the table asks past the list.
    cell->showGoods(productArray().at(std::size_t(indexPath.section)));
    cell->indexPath = indexPath;
    // Section 3 gets tag 23, and a tap opens entry 23 − 20 = 3.
    cell->buyPackBtn->setTag(kFirstButtonTag + indexPath.section);
    return cell;
}

void TamvoDiscountPack_iPhone::viewDisPackBtnTapped(kit::Control& sender) {
    openGoods(std::size_t(sender.tag() - kFirstButtonTag));
}

std::shared_ptr<kit::View> TamvoDiscountPack_iPad::makeTopBar() {
    return makeGoodsTabletBar(*this, kTitle);
}

gfx::Color TamvoDiscountPack_iPad::backgroundColor() const {
    return gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png"));
}

int TamvoDiscountPack_iPad::numberOfSectionsInTableView(kit::TableView&) {
    // Rounds up: 5 goods make 3 sections, and the last one has only a left tile.
    return int((productArray().size() + 1) / 2);
}

std::shared_ptr<kit::TableViewCell> TamvoDiscountPack_iPad::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoDiscountPackCell_iPad>(
        tableView.dequeueReusableCellWithIdentifier(TamvoDiscountGoodsCell::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<TamvoDiscountPackCell_iPad>();
        auto self = std::static_pointer_cast<TamvoDiscountPack_iPad>(shared_from_this());
        // Both halves share one handler, which works out the side from the half-cell's indexPath.
        for (auto* side : {cell->leftView.get(), cell->rightView.get()})
            side->buyPackBtn->addTarget(self, &TamvoDiscountPack_iPad::buyPackBtnTapped,
                                        kit::ControlEventTouchUpInside);
    }
    // Section 2 shows entries 4 and 5.
    const auto left = std::size_t(indexPath.section) * 2;
    cell->leftView->showGoods(productArray().at(left));
    // Row 0 marks the left tile and the section marks the pair.
    cell->leftView->indexPath = kit::IndexPath::forRow(0, indexPath.section);
    const bool hasRight = left + 1 < productArray().size();
    // The right tile hides on an odd last section and shows again when a reused cell gets a full
    // pair.
    cell->rightView->setHidden(!hasRight);
    if (hasRight) {
        cell->rightView->showGoods(productArray()[left + 1]);
        cell->rightView->indexPath = kit::IndexPath::forRow(1, indexPath.section);
    }
    return cell;
}

void TamvoDiscountPack_iPad::buyPackBtnTapped(kit::Control& sender) {
    // The goods view holding the button knows its place: row 0 left, row 1 right.
    for (auto* view = sender.superview(); view; view = view->superview()) {
        if (auto* goods = dynamic_cast<TamvoDiscountGoodsCell*>(view)) {
            openGoods(std::size_t(2 * goods->indexPath.section + goods->indexPath.row));
            return;
        }
    }
}

void TamvoDiscountPack_iPad::willOpenGoods(kit::ViewController& detail) {
    // Only a TamvoHomePagePane detail gets this list's home-page flag.
    if (auto* pane = dynamic_cast<TamvoHomePagePane*>(&detail)) pane->setIsHomePage(isHomePage_);
}

void TamvoDiscountPack_iPad::willGoBack() {
    // Leaving the tablet list posts a home-back notice through postHomeBackIfPane.
    postHomeBackIfPane(*this);
}
