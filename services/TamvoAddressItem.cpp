/*
 * Turns one JSON address entry into a TamvoAddressItem, copying each field through the base::json
 * readers.
 */
#include "services/TamvoAddressItem.h"

#include "base/Json.h"

using namespace base::json;

std::shared_ptr<TamvoAddressItem> TamvoAddressItem::fromReply(const nlohmann::json& entry) {
    auto item = std::make_shared<TamvoAddressItem>();
    // Keys are read as the server names them ("id", "isdefual", "deliveryfee"), so changing one
    // here loses that field.
    item->setOpertionId(stringValue(entry, "id"));
    item->setAreaid(stringValue(entry, "areaid"));
    item->setName(stringValue(entry, "name"));
    item->setZipcode(stringValue(entry, "zipcode"));
    item->setPhone(stringValue(entry, "phone"));
    item->setIsdefual(boolValue(entry, "isdefual"));
    item->setAddressDetail(stringValue(entry, "address"));
    item->setAddressInfo(stringValue(entry, "addressinfo"));
    item->setPostPrice(doubleValue(entry, "deliveryfee"));
    return item;
}
