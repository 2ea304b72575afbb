/*
 * Turns each page reply into rows. ListPaging decides whether a reply is kept and whether it
 * starts the list afresh or extends it, and take copies rows only after paging has accepted the
 * page. The free functions read one row's thread fields or hand the row on as a key-to-value map.
 */
#include "forum/ForumMemberList.h"

#include "base/Json.h"

namespace js = base::json;

net::Params ForumMemberList::params(const Request& request) const {
    return {{"pageSize", std::to_string(paging_.pageSize())}, {"pageNo", std::to_string(request.page)}};
}

ForumMemberList::Result ForumMemberList::take(const Request& request, const nlohmann::json* reply) {
    if (!reply || !reply->is_object() || js::intValue(*reply, "ResultStatus") != 200)
        return paging_.fail(request) ? Result::refused : Result::stale;
    const auto& list = js::arrayValue(*reply, "list");
    const auto outcome = paging_.accept(request, list.size());
    if (outcome == ListPaging::Outcome::drop) return Result::stale;
    if (outcome == ListPaging::Outcome::replace) rows_.clear();
    // Non-object entries become empty objects, so every kept row is an object for the row readers
    // below.
    for (const auto& row : list) rows_.push_back(row.is_object() ? row : nlohmann::json::object());
    return outcome == ListPaging::Outcome::replace ? Result::replaced : Result::appended;
}

ForumThreadOfRow forumThreadOfRow(const nlohmann::json& row) {
    ForumThreadOfRow thread;
    thread.postId = js::int64Value(row, "sectionid");
    thread.title = js::stringValue(row, "title");
    thread.forumId = js::intValue(row, "forumid");
    thread.sectionName = js::stringValue(row, "sectionname");
    thread.isVote = thread.forumId == 6;
    return thread;
}

base::UserInfo forumRowUserInfo(const nlohmann::json& row) {
    base::UserInfo info;
    if (!row.is_object()) return info;
    // Each key is copied with its own JSON value unchanged; a non-object row gives an empty map.
    for (auto it = row.begin(); it != row.end(); ++it) info[it.key()] = nlohmann::json(it.value());
    return info;
}
