/*
 * Builds the filter rows from a parameter reply, keeps a chosen index per attribute row plus a
 * separate brand index, and turns those choices back into request parameters. setParameters puts a
 * brand row at index 0 ahead of the attribute objects. rowTitle, valuesOf and chosenText read the
 * rows back with bounds checks, and params maps the chosen indices to value texts. Every change of
 * a choice, clear included, calls the changed callback when one is set.
 */
#include "catalogue/FilterChoices.h"

#include <nlohmann/json.hpp>

namespace {

// Strings and numbers give their text; null, objects and arrays give an empty string, so a
// malformed value yields an empty text instead of failing.
std::string filterChoicesText(const base::json::Json& value) {
    return value.is_string() || value.is_number() ? base::json::toString(value) : std::string();
}

}  // namespace

void FilterChoices::setParameters(const base::json::Json& reply) {
    auto rows = base::json::Json::array();
    // Row 0 is added on every call, so after any setParameters rowCount is at least 1 and
    // attribute rows start at 1.
    rows.push_back(base::json::Json{{"brandlist", base::json::arrayValue(reply, "brandlist")}});
    for (const auto& attribute : base::json::arrayValue(reply, "attributeList"))
        if (attribute.is_object()) rows.push_back(attribute);
    // The comparison runs before the move, against the rows still held. The same rows arriving
    // again keep every choice, while any difference clears them, and clear also fires the
    // callback.
    if (rows != itemArray_) clear();
    itemArray_ = std::move(rows);
}

const base::json::Json* FilterChoices::brands() const {
    if (itemArray_.empty()) return nullptr;
    const auto& brandList = base::json::valueOf(itemArray_[0], "brandlist");
    return brandList.is_array() ? &brandList : nullptr;
}

std::string FilterChoices::rowTitle(int row) const {
    // Row 0 is answered before the range check, so it has its title even while rowCount is still
    // 0.
    if (row == 0) return kBrandTitle;
    if (row < 0 || row >= rowCount()) return {};
    return base::json::stringValue(itemArray_[size_t(row)], "name");
}

base::json::Json FilterChoices::valuesOf(int row) const {
    if (row == 0) {
        const auto* list = brands();
        return list ? *list : base::json::Json::array();
    }
    if (row < 0 || row >= rowCount()) return base::json::Json::array();
    const auto& attribute = itemArray_[size_t(row)];
    return base::json::arrayValue(attribute, "list");
}

std::optional<int> FilterChoices::chosenValue(int row) const {
    auto found = selectedIndexDict_.find(row);
    if (found == selectedIndexDict_.end()) return std::nullopt;
    return found->second;
}

std::string FilterChoices::chosenText(int row) const {
    const auto values = valuesOf(row);
    // Row 0 reads brandIdxNum_, never selectedIndexDict_, so a toggleValue(0, …) entry is not
    // shown here.
    const auto index = row == 0 ? brandIdxNum_ : chosenValue(row);
    if (!index || *index < 0 || size_t(*index) >= values.size()) return {};
    const auto& value = values[size_t(*index)];
    return row == 0 ? base::json::stringValue(value, "brand_name") : filterChoicesText(value);
}

void FilterChoices::toggleValue(int row, int index) {
    auto found = selectedIndexDict_.find(row);
    // With row 2 at index 3, toggleValue(2, 3) removes the choice and toggleValue(2, 1) replaces
    // it with 1.
    if (found != selectedIndexDict_.end() && found->second == index)
        selectedIndexDict_.erase(found);
    else
        selectedIndexDict_[row] = index;
    if (changed_) changed_();
}

void FilterChoices::setBrandIdxNum(int index) {
    brandIdxNum_ = index;
    if (changed_) changed_();
}

void FilterChoices::clear() {
    selectedIndexDict_.clear();
    brandIdxNum_.reset();
    if (changed_) changed_();
}

base::json::Json FilterChoices::params(const std::string& categoryId) const {
    auto params = base::json::Json::object();
    if (!categoryId.empty()) params["goodsCategory.id"] = categoryId;
    for (const auto& [row, index] : selectedIndexDict_) {
        // Row 0 is skipped here, so the brand reaches the parameters only through brandIdxNum_.
        // Indices outside the value list are skipped the same way.
        if (row <= 0 || row >= rowCount()) continue;
        const auto values = valuesOf(row);
        if (index < 0 || size_t(index) >= values.size()) continue;
        const auto& attribute = itemArray_[size_t(row)];
        // The key's suffix is the attribute's propertyIndex text: propertyIndex 4 with the value
        // "red" gives goods.goodsAttributeValue4 = "red".
        const std::string property = filterChoicesText(base::json::valueOf(attribute, "propertyIndex"));
        params["goods.goodsAttributeValue" + property] = filterChoicesText(values[size_t(index)]);
    }
    const auto brandList = valuesOf(0);
    if (brandIdxNum_ && *brandIdxNum_ >= 0 && size_t(*brandIdxNum_) < brandList.size()) {
        const auto& brand = brandList[size_t(*brandIdxNum_)];
        // A brand whose brand_id is neither text nor number adds no goods.brand.id.
        if (base::json::valueOf(brand, "brand_id").is_string() ||
            base::json::valueOf(brand, "brand_id").is_number())
            params["goods.brand.id"] = filterChoicesText(base::json::valueOf(brand, "brand_id"));
    }
    return params;
}
