/*
 * Serves the tablet cart table. Each row is one pair from TamvoShopCartItem_iPad::rowsOf, filled
 * into a two-card cell that calls back into this controller. After every layout pass a header
 * spacer is sized so the cards stay clear of the root's strip. lineChanged redraws one card in
 * place, and settlementLines hands over unmarked copies.
 */
#include "checkout/TamvoShopCartViewController_iPad.h"

#include <algorithm>
#include <cmath>

#include "checkout/TamvoShotCartiPadCell.h"
#include "services/TamvoShopCartItem.h"
#include "ui/TamvoRootStrip.h"

std::shared_ptr<kit::TableView> TamvoShopCartViewController_iPad::makeTable(const gfx::Rect& frame) {
    auto table = std::make_shared<kit::TableView>(frame, kit::TableViewStyle::Plain);
    auto self = std::static_pointer_cast<TamvoShopCartViewController_iPad>(shared_from_this());
    table->setDataSource(std::weak_ptr<kit::TableViewDataSource>(self));
    table->setDelegate(std::weak_ptr<kit::TableViewDelegate>(self));
    table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table->setAllowsSelection(false);
    table->registerCellFactory(TamvoShotCartiPadCell::kReuseIdentifier,
                               [] { return std::make_shared<TamvoShotCartiPadCell>(); });
    return table;
}

int TamvoShopCartViewController_iPad::numberOfRowsInSection(kit::TableView&, int) {
    // Five lines need (5 + 1) / 2 = 3 rows.
    return int((model_.lines().size() + 1) / 2);
}

std::shared_ptr<kit::TableViewCell> TamvoShopCartViewController_iPad::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoShotCartiPadCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoShotCartiPadCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<TamvoShotCartiPadCell>();
    // The pairs are rebuilt from the model on every cell request.
    const auto rows = TamvoShopCartItem_iPad::rowsOf(model_.lines());
    // An out-of-range row gets an unfilled cell.
    if (indexPath.row < 0 || indexPath.row >= int(rows.size())) return cell;
    cell->fill(rows[std::size_t(indexPath.row)], model_);
    auto self = std::static_pointer_cast<TamvoShopCartViewController_iPad>(shared_from_this());
    cell->setShopDelegate(std::weak_ptr<ShopCartLineDelegate>(self));
    return cell;
}

double TamvoShopCartViewController_iPad::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoShotCartiPadCell::kRowHeight;
}

void TamvoShopCartViewController_iPad::viewDidLayoutSubviews() {
    TamvoShopCartViewController::viewDidLayoutSubviews();
    keepCardsClearOfStrip();
}

void TamvoShopCartViewController_iPad::keepCardsClearOfStrip() {
    if (!shopTableView_) return;
    auto& table = *shopTableView_;
    const auto edge = TamvoRootStrip::clearEdgeIn(*view());
    const auto top = TamvoRootStrip::clearTopIn(*view());
    // The second card reaches into the root's columns: the first row starts below the bar.
    double room = 0;
    // This applies only when both strip values are known and the second card's right edge passes
    // the strip. For example, a top of 120 with the table at y 40 gives room = 80 − kCardTop,
    // clamped at 0.
    if (edge && top && table.frame().minX() + TamvoShotCartiPadCell::kCardsRight > *edge)
        room = std::max(0.0, *top - table.frame().minY() - TamvoShotCartiPadCell::kCardTop);
    const auto& header = table.tableHeaderView();
    // Within half a point of the current header height nothing is replaced, so repeated layout
    // passes leave the header alone.
    if (std::abs(room - (header ? header->frame().size.height : 0.0)) < 0.5) return;
    table.setTableHeaderView(
        room > 0 ? std::make_shared<kit::View>(gfx::Rect{0, 0, table.bounds().size.width, room}) : nullptr);
}

void TamvoShopCartViewController_iPad::lineChanged(const std::string& goodsId) {
    auto line = model_.line(goodsId);
    if (!line) return;
    for (const auto& cell : shopTableView_->visibleCells()) {
        auto row = std::dynamic_pointer_cast<TamvoShotCartiPadCell>(cell);
        // The first visible card showing goodsId is redrawn. If no visible card shows it, nothing
        // is redrawn.
        if (row && row->refill(*line, model_.isEditing(goodsId))) return;
    }
}

std::vector<std::shared_ptr<TamvoShopCartItem>> TamvoShopCartViewController_iPad::settlementLines() const {
    std::vector<std::shared_ptr<TamvoShopCartItem>> copies;
    for (const auto& line : model_.selectedLines()) {
        // The copies are unmarked, so the model's own lines and their marks stay untouched.
        auto copy = std::make_shared<TamvoShopCartItem>(*line);
        copy->setIsSelect(false);
        copies.push_back(copy);
    }
    return copies;
}
