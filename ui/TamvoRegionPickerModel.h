#pragma once
// The three columns of the region picker (province, city, district) over the
// region tree: each column lists the names of its level, or one empty row
// while its list is empty. A choice fills the levels below it with their
// first entries; the chosen names, joined, and the deepest chosen id are
// handed to the owner after every choice. A row outside its list (the empty
// row of a tree that never came) chooses nothing.
//
// What the picker shows chosen is chosen: shown for the first time, it
// stands on the owner's region (or the first rows), fills every column
// below and hands that choice to the owner at once.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/PickerView.h"

class TamvoRegionPickerModel : public kit::PickerViewDataSource,
                               public kit::PickerViewDelegate,
                               public std::enable_shared_from_this<TamvoRegionPickerModel> {
  public:
    static constexpr double kColumnWidth = 100;
    static constexpr double kRowHeight = 44;

    // Hears the names of the chosen regions joined without a separator and
    // the id of the deepest one.
    using Chosen = std::function<void(const std::string& names, const std::string& areaId)>;

    explicit TamvoRegionPickerModel(Chosen chosen) : chosen_(std::move(chosen)) {}

    // Makes this the picker's source and delegate; the picker, hidden at
    // first, is added to `parent`.
    void attach(kit::PickerView& picker, kit::View& parent);
    // The provinces, each {"id", "name", "children"}; the lower levels start empty.
    void setProvinces(const nlohmann::json& provinces, kit::PickerView& picker);
    const nlohmann::json& provinces() const { return provinces_; }
    const nlohmann::json& cities() const { return cities_; }
    const nlohmann::json& districts() const { return districts_; }
    const std::string& areaId() const { return areaId_; }

    // Shows the picker. Before any choice it chooses what it shows: the
    // region `currentAreaId` names when the tree holds it, else the first
    // row of each column; a tree still on its way is chosen from when it comes.
    void show(kit::PickerView& picker, const std::string& currentAreaId = {});

    int numberOfComponentsInPickerView(kit::PickerView& pickerView) override { return 3; }
    int numberOfRowsInComponent(kit::PickerView& pickerView, int component) override;
    double widthForComponent(kit::PickerView& pickerView, int component) override { return kColumnWidth; }
    double rowHeightForComponent(kit::PickerView& pickerView, int component) override { return kRowHeight; }
    std::optional<std::string> titleForRow(kit::PickerView& pickerView, int row, int component) override;
    void didSelectRow(kit::PickerView& pickerView, int row, int component) override;

  private:
    const nlohmann::json& level(int component) const;
    // The columns below `component` follow its row `row`, at their first rows.
    void fillBelow(kit::PickerView& picker, int row, int component);
    void updateAreaTextField(kit::PickerView& picker);
    // Before any choice, chooses the rows the shown picker stands on.
    void chooseShown(kit::PickerView& picker);
    // The rows leading down to the region of `id`, empty when the tree lacks it.
    std::vector<int> pathTo(const std::string& id) const;

    Chosen chosen_;
    nlohmann::json provinces_ = nlohmann::json::array();
    nlohmann::json cities_ = nlohmann::json::array();
    nlohmann::json districts_ = nlohmann::json::array();
    std::string areaId_;
    std::string ownersAreaId_;  // the region the owner had when it showed the picker
};
