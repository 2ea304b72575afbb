/*
 * Builds a forum thread record from one JSON list entry, copying each field as read by its server
 * key; only the content is changed on the way in.
 */
#include "services/TamvoForumItem.h"

#include "base/Json.h"
#include "services/TamvoCommon.h"

using namespace base::json;

std::shared_ptr<TamvoForumItem> TamvoForumItem::fromTopicEntry(const nlohmann::json& entry) {
    auto item = std::make_shared<TamvoForumItem>();
    item->setPostId(int64Value(entry, "sectionid"));
    item->setPostTitle(stringValue(entry, "title"));
    // Flattened from HTML here, while the picture path is stored as read, so screens still add the
    // host root themselves.
    item->setPostContent(TamvoCommon::flattenHTML(stringValue(entry, "content")));
    item->setPostTime(stringValue(entry, "createtime"));
    item->setUseName(stringValue(entry, "username"));
    item->setJoinCount(intValue(entry, "joinCount"));
    item->setReplyCount(intValue(entry, "replyCount"));
    item->setPostUrl(stringValue(entry, "imgurl"));
    item->setVoteStatus(boolValue(entry, "isHaveVote"));
    item->setForumId(intValue(entry, "forumid"));
    item->setVoteCount(int64Value(entry, "votecount"));
    return item;
}
