/*
 * Builds a TamvoMapItem from one JSON entry of a reply, passing each value to the item's setter
 * under its own key.
 */
#include "services/TamvoMapItem.h"

#include "base/Json.h"

using namespace base::json;

std::shared_ptr<TamvoMapItem> TamvoMapItem::fromReply(const nlohmann::json& entry) {
    auto item = std::make_shared<TamvoMapItem>();
    item->setMapAddress(stringValue(entry, "address"));
    item->setDescription(stringValue(entry, "description"));
    item->setMapName(stringValue(entry, "name"));
    item->setPhoneNum(stringValue(entry, "phone"));
    // x_position and y_position become pointx and pointy.
    item->setPointx(doubleValue(entry, "x_position"));
    item->setPointy(doubleValue(entry, "y_position"));
    return item;
}
