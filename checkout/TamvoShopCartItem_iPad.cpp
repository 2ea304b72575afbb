/*
 * Pairs lines in order: five lines give three rows, the last with a null second.
 */
#include "checkout/TamvoShopCartItem_iPad.h"

std::vector<TamvoShopCartItem_iPad> TamvoShopCartItem_iPad::rowsOf(const std::vector<Line>& lines) {
    std::vector<TamvoShopCartItem_iPad> rows;
    for (std::size_t i = 0; i < lines.size(); i += 2)
        rows.emplace_back(lines[i], i + 1 < lines.size() ? lines[i + 1] : nullptr);
    return rows;
}
