#include "services/TamvoPostItem.h"

#include "base/Json.h"
#include "services/TamvoCommon.h"

using namespace base::json;

std::shared_ptr<TamvoPostItem> TamvoPostItem::fromFloorEntry(const nlohmann::json& entry) {
    auto item = std::make_shared<TamvoPostItem>();
    const auto content = stringValue(entry, "content");
    item->setPostContent(TamvoCommon::flattenHTML(content));
    item->setContentTrue(TamvoCommon::deleteHtml(content));
    item->setIsFirst(boolValue(entry, "isFirst"));
    item->setUserId(int64Value(entry, "userid"));
    item->setUserName(stringValue(entry, "username"));
    item->setUserUrl(stringValue(entry, "headimg"));
    item->setContentUrl(stringValue(entry, "imgurl"));
    item->setPostTime(stringValue(entry, "createtime"));
    item->setForumId(intValue(entry, "postType"));
    return item;
}
