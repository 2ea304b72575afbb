#pragma once
// The three columns of the region picker (province, city, district) over the
// region tree: each column lists the names of its level, or one empty row
// while its list is empty. A choice fills the levels below it with their
// first entries; the chosen names, joined, and the deepest chosen id are
// handed to the owner after every choice. A row outside its list (the empty
// row of a tree that never came) chooses nothing.
//
// The picker opens on the region its owner's form holds and chooses nothing
// until the member moves it: a value she has is never replaced unasked.
// Where the form holds no region yet, what the picker shows chosen is
// chosen: its first rows are handed to the owner as it shows.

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

    // The region a form holds: its id, or only its names joined (the
    // profile keeps no id); both empty when it holds none.
    struct Held {
        std::string areaId;
        std::string names;
        bool empty() const { return areaId.empty() && names.empty(); }
    };

    // Shows the picker standing on `held` when the tree holds it (found by
    // id, else by names), choosing nothing; with nothing held it chooses
    // the first row of each column. A tree still on its way does so when it comes.
    void show(kit::PickerView& picker, Held held = {});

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
    // Moves the shown picker onto the held region, or chooses its first rows when none is held.
    void standOnHeld(kit::PickerView& picker);
    // The rows leading down to the held region, empty when the tree lacks it.
    std::vector<int> pathTo(const Held& held) const;
    // The rows down to the first region `matches` (given the item and the names down to it).
    std::vector<int> findPath(
        const std::function<bool(const nlohmann::json&, const std::vector<std::string>&)>& matches) const;

    Chosen chosen_;
    nlohmann::json provinces_ = nlohmann::json::array();
    nlohmann::json cities_ = nlohmann::json::array();
    nlohmann::json districts_ = nlohmann::json::array();
    std::string areaId_;
    Held held_;  // what the owner's form held when it showed the picker
};
