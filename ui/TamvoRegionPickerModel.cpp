#include "ui/TamvoRegionPickerModel.h"

#include "base/Json.h"

namespace {

nlohmann::json regionChildren(const nlohmann::json& list, int row) {
    if (row < 0 || row >= int(list.size()) || !list[row].is_object()) return nlohmann::json::array();
    const auto found = list[row].find("children");
    return found != list[row].end() && found->is_array() ? *found : nlohmann::json::array();
}

std::string regionText(const nlohmann::json& item, const char* key) {
    const auto& value = base::json::valueOf(item, key);
    return value.is_string() || value.is_number_integer() ? base::json::toString(value) : std::string();
}

}  // namespace

void TamvoRegionPickerModel::attach(kit::PickerView& picker, kit::View& parent) {
    picker.setDataSource(shared_from_this());
    picker.setDelegate(shared_from_this());
    picker.setShowsSelectionIndicator(true);
    picker.setBackgroundColor(gfx::Color::white());
    picker.setHidden(true);
    parent.addSubview(picker.shared_from_this());
}

void TamvoRegionPickerModel::setProvinces(const nlohmann::json& provinces, kit::PickerView& picker) {
    provinces_ = provinces.is_array() ? provinces : nlohmann::json::array();
    cities_ = nlohmann::json::array();
    districts_ = nlohmann::json::array();
    picker.reloadAllComponents();
    // A tree that comes while the picker shows: its rows are chosen as they appear.
    if (!picker.isHidden()) chooseShown(picker);
}

const nlohmann::json& TamvoRegionPickerModel::level(int component) const {
    return component == 0 ? provinces_ : component == 1 ? cities_ : districts_;
}

int TamvoRegionPickerModel::numberOfRowsInComponent(kit::PickerView&, int component) {
    const auto count = int(level(component).size());
    return count == 0 ? 1 : count;
}

std::optional<std::string> TamvoRegionPickerModel::titleForRow(kit::PickerView&, int row, int component) {
    const auto& list = level(component);
    if (row < 0 || row >= int(list.size()) || !list[row].is_object()) return std::string();
    return regionText(list[row], "name");
}

void TamvoRegionPickerModel::didSelectRow(kit::PickerView& picker, int row, int component) {
    fillBelow(picker, row, component);
    updateAreaTextField(picker);
}

void TamvoRegionPickerModel::fillBelow(kit::PickerView& picker, int row, int component) {
    if (component == 0) {
        cities_ = regionChildren(provinces_, row);
        districts_ = regionChildren(cities_, 0);
        picker.reloadAllComponents();
        if (!cities_.empty()) picker.selectRow(0, 1, true);
        if (!districts_.empty()) picker.selectRow(0, 2, true);
    } else if (component == 1) {
        districts_ = regionChildren(cities_, row);
        picker.reloadAllComponents();
        if (!districts_.empty()) picker.selectRow(0, 2, true);
    } else {
        picker.reloadAllComponents();
    }
}

void TamvoRegionPickerModel::updateAreaTextField(kit::PickerView& picker) {
    std::string names;
    bool chose = false;
    for (int component = 0; component < 3; ++component) {
        const auto& list = level(component);
        const int row = picker.selectedRowInComponent(component);
        if (row < 0 || row >= int(list.size()) || !list[row].is_object()) continue;
        areaId_ = regionText(list[row], "id");
        names += regionText(list[row], "name");
        chose = true;
    }
    if (chose && chosen_) chosen_(names, areaId_);
}

void TamvoRegionPickerModel::show(kit::PickerView& picker, const std::string& currentAreaId) {
    picker.setHidden(false);
    if (picker.superview()) picker.superview()->bringSubviewToFront(&picker);
    ownersAreaId_ = currentAreaId;
    chooseShown(picker);
}

void TamvoRegionPickerModel::chooseShown(kit::PickerView& picker) {
    if (!areaId_.empty() || provinces_.empty()) return;
    auto rows = pathTo(ownersAreaId_);
    if (rows.empty()) rows = {picker.selectedRowInComponent(0)};
    // Down the levels as a member would move them: each choice fills the next column.
    for (std::size_t component = 0; component < rows.size(); ++component) {
        picker.selectRow(rows[component], int(component), false);
        fillBelow(picker, rows[component], int(component));
    }
    updateAreaTextField(picker);
}

std::vector<int> TamvoRegionPickerModel::pathTo(const std::string& id) const {
    if (id.empty()) return {};
    nlohmann::json cities, districts;
    for (int p = 0; p < int(provinces_.size()); ++p) {
        if (!provinces_[p].is_object()) continue;
        if (regionText(provinces_[p], "id") == id) return {p};
        cities = regionChildren(provinces_, p);
        for (int c = 0; c < int(cities.size()); ++c) {
            if (!cities[c].is_object()) continue;
            if (regionText(cities[c], "id") == id) return {p, c};
            districts = regionChildren(cities, c);
            for (int d = 0; d < int(districts.size()); ++d)
                if (districts[d].is_object() && regionText(districts[d], "id") == id) return {p, c, d};
        }
    }
    return {};
}
