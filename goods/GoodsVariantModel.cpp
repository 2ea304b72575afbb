/*
 * Turns the goods-detail reply into parameters, variant entries and, for each entry, a map from
 * parameter index to value position, then tracks the customer's choice against them. setReply
 * rebuilds all of it and ends with updateCompatible. toggle and chooseProduct change choice_ and
 * recompute compatible_, and every query (isEnabled, decided, title, choiceSummary, handOffEntry)
 * reads compatible_. It is therefore current only after one of those three calls.
 */
#include "goods/GoodsVariantModel.h"

#include <algorithm>

namespace {

using base::json::Json;

// Booleans become "true" or "false", strings and numbers their text; null, arrays and objects give
// an empty string.
std::string variantText(const Json& value) {
    if (value.is_boolean()) return base::json::toBool(value) ? "true" : "false";
    return value.is_string() || value.is_number() ? base::json::toString(value) : std::string();
}

}  // namespace

std::string goodsJsonText(const Json& object, const char* key) {
    if (!object.is_object()) return {};
    auto found = object.find(key);
    return found == object.end() ? std::string() : variantText(*found);
}

void GoodsVariantModel::setReply(const Json& reply) {
    reply_ = reply.is_object() ? reply : Json::object();
    parameters_.clear();
    entries_.clear();
    variantMap_.clear();
    choice_.clear();

    if (auto params = reply_.find("allParams"); params != reply_.end() && params->is_array()) {
        for (const auto& item : *params) {
            // A parameter whose item is not an object, or has no value array, is still added with
            // no values, so parameter indexes stay equal to positions in allParams.
            Parameter parameter{goodsJsonText(item, "specid"), goodsJsonText(item, "name"), {}};
            if (auto store = item.find("specificationValueStore");
                item.is_object() && store != item.end() && store->is_array()) {
                for (const auto& value : *store)
                    parameter.values.push_back({goodsJsonText(value, "id"), goodsJsonText(value, "name")});
            }
            parameters_.push_back(std::move(parameter));
        }
    }
    if (auto list = reply_.find("prodlist"); list != reply_.end() && list->is_array()) {
        for (const auto& entry : *list) {
            if (!entry.is_object()) continue;
            std::map<int, int> indexes;
            if (auto packs = entry.find("packs"); packs != entry.end() && packs->is_object()) {
                // Each packs pair names a specid and a value id. A pair matching no parameter or
                // no value is dropped, leaving that parameter unset for the variant; two
                // parameters with the same specid both take an index.
                for (const auto& [specid, valueId] : packs->items()) {
                    for (std::size_t p = 0; p < parameters_.size(); ++p) {
                        if (parameters_[p].specid != specid) continue;
                        const auto& values = parameters_[p].values;
                        auto value = std::find_if(values.begin(), values.end(), [&](const Value& v) {
                            // Ids are compared as text, so a numeric 5 in packs matches a value id
                            // "5".
                            return v.id == variantText(valueId);
                        });
                        if (value != values.end()) indexes[int(p)] = int(value - values.begin());
                    }
                }
            }
            // entries_ and variantMap_ grow together and skip the same non-object entries, so one
            // row position indexes both; compatible_ holds such positions.
            entries_.push_back(entry);
            variantMap_.push_back(std::move(indexes));
        }
    }
    updateCompatible();
}

std::string GoodsVariantModel::saleType() const {
    return goodsJsonText(reply_, "saleType");
}

std::optional<std::string> GoodsVariantModel::poolId() const {
    // An absent poolId gives nullopt; a present one that is not a scalar gives an empty string.
    if (!base::json::has(reply_, "poolId")) return std::nullopt;
    return goodsJsonText(reply_, "poolId");
}

int GoodsVariantModel::favouriteCount() const {
    const auto text = goodsJsonText(reply_, "favouriteCount");
    try {
        // stoi reads a leading number ("12.5" gives 12); empty, non-numeric or overflowing text
        // lands in the catch as 0, and negatives are clamped to 0.
        return std::max(0, std::stoi(text));
    } catch (...) {
        return 0;
    }
}

void GoodsVariantModel::toggle(int parameter, int value) {
    // Un-choosing always works. Choosing is judged against the current choice, so tapping a second
    // value of a parameter that already has one is refused: every compatible variant has the first
    // value, and the customer must un-choose it first.
    if (isChosen(parameter, value)) {
        choice_.erase(parameter);
    } else {
        if (!isEnabled(parameter, value)) return;
        choice_[parameter] = value;
    }
    updateCompatible();
}

bool GoodsVariantModel::chooseProduct(const std::string& productId) {
    if (productId.empty()) return false;
    for (std::size_t row = 0; row < entries_.size(); ++row) {
        if (goodsJsonText(entries_[row], "productId") != productId) continue;
        // The whole choice is replaced by the first matching variant's map, so parameters that
        // variant lacks become unchosen.
        choice_ = variantMap_[row];
        updateCompatible();
        return true;
    }
    return false;
}

bool GoodsVariantModel::isChosen(int parameter, int value) const {
    auto found = choice_.find(parameter);
    return found != choice_.end() && found->second == value;
}

const std::map<int, int>& GoodsVariantModel::decided() const {
    // With one compatible row, its full map stands in for the choice, supplying values the
    // customer never tapped.
    return compatible_.size() == 1 ? variantMap_[compatible_.front()] : choice_;
}

bool GoodsVariantModel::isDecided(int parameter, int value) const {
    auto found = decided().find(parameter);
    return found != decided().end() && found->second == value;
}

bool GoodsVariantModel::isEnabled(int parameter, int value) const {
    // With an empty choice every row is compatible, so any value some variant has is enabled; a
    // value no variant names stays disabled.
    return std::any_of(compatible_.begin(), compatible_.end(), [&](std::size_t row) {
        auto found = variantMap_[row].find(parameter);
        return found != variantMap_[row].end() && found->second == value;
    });
}

void GoodsVariantModel::updateCompatible() {
    compatible_.clear();
    for (std::size_t row = 0; row < variantMap_.size(); ++row) {
        const auto& variant = variantMap_[row];
        // An empty choice agrees with every row; a chosen parameter a variant lacks excludes that
        // variant.
        const bool agrees = std::all_of(choice_.begin(), choice_.end(), [&](const auto& chosen) {
            auto found = variant.find(chosen.first);
            return found != variant.end() && found->second == chosen.second;
        });
        if (agrees) compatible_.push_back(row);
    }
}

const Json* GoodsVariantModel::currentEntry() const {
    if (entries_.empty()) return nullptr;
    // With variants but no compatible row, row 0 is shown.
    return &entries_[compatible_.empty() ? 0 : compatible_.front()];
}

std::string GoodsVariantModel::title(const std::string& goodsName) const {
    if (entries_.empty()) return {};
    // The variant's productName wins only when exactly one row is left and that name is not empty.
    if (compatible_.size() == 1) {
        auto name = goodsJsonText(entries_[compatible_.front()], "productName");
        if (!name.empty()) return name;
    }
    auto title = goodsJsonText(reply_, "name");
    if (title.empty()) title = goodsName;
    // Chosen values are appended in parameter-index order, space-separated: goods "Phone" with
    // colour "Black" chosen gives "Phone Black"; a bad value position or an empty name adds
    // nothing.
    for (const auto& [parameter, value] : choice_) {
        const auto& values = parameters_[std::size_t(parameter)].values;
        if (std::size_t(value) < values.size() && !values[std::size_t(value)].name.empty())
            title += (title.empty() ? "" : " ") + values[std::size_t(value)].name;
    }
    return title;
}

std::string GoodsVariantModel::choiceSummary() const {
    // reply_ is the empty object before any reply, or after one with no keys, and then the summary
    // is empty.
    if (parameters_.empty()) return reply_.empty() ? std::string() : kNoParameters;
    // One variant left decides every value it has, chosen by hand or not.
    const bool oneLeft = compatible_.size() == 1;
    const auto& chosen = decided();
    std::string values, open;
    auto append = [](std::string& list, const std::string& name) {
        if (!name.empty()) list += (list.empty() ? "" : "、") + name;
    };
    for (std::size_t p = 0; p < parameters_.size(); ++p) {
        const auto& parameter = parameters_[p];
        auto found = chosen.find(int(p));
        // A value position outside the parameter's values counts as not chosen.
        if (found != chosen.end() && std::size_t(found->second) < parameter.values.size())
            append(values, parameter.values[std::size_t(found->second)].name);
        else if (!oneLeft)
            append(open, parameter.name);
    }
    // With colour and capacity, black chosen and two variants left, the result is "已选择-黑色，请选择-容量";
    // with nothing chosen it lists every parameter name after "请选择-".
    if (values.empty()) {
        // Nothing chosen to name: every parameter is still to choose.
        open.clear();
        for (const auto& parameter : parameters_) append(open, parameter.name);
        return open.empty() ? std::string() : "请选择-" + open;
    }
    return "已选择-" + values + (open.empty() ? "" : "，请选择-" + open);
}

bool GoodsVariantModel::isOutOfStock(const Json& entry) {
    return base::json::has(entry, "stock") && base::json::intValue(entry, "stock") <= 0;
}

const Json* GoodsVariantModel::handOffEntry() const {
    // None or several compatible rows hand off nothing, so the button waits until the choice
    // narrows to one.
    if (compatible_.size() != 1) return nullptr;
    const auto& entry = entries_[compatible_.front()];
    if (goodsJsonText(entry, "productId").empty()) return nullptr;
    // A pre-order needs a first payment, any other sale type a price; an empty amount blocks the
    // hand-off.
    const char* priceKey = saleType() == "preOrder" ? "firstPayment" : "price";
    if (goodsJsonText(entry, priceKey).empty()) return nullptr;
    return &entry;
}
