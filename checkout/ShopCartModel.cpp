/*
 * Implements the cart model. Lines are the shared items of the list answer, not copies, so
 * selection and quantity changes here write into those items. Lines are found by goods id, and the
 * first match wins. Edits under way are tracked by goods id in editing_. quantityAfterStep refuses
 * a step while an edit is open, and editConfirmed closes the edit and writes the new quantity.
 */
#include "checkout/ShopCartModel.h"

#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"

void ShopCartModel::load(const ShopCartList& list) {
    lines_.clear();
    editing_.clear();
    for (const auto& line : list.lines) {
        if (!line) continue;
        // Every loaded line starts selected, so each load overwrites any earlier choice.
        line->setIsSelect(true);
        lines_.push_back(line);
    }
}

std::shared_ptr<TamvoShopCartItem> ShopCartModel::line(const std::string& goodsId) const {
    for (const auto& line : lines_) {
        if (line->goodsId() == goodsId) return line;
    }
    return nullptr;
}

void ShopCartModel::setSelected(const std::string& goodsId, bool selected) {
    if (auto found = line(goodsId)) found->setIsSelect(selected);
}

void ShopCartModel::selectAll(bool selected) {
    for (const auto& line : lines_) line->setIsSelect(selected);
}

int ShopCartModel::selectedCount() const {
    int count = 0;
    for (const auto& line : lines_) count += line->isSelect() ? 1 : 0;
    return count;
}

int ShopCartModel::selectedPieces() const {
    int pieces = 0;
    for (const auto& line : lines_) pieces += line->isSelect() ? line->goodsNum() : 0;
    return pieces;
}

double ShopCartModel::selectedTotal() const {
    double sum = 0;
    for (const auto& line : lines_) {
        if (line->isSelect()) sum += line->totalPrice();
    }
    return sum;
}

ShopCartModel::Lines ShopCartModel::selectedLines() const {
    Lines chosen;
    for (const auto& line : lines_) {
        if (line->isSelect()) chosen.push_back(line);
    }
    return chosen;
}

int ShopCartModel::quantityAfterStep(const std::string& goodsId, int step) const {
    auto found = line(goodsId);
    if (!found || isEditing(goodsId)) return 0;
    const int quantity = found->goodsNum() + step;
    // For example, a quantity of 1 stepped by −1 gives 0, which means the press does nothing.
    return quantity < 1 ? 0 : quantity;
}

void ShopCartModel::editConfirmed(const std::string& goodsId, int quantity) {
    // The edit ends first, so it closes even when the line is gone.
    editing_.erase(goodsId);
    auto found = line(goodsId);
    if (!found) return;
    found->setGoodsNum(quantity);
    // The total is recomputed from the unit price, so 2 pieces at 49.5 give 99.
    found->setTotalPrice(found->goodsPrice() * quantity);
}
