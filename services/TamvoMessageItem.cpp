/*
 * Builds message items from the JSON entries of the two message sources, each factory reading only
 * its own source's keys. Fields a factory does not set keep the class's defaults.
 */
#include "services/TamvoMessageItem.h"

#include "base/Json.h"

using namespace base::json;

std::shared_ptr<TamvoMessageItem> TamvoMessageItem::fromShopMessage(const nlohmann::json& entry) {
    auto item = std::make_shared<TamvoMessageItem>();
    item->setMegContent(stringValue(entry, "content"));
    item->setMegTime(stringValue(entry, "time"));
    item->setMessageType(stringValue(entry, "messageType"));
    return item;
}

// Forum entries supply an id, a sender and a read flag; shop entries supply a messageType instead.
std::shared_ptr<TamvoMessageItem> TamvoMessageItem::fromForumMessage(const nlohmann::json& entry) {
    auto item = std::make_shared<TamvoMessageItem>();
    item->setMegContent(stringValue(entry, "content"));
    item->setMegId(int64Value(entry, "messid"));
    item->setMegTime(stringValue(entry, "senddate"));
    item->setSender(stringValue(entry, "sendusername"));
    item->setMegStatue(boolValue(entry, "status"));
    return item;
}
