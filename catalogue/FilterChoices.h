#pragma once
// The attribute and brand filter of one category: its rows (row 0 the
// brands, then the attributes as the server lists them) and the value a
// person chose in each, turned into the goods request's parameters.
//
// A choice is an index into the value list it was made in; when another
// category's rows arrive the choices are dropped, so an index never points
// into a list it was not made for.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/Json.h"

class FilterChoices {
  public:
    static constexpr const char* kBrandTitle = "品牌";

    // The filter-parameter reply (null or partial replies give fewer rows).
    void setParameters(const base::json::Json& reply);
    const base::json::Json& itemArray() const { return itemArray_; }
    int rowCount() const { return int(itemArray_.size()); }
    std::string rowTitle(int row) const;
    // The chosen value's text for the row, empty without a choice.
    std::string chosenText(int row) const;
    // The row's choices: brand dictionaries (row 0) or value texts.
    base::json::Json valuesOf(int row) const;

    const std::map<int, int>& selectedIndexDict() const { return selectedIndexDict_; }
    std::optional<int> chosenValue(int row) const;
    // A second tap on the chosen value undoes it.
    void toggleValue(int row, int index);
    std::optional<int> brandIdxNum() const { return brandIdxNum_; }
    void setBrandIdxNum(int index);
    void clear();
    // Called after every change of a choice (the value lists change them
    // while the panel is covered, and the panel's rows must show them).
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    // "goodsCategory.id", each chosen attribute as goods.goodsAttributeValue<n>, the brand's id.
    base::json::Json params(const std::string& categoryId) const;

  private:
    const base::json::Json* brands() const;

    base::json::Json itemArray_ = base::json::Json::array();
    std::map<int, int> selectedIndexDict_;
    std::optional<int> brandIdxNum_;
    std::function<void()> changed_;
};
