/*
 * Serves the phone cart table, with one section per model line and one row per section. Each
 * ShoppingCell is filled with its line and whether that line is being edited, and reports back to
 * this controller. lineChanged finds the line's section and reloads only that row.
 */
#include "checkout/TamvoShopCartViewController_iPhone.h"

#include "checkout/ShoppingCell.h"
#include "services/TamvoShopCartItem.h"

std::shared_ptr<kit::TableView> TamvoShopCartViewController_iPhone::makeTable(const gfx::Rect& frame) {
    // Inset on the page so the line cards keep a margin.
    auto table = std::make_shared<TamvoTouchTableView>(
        gfx::Rect{5, 20, frame.size.width - 10, frame.size.height - 20}, kit::TableViewStyle::Grouped);
    auto self = std::static_pointer_cast<TamvoShopCartViewController_iPhone>(shared_from_this());
    table->setTouchDelegate(std::weak_ptr<UITableviewTouchDelegate>(self));
    table->setDataSource(std::weak_ptr<kit::TableViewDataSource>(self));
    table->setDelegate(std::weak_ptr<kit::TableViewDelegate>(self));
    table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    return table;
}

int TamvoShopCartViewController_iPhone::numberOfSectionsInTableView(kit::TableView&) {
    return int(model_.lines().size());
}

std::shared_ptr<kit::TableViewCell> TamvoShopCartViewController_iPhone::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ShoppingCell>(
        tableView.dequeueReusableCellWithIdentifier(ShoppingCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<ShoppingCell>();
    const auto& lines = model_.lines();
    // An out-of-range section gets an unfilled cell.
    if (indexPath.section < 0 || indexPath.section >= int(lines.size())) return cell;
    const auto& line = *lines[std::size_t(indexPath.section)];
    cell->fill(line, model_.isEditing(line.goodsId()));
    auto self = std::static_pointer_cast<TamvoShopCartViewController_iPhone>(shared_from_this());
    cell->setCellTextFieldDelegate(std::weak_ptr<ShopCartLineDelegate>(self));
    return cell;
}

double TamvoShopCartViewController_iPhone::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return ShoppingCell::kRowHeight;
}

void TamvoShopCartViewController_iPhone::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                                 const kit::IndexPath& indexPath) {
    // The row is deselected at once, so no row stays highlighted.
    tableView.deselectRowAtIndexPath(indexPath, false);
}

void TamvoShopCartViewController_iPhone::touchesBegan(kit::TableView& table, const kit::TouchSet&,
                                                      const kit::Event&) {
    // Any touch on the table ends editing in its subviews, closing an open keyboard.
    table.endEditing(true);
}

void TamvoShopCartViewController_iPhone::lineChanged(const std::string& goodsId) {
    const auto& lines = model_.lines();
    for (std::size_t section = 0; section < lines.size(); ++section) {
        if (lines[section]->goodsId() != goodsId) continue;
        // The line sits in row 0 of its section.
        const auto path = kit::IndexPath::forRow(0, int(section));
        shopTableView_->reloadRowsAtIndexPaths({path}, kit::TableViewRowAnimation::None);
        // The reload closes the panel the customer is working in.
        if (auto cell = std::dynamic_pointer_cast<ShoppingCell>(shopTableView_->cellForRowAtIndexPath(path)))
            cell->resetCommitStatue(true);
        // Only the first section with that goodsId is reloaded.
        return;
    }
}
