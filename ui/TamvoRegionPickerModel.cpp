/*
 * Drives the province, city and district picker from a JSON region tree; level() maps each column
 * to its list. A member's choice runs fillBelow, which refills the lower columns at their first
 * rows, and then updateAreaTextField, which tells the owner the names and the id. Both show and a
 * late setProvinces go through standOnHeld. That function either moves the wheel silently onto the
 * held region, found by pathTo and findPath, or, with nothing held and no id chosen, picks the
 * first rows as a member would.
 */
#include "ui/TamvoRegionPickerModel.h"

#include "base/Json.h"

namespace {

// Returns the row's children. It returns an empty array for a row out of range, a row that is not
// an object, or missing or non-array children, so callers never index past the tree.
nlohmann::json regionChildren(const nlohmann::json& list, int row) {
    if (row < 0 || row >= int(list.size()) || !list[row].is_object()) return nlohmann::json::array();
    const auto found = list[row].find("children");
    return found != list[row].end() && found->is_array() ? *found : nlohmann::json::array();
}

std::string regionText(const nlohmann::json& item, const char* key) {
    const auto& value = base::json::valueOf(item, key);
    // Integers are accepted as well as strings and are turned into text by base::json::toString;
    // any other type reads as an empty string.
    return value.is_string() || value.is_number_integer() ? base::json::toString(value) : std::string();
}

}  // namespace

void TamvoRegionPickerModel::attach(kit::PickerView& picker, kit::View& parent) {
    // shared_from_this requires the model to be owned by a shared_ptr before attach runs.
    picker.setDataSource(shared_from_this());
    picker.setDelegate(shared_from_this());
    picker.setShowsSelectionIndicator(true);
    picker.setBackgroundColor(gfx::Color::white());
    picker.setHidden(true);
    parent.addSubview(picker.shared_from_this());
}

void TamvoRegionPickerModel::setProvinces(const nlohmann::json& provinces, kit::PickerView& picker) {
    // Anything that is not an array becomes an empty tree. The lower columns are emptied so they
    // cannot show children from a previous tree.
    provinces_ = provinces.is_array() ? provinces : nlohmann::json::array();
    cities_ = nlohmann::json::array();
    districts_ = nlohmann::json::array();
    picker.reloadAllComponents();
    // A tree that comes while the picker shows: its rows are chosen as they appear.
    if (!picker.isHidden()) standOnHeld(picker);
}

const nlohmann::json& TamvoRegionPickerModel::level(int component) const {
    return component == 0 ? provinces_ : component == 1 ? cities_ : districts_;
}

int TamvoRegionPickerModel::numberOfRowsInComponent(kit::PickerView&, int component) {
    const auto count = int(level(component).size());
    // An empty level still reports one row, the blank one, which is why every lookup here checks
    // the row against the list's size.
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
        // Districts follow the city at row 0, since the city column is reset to its first row. For
        // example, choosing province 2 loads its cities and the districts of its first city.
        districts_ = regionChildren(cities_, 0);
        picker.reloadAllComponents();
        // Rows are selected after the reload so the columns already have their new row counts; an
        // empty level stays on its single blank row.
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
    // Each valid column overwrites areaId_, so it ends with the deepest chosen id. The names are
    // joined with no separator, so "A", "B" and "C" give "ABC".
    for (int component = 0; component < 3; ++component) {
        const auto& list = level(component);
        const int row = picker.selectedRowInComponent(component);
        // A blank or out-of-range row is skipped. With no tree loaded, nothing is reported and
        // areaId_ keeps its value.
        if (row < 0 || row >= int(list.size()) || !list[row].is_object()) continue;
        areaId_ = regionText(list[row], "id");
        names += regionText(list[row], "name");
        chose = true;
    }
    if (chose && chosen_) chosen_(names, areaId_);
}

void TamvoRegionPickerModel::show(kit::PickerView& picker, Held held) {
    picker.setHidden(false);
    // The picker is raised so it draws above sibling views added after it.
    if (picker.superview()) picker.superview()->bringSubviewToFront(&picker);
    // held is kept so that a tree arriving later through setProvinces can still move onto it.
    held_ = std::move(held);
    standOnHeld(picker);
}

void TamvoRegionPickerModel::standOnHeld(kit::PickerView& picker) {
    if (provinces_.empty()) return;
    if (!held_.empty()) {
        // Her region is shown, not chosen again: the columns move as she
        // would move them, and nothing reaches the owner. A region the tree
        // lacks leaves the wheel where it stands.
        const auto rows = pathTo(held_);
        for (std::size_t component = 0; component < rows.size(); ++component) {
            // The rows are selected unanimated and refilled through fillBelow rather than
            // didSelectRow, so the columns move without reporting to the owner. A two-step path
            // stops at the city and leaves the districts on their first row.
            picker.selectRow(rows[component], int(component), false);
            fillBelow(picker, rows[component], int(component));
        }
        return;
    }
    // An id that was already chosen is kept; the first rows are not chosen over it.
    if (!areaId_.empty()) return;
    // Down the levels as a member would move them: each choice fills the next column.
    const int first = picker.selectedRowInComponent(0);
    picker.selectRow(first, 0, false);
    fillBelow(picker, first, 0);
    updateAreaTextField(picker);
}

namespace {

// The names down a path joined, and the same with a level that repeats the
// one above left out (a city named as its province reads "上海市浦东新区").
bool namesMatch(const std::vector<std::string>& names, const std::string& held) {
    std::string joined, shortened;
    for (std::size_t i = 0; i < names.size(); ++i) {
        joined += names[i];
        // Only a name equal to the one directly above is dropped, so names {X, X, Y} give joined
        // "XXY" and shortened "XY".
        if (i == 0 || names[i] != names[i - 1]) shortened += names[i];
    }
    return held == joined || held == shortened;
}

}  // namespace

std::vector<int> TamvoRegionPickerModel::pathTo(const Held& held) const {
    // By the id where the form keeps one, else (or where the tree lacks it) by the names.
    auto byId = [&](const nlohmann::json& item, const std::vector<std::string>&) {
        return regionText(item, "id") == held.areaId;
    };
    auto byNames = [&](const nlohmann::json&, const std::vector<std::string>& names) {
        return namesMatch(names, held.names);
    };
    // An id the tree lacks falls through to matching by names.
    if (!held.areaId.empty())
        if (auto rows = findPath(byId); !rows.empty()) return rows;
    return held.names.empty() ? std::vector<int>{} : findPath(byNames);
}

std::vector<int> TamvoRegionPickerModel::findPath(
    const std::function<bool(const nlohmann::json&, const std::vector<std::string>&)>& matches) const {
    // The search is depth-first in tree order, testing each province before its cities and each
    // city before its districts, and the first match wins. A path of length 1, 2 or 3 tells how
    // deep the match lies.
    for (int p = 0; p < int(provinces_.size()); ++p) {
        if (!provinces_[p].is_object()) continue;
        const std::string province = regionText(provinces_[p], "name");
        if (matches(provinces_[p], {province})) return {p};
        const auto cities = regionChildren(provinces_, p);
        for (int c = 0; c < int(cities.size()); ++c) {
            if (!cities[c].is_object()) continue;
            const std::string city = regionText(cities[c], "name");
            if (matches(cities[c], {province, city})) return {p, c};
            const auto districts = regionChildren(cities, c);
            for (int d = 0; d < int(districts.size()); ++d)
                if (districts[d].is_object() &&
                    matches(districts[d], {province, city, regionText(districts[d], "name")}))
                    return {p, c, d};
        }
    }
    return {};
}
