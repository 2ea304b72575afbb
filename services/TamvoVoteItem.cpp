/*
 * Builds one vote option from a voteItemList.action entry, reading its count, name and id through
 * the base::json helpers.
 */
#include "services/TamvoVoteItem.h"

#include "base/Json.h"

using namespace base::json;

std::shared_ptr<TamvoVoteItem> TamvoVoteItem::fromOptionEntry(const nlohmann::json& entry) {
    auto item = std::make_shared<TamvoVoteItem>();
    item->setCount(intValue(entry, "count"));
    item->setVoteItemName(stringValue(entry, "item"));
    item->setVoteId(int64Value(entry, "itemid"));
    return item;
}
