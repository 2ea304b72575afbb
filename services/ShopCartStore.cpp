/*
 * Maps cart lines to and from ShopCart_iPhone rows of the object store, one row per goods id, and
 * saves the store after each change. Every lookup goes through rowsOf, which filters by goods id
 * when one is given and sorts by it ascending, and each change acts on the first match only. With
 * no store, lines() is empty, add reports saveFailed and the other changes report noSuchRow, so
 * save() is reached only with a store.
 */
#include "services/ShopCartStore.h"

#include <optional>

#include "services/TamvoShopCartItem.h"
#include "store/ObjectStore.h"

const char* const ShopCartStore::kEntityName = "ShopCart_iPhone";

namespace {

// The same attribute names are used for writing and reading, so lines() reads back what add()
// wrote.
const std::string kGoodId = "goodId";
const std::string kGoodImage = "goodImage";
const std::string kGoodInfo = "goodInfo";
const std::string kGoodNum = "goodNum";
const std::string kGoodPrice = "goodPrice";
const std::string kGoodTotalPrice = "goodTotalPrice";

store::FetchRequest rowsOf(std::optional<std::string> goodsId) {
    store::FetchRequest request{ShopCartStore::kEntityName};
    // Without an id, every row of the entity matches.
    if (goodsId) request.where = store::Equality{kGoodId, *goodsId};
    request.sortBy = store::SortOrder{kGoodId, true};
    return request;
}

}  // namespace

ShopCartStore::ShopCartStore(std::shared_ptr<store::ObjectStore> store) : store_(std::move(store)) {}

std::vector<std::shared_ptr<TamvoShopCartItem>> ShopCartStore::lines() const {
    std::vector<std::shared_ptr<TamvoShopCartItem>> lines;
    if (!store_) return lines;
    for (const auto& row : store_->fetch(rowsOf(std::nullopt))) {
        auto line = std::make_shared<TamvoShopCartItem>();
        line->setGoodsId(row->text(kGoodId));
        // The stored 64-bit quantity is narrowed to int.
        line->setGoodsNum(static_cast<int>(row->integer(kGoodNum)));
        line->setGoodsImage(row->text(kGoodImage));
        line->setGoodsName(row->text(kGoodInfo));
        line->setGoodsPrice(row->real(kGoodPrice));
        line->setTotalPrice(row->real(kGoodTotalPrice));
        // Every line read from the device starts chosen.
        line->setIsSelect(true);
        lines.push_back(std::move(line));
    }
    return lines;
}

ShopCartStore::Result ShopCartStore::add(const TamvoShopCartItem& line) {
    if (!store_) return Result::saveFailed;
    auto rows = store_->fetch(rowsOf(line.goodsId()));
    if (!rows.empty()) {
        const auto& row = rows.front();
        // A row of 2 at 3.5 plus a line of 3 becomes 5, with total 17.5; the line's own total is
        // not used.
        const std::int64_t quantity = row->integer(kGoodNum) + line.goodsNum();
        row->setValue(kGoodNum, quantity);
        row->setValue(kGoodTotalPrice, row->real(kGoodPrice) * static_cast<double>(quantity));
    } else {
        auto row = store_->insert(kEntityName);
        // A failed insert returns without saving.
        if (!row) return Result::saveFailed;
        row->setValue(kGoodId, line.goodsId());
        row->setValue(kGoodNum, std::int64_t{line.goodsNum()});
        row->setValue(kGoodImage, line.goodsImage());
        row->setValue(kGoodInfo, line.goodsName());
        row->setValue(kGoodPrice, line.goodsPrice());
        // A new row keeps the line's total as given, not recomputed from price and quantity.
        row->setValue(kGoodTotalPrice, line.totalPrice());
    }
    return save();
}

ShopCartStore::Result ShopCartStore::remove(const std::string& goodsId) {
    return removeAll({goodsId});
}

ShopCartStore::Result ShopCartStore::removeAll(const std::vector<std::string>& goodsIds) {
    if (!store_) return Result::noSuchRow;
    bool matched = false;
    for (const auto& goodsId : goodsIds) {
        auto rows = store_->fetch(rowsOf(goodsId));
        // Ids with no row are skipped: with {"1","7"} and only "1" stored, "1" goes and the store
        // is saved.
        if (rows.empty()) continue;
        store_->remove(rows.front());
        matched = true;
    }
    // When no id matched, nothing changed and save is not called.
    if (!matched) return Result::noSuchRow;
    return save();
}

ShopCartStore::Result ShopCartStore::take(const std::map<std::string, int>& merged) {
    if (!store_) return Result::noSuchRow;
    for (const auto& [goodsId, quantity] : merged) {
        auto rows = store_->fetch(rowsOf(goodsId));
        // Goods removed since the merge began are skipped.
        if (rows.empty()) continue;
        const auto& row = rows.front();
        // A row of 5 less 3 merged leaves 2, with total price × 2; 5 or more merged removes the
        // row.
        const std::int64_t left = row->integer(kGoodNum) - quantity;
        if (left <= 0) {
            store_->remove(row);
            continue;
        }
        row->setValue(kGoodNum, left);
        row->setValue(kGoodTotalPrice, row->real(kGoodPrice) * static_cast<double>(left));
    }
    // Saves even when no goods matched, unlike removeAll.
    return save();
}

ShopCartStore::Result ShopCartStore::setQuantity(const std::string& goodsId, int quantity) {
    if (!store_) return Result::noSuchRow;
    auto rows = store_->fetch(rowsOf(goodsId));
    if (rows.empty()) return Result::noSuchRow;
    const auto& row = rows.front();
    row->setValue(kGoodNum, std::int64_t{quantity});
    // Quantity 4 at price 2.5 gives total 10.0.
    row->setValue(kGoodTotalPrice, row->real(kGoodPrice) * static_cast<double>(quantity));
    return save();
}

ShopCartStore::Result ShopCartStore::save() {
    // store_ is used without a check; each caller tests it first.
    return store_->save() ? Result::saved : Result::saveFailed;
}
