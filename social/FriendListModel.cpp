/*
 * Keeps the friend-list screen's data as the server's JSON and answers the table's questions from
 * it. The two take calls store a reply's "list" array, one for groups and one for pending
 * requests, and reset the open flags when that list has entries. Sections are the groups in server
 * order, then one request section last: groupCount() both counts the groups and indexes that
 * section. The lookups never fail on a bad index; they hand back shared empty values instead.
 */
#include "social/FriendListModel.h"

#include <algorithm>
#include <charconv>

#include "base/Text.h"

namespace {

using base::json::Json;

// A function-local static, so groups() and requests() can return a reference that stays valid when
// no list was stored.
const Json& emptyFriendArray() {
    static const Json empty = Json::array();
    return empty;
}

// No "list" key yields nullopt, which hasFriendList() and hasRequestList() report as no list.
std::optional<Json> friendReplyList(const Json& reply) {
    if (!base::json::has(reply, "list")) return std::nullopt;
    return base::json::arrayValue(reply, "list");
}

}  // namespace

// For example, 7 and "7" give 7, and "-3" gives -3. "7a", " 7", "", 7.5 and text beyond int64
// range all give none, because from_chars must consume the whole text without error.
std::optional<std::int64_t> socialEntryId(const Json& entry, std::string_view key) {
    if (!entry.is_object() || !base::json::has(entry, key)) return std::nullopt;
    const auto& value = entry[std::string(key)];  // present: has() said so
    if (value.is_number_integer()) return base::json::toInt64(value);
    if (!value.is_string()) return std::nullopt;
    const std::string text = base::json::toString(value);
    std::int64_t number = 0;
    const auto* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return number;
}

bool isBlankGroupName(std::string_view name) {
    return base::text::trim(name).empty();
}

// allFriendInfo_ keeps the whole reply for search(). A reply without groups still replaces both
// fields, but it leaves the flags as they were.
bool FriendListModel::takeFriendReply(const Json* reply) {
    if (!reply) return false;
    friendList_ = friendReplyList(*reply);
    allFriendInfo_ = *reply;
    if (groupCount() == 0) return false;
    refreshFlag();
    return true;
}

// A null reply clears any earlier list. refreshFlag also closes the group sections, not only the
// request section.
bool FriendListModel::takeRequestReply(const Json* reply) {
    unVerifyList_ = reply ? friendReplyList(*reply) : std::nullopt;
    if (requests().empty()) return false;
    refreshFlag();
    return true;
}

const Json& FriendListModel::groups() const {
    return friendList_ ? *friendList_ : emptyFriendArray();
}

const Json& FriendListModel::requests() const {
    return unVerifyList_ ? *unVerifyList_ : emptyFriendArray();
}

int FriendListModel::groupCount() const {
    return int(groups().size());
}

// One flag per group plus one for the request section: with 3 groups, flags 0–2 are the groups and
// flag 3 is the requests.
void FriendListModel::refreshFlag() {
    flagArr_.assign(std::size_t(groupCount()) + 1, false);
}

int FriendListModel::numberOfSections() const {
    return groupCount() + 1;
}

// A closed section has no rows, so the table shows only its header.
int FriendListModel::numberOfRows(int section) const {
    if (!isOpen(section)) return 0;
    if (isRequestSection(section)) return int(requests().size());
    const auto* group = groupAt(section);
    return group ? int(base::json::arrayValue(*group, "friendList").size()) : 0;
}

std::string FriendListModel::sectionTitle(int section) const {
    if (isRequestSection(section)) return kRequestSectionTitle;
    const auto* group = groupAt(section);
    return group ? base::json::stringValue(*group, "groupname") : std::string();
}

bool FriendListModel::isOpen(int section) const {
    return section >= 0 && std::size_t(section) < flagArr_.size() && flagArr_[std::size_t(section)];
}

bool FriendListModel::showsNoRequests() const {
    return hasRequestList() && isOpen(groupCount()) && requests().empty();
}

// A negative section is ignored.
void FriendListModel::toggle(int section) {
    if (section < 0) return;
    // A section without a flag counts as closed: tapping it opens it.
    if (std::size_t(section) >= flagArr_.size()) flagArr_.resize(std::size_t(section) + 1, false);
    flagArr_[std::size_t(section)] = !flagArr_[std::size_t(section)];
}

// Index groupCount() is the request section, so it returns nullptr there, like any other
// out-of-range index.
const Json* FriendListModel::groupAt(int section) const {
    if (section < 0 || section >= groupCount()) return nullptr;
    return &groups()[std::size_t(section)];
}

// A missing group or row gives a shared empty object rather than failing.
const Json& FriendListModel::friendAt(int section, int row) const {
    static const Json none = Json::object();
    const auto* group = groupAt(section);
    if (!group) return none;
    const auto& friends = base::json::arrayValue(*group, "friendList");
    return row >= 0 && std::size_t(row) < friends.size() ? friends[std::size_t(row)] : none;
}

const Json& FriendListModel::requestAt(int row) const {
    static const Json none = Json::object();
    const auto& list = requests();
    return row >= 0 && std::size_t(row) < list.size() ? list[std::size_t(row)] : none;
}

// It reads the stored whole reply, not friendList_. Matches are copies of the entries.
std::vector<Json> FriendListModel::search(const std::string& text) const {
    std::vector<Json> found;
    if (text.empty()) return found;
    for (const auto& group : base::json::arrayValue(allFriendInfo_, "list")) {
        for (const auto& entry : base::json::arrayValue(group, "friendList")) {
            // The typed text is only compared, never read as a pattern.
            if (base::text::containsIgnoringCaseAndDiacritics(base::json::stringValue(entry, "nickName"),
                                                              text))
                found.push_back(entry);
        }
    }
    return found;
}

std::vector<FriendGroupChoice> FriendListModel::groupChoices() const {
    std::vector<FriendGroupChoice> choices;
    for (const auto& group : groups())
        choices.push_back({base::json::stringValue(group, "groupname"), socialEntryId(group, "groupid")});
    return choices;
}

// An entry without a readable "frienduserid" compares as none and never matches, so its group
// stays a choice.
std::vector<FriendGroupChoice> FriendListModel::moveChoices(std::int64_t friendUserId) const {
    std::vector<FriendGroupChoice> choices;
    for (const auto& group : groups()) {
        const auto& friends = base::json::arrayValue(group, "friendList");
        const bool holdsFriend = std::any_of(friends.begin(), friends.end(), [&](const Json& entry) {
            return socialEntryId(entry, "frienduserid") == friendUserId;
        });
        if (!holdsFriend)
            choices.push_back({base::json::stringValue(group, "groupname"), socialEntryId(group, "groupid")});
    }
    return choices;
}
