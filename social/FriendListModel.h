#pragma once
// The friend list without views: the friend groups and the pending friend
// requests as the server sent them, each section's open flag, the search by
// nick name, and the group choices a sheet offers. Entries stay the server's
// objects: a friend entry is handed on whole (composer, "addSubMessage").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"

// An id of an entry ("groupid", "frienduserid") from a number or numeric
// text; none when it is missing or not a whole number.
std::optional<std::int64_t> socialEntryId(const base::json::Json& entry, std::string_view key);

// A group name a person reads as empty: nothing but white space of any kind
// (the ideographic space a Chinese keyboard types, a no-break space, tabs,
// line breaks). The server refuses or keeps such a name blank, so it is never sent.
bool isBlankGroupName(std::string_view name);

// One button of a group sheet, taken when the sheet shows: a reload while it
// is open changes neither the names nor the group a button stands for.
struct FriendGroupChoice {
    std::string name;
    std::optional<std::int64_t> groupId;
};

class FriendListModel {
  public:
    using Json = base::json::Json;
    static constexpr const char* kRequestSectionTitle = "待验证好友";

    // A friend list reply; nullptr (a body that is not JSON) keeps the groups.
    // True when it brought at least one group: every section closes.
    bool takeFriendReply(const Json* reply);
    // A pending-request reply; nullptr leaves no list. True as above.
    bool takeRequestReply(const Json* reply);

    bool hasFriendList() const { return friendList_.has_value(); }
    bool hasRequestList() const { return unVerifyList_.has_value(); }

    // One section per group, then the request section.
    int numberOfSections() const;
    int numberOfRows(int section) const;
    bool isRequestSection(int section) const { return section == groupCount(); }
    std::string sectionTitle(int section) const;
    bool isOpen(int section) const;
    // The request section is open and the server answered it has no request:
    // it shows one row saying so rather than nothing under its header.
    bool showsNoRequests() const;
    void toggle(int section);

    // The group entry of a group section; nullptr for the request section.
    const Json* groupAt(int section) const;
    const Json& friendAt(int section, int row) const;
    const Json& requestAt(int row) const;
    int groupCount() const;
    // The member's default group, which cannot be deleted: the server lists
    // it first, whatever it was renamed to.
    bool isDefaultGroup(int section) const { return section == 0 && groupCount() > 0; }

    // Friends whose nick name holds `text` (case and diacritics aside), group
    // by group in list order; a friend in two groups is found twice.
    std::vector<Json> search(const std::string& text) const;
    std::vector<FriendGroupChoice> groupChoices() const;
    // The groups a friend can be moved to: every group but those already
    // holding the friend of `friendUserId`.
    std::vector<FriendGroupChoice> moveChoices(std::int64_t friendUserId) const;

  private:
    void refreshFlag();
    const Json& groups() const;
    const Json& requests() const;

    std::optional<Json> friendList_;
    std::optional<Json> unVerifyList_;
    Json allFriendInfo_ = Json::object();
    std::vector<bool> flagArr_;
};
