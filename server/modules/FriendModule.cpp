/*
 * Serves the forum's friend actions: sending, listing, accepting and refusing friend requests,
 * listing, removing and moving friends, and adding, renaming and deleting friend groups. Each
 * member has one default group, created lazily by `defaultGroup` wherever a group must exist, and
 * friendship is stored as one row per direction, each side filing the other in a group of its own.
 * Routes that check and then write do both inside one database transaction, and every rule broken
 * ends the call with an ApiError carrying the code and message the client shows.
 */
#include "server/modules/FriendModule.h"

#include <fmt/format.h>

#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/modules/ForumText.h"
#include "server/modules/MessageModule.h"

namespace server {

namespace {

constexpr int kSelfRequest = 1001;
constexpr int kAlreadyRequestedOrFriends = 1002;
constexpr std::size_t kMaxGroupNameLength = 20;

// The name is trimmed before checking, so an all-blank name counts as empty; the length limit is
// in code points, not bytes.
std::string groupNameOf(const Params& params, std::string_view key) {
    auto name = forum_text::trimmed(params.text(key));
    if (name.empty()) throw ApiError(kBadRequest, "请输入组名");
    if (forum_text::characterCount(name) > kMaxGroupNameLength) throw ApiError(kBadRequest, "组名过长");
    return name;
}

// `except` leaves the group being renamed out of the test; new groups pass 0, which no
// SQLite-assigned id takes.
void refuseDuplicateGroup(Database& db, std::int64_t memberId, const std::string& name, std::int64_t except) {
    if (db.queryOne("SELECT id FROM forum_friend_groups WHERE member_id = ? AND name = ? AND id <> ?",
                    {memberId, name, except})) {
        throw ApiError(kBadRequest, "分组已存在");
    }
}

// A group of the member; anything else is unknown to them.
DbRow ownGroup(Database& db, std::int64_t memberId, std::int64_t groupId) {
    // A group of another member gives the same not-found error as an unknown id, so a member
    // cannot learn of others' groups.
    auto group = db.queryOne("SELECT id, is_default FROM forum_friend_groups WHERE id = ? AND member_id = ?",
                             {groupId, memberId});
    if (!group) throw ApiError(kNotFound, "分组不存在");
    return *group;
}

// Checks only the member's own direction of the friendship.
bool areFriends(Database& db, std::int64_t memberId, std::int64_t friendId) {
    return db
        .queryOne("SELECT group_id FROM forum_friends WHERE member_id = ? AND friend_id = ?",
                  {memberId, friendId})
        .has_value();
}

bool isMember(Database& db, std::int64_t memberId) {
    return db.queryOne("SELECT id FROM members WHERE id = ?", {memberId}).has_value();
}

Json personOf(const DbRow& row) {
    return {{"frienduserid", row.integer("id")},
            {"nickName", row.text("nick")},
            {"headimg", row.text("image_path")}};
}

Json friendGroups(Database& db, std::int64_t memberId) {
    // Called first so even a member with no groups gets a default one, which the ordering then
    // lists before all others.
    FriendModule::defaultGroup(db, memberId);
    auto groups = Json::array();
    for (const auto& group :
         db.query("SELECT id, name FROM forum_friend_groups WHERE member_id = ? ORDER BY is_default DESC, id",
                  {memberId})) {
        auto friends = Json::array();
        for (const auto& row : db.query(R"(
SELECT m.id, COALESCE(NULLIF(m.name, ''), m.username) AS nick, m.image_path, m.sign
FROM forum_friends f JOIN members m ON m.id = f.friend_id
WHERE f.member_id = ? AND f.group_id = ? ORDER BY f.created_at, m.id)",
                                        {memberId, group.integer("id")})) {
            auto entry = personOf(row);
            entry["signed"] = row.text("sign");
            friends.push_back(std::move(entry));
        }
        groups.push_back({{"groupid", group.integer("id")},
                          {"groupname", group.text("name")},
                          {"friendList", std::move(friends)}});
    }
    return groups;
}

void registerRequestRoutes(Routes& forum) {
    forum.any("applyFrind.action", [](Call& call) {
        auto memberId = call.member();
        auto friendId = call.params().integer("userid");
        // Tested before opening the transaction, as it needs no read.
        if (friendId == memberId) throw ApiError(kSelfRequest, "自己不能添加自己为好友");
        auto& db = call.context().db;
        db.transaction([&] {
            if (!isMember(db, friendId)) throw ApiError(kNotFound, "用户不存在");
            // Only a request in the same direction counts as already made; a pending request from
            // the other member does not block this one.
            if (areFriends(db, memberId, friendId) ||
                db.queryOne("SELECT id FROM forum_friend_requests WHERE from_id = ? AND to_id = ?",
                            {memberId, friendId})) {
                throw ApiError(kAlreadyRequestedOrFriends, "已经申请或已是好友");
            }
            FriendModule::request(db, memberId, friendId, forum_text::nowText());
        });
        call.ok();
    });

    forum.any("listApplyFrind.action", [](Call& call) {
        auto memberId = call.member();
        auto list = Json::array();
        // Only requests sent to the caller are listed, newest first by request id.
        for (const auto& row : call.context().db.query(R"(
SELECT m.id, COALESCE(NULLIF(m.name, ''), m.username) AS nick, m.image_path
FROM forum_friend_requests r JOIN members m ON m.id = r.from_id
WHERE r.to_id = ? ORDER BY r.id DESC)",
                                                       {memberId})) {
            list.push_back(personOf(row));
        }
        call.ok({{"list", list}});
    });

    forum.any("acceptFrind.action", [](Call& call) {
        auto memberId = call.member();
        const auto& params = call.params();
        auto requesterId = params.integer("frindid");
        auto& db = call.context().db;
        db.transaction([&] {
            if (!db.queryOne("SELECT id FROM forum_friend_requests WHERE from_id = ? AND to_id = ?",
                             {requesterId, memberId})) {
                throw ApiError(kNotFound, "好友申请不存在");
            }
            // Without "groupid" the requester goes into the caller's default group; a given group
            // must be one of the caller's.
            auto group = params.has("groupid")
                             ? ownGroup(db, memberId, params.integer("groupid")).integer("id")
                             : FriendModule::defaultGroup(db, memberId);
            auto now = forum_text::nowText();
            // The requester's side always lands in the requester's default group, which is created
            // here if it is missing.
            FriendModule::befriend(db, memberId, group, requesterId,
                                   FriendModule::defaultGroup(db, requesterId), now);
            // The system message names the caller by display name, with an empty name if the
            // member row is not found.
            auto me = db.queryOne(
                "SELECT COALESCE(NULLIF(name, ''), username) AS nick FROM members WHERE id = ?", {memberId});
            MessageModule::sendSystemMessage(
                db, requesterId, fmt::format("{} 已同意你的好友申请", me ? me->text("nick") : ""), now);
        });
        call.ok();
    });

    forum.any("refuseFrind.action", [](Call& call) {
        auto memberId = call.member();
        auto requesterId = call.params().integer("frindid");
        // `run` returns the number of rows deleted, so zero means no such request from that member
        // to the caller.
        auto removed = call.context().db.run(
            "DELETE FROM forum_friend_requests WHERE from_id = ? AND to_id = ?", {requesterId, memberId});
        if (removed == 0) throw ApiError(kNotFound, "好友申请不存在");
        call.ok();
    });
}

void registerFriendRoutes(Routes& forum) {
    forum.any("listFrind.action", [](Call& call) {
        auto memberId = call.member();
        auto& db = call.context().db;
        call.ok({{"list", db.transaction([&] { return friendGroups(db, memberId); })}});
    });

    forum.any("delFrind.action", [](Call& call) {
        auto memberId = call.member();
        auto friendId = call.params().integer("frindid");
        auto& db = call.context().db;
        db.transaction([&] {
            if (!areFriends(db, memberId, friendId)) throw ApiError(kNotFound, "好友不存在");
            // Both directions are removed, so the other member loses the friend too.
            db.run(
                "DELETE FROM forum_friends WHERE (member_id = ? AND friend_id = ?) OR (member_id = ? AND "
                "friend_id = ?)",
                {memberId, friendId, friendId, memberId});
        });
        call.ok();
    });

    forum.any("moveFrind.action", [](Call& call) {
        auto memberId = call.member();
        auto friendId = call.params().integer("friendId");
        auto groupId = call.params().integer("groupId");
        auto& db = call.context().db;
        db.transaction([&] {
            if (!areFriends(db, memberId, friendId)) throw ApiError(kNotFound, "好友不存在");
            // Called only for its check: it throws when the target group is not the caller's.
            ownGroup(db, memberId, groupId);
            db.run("UPDATE forum_friends SET group_id = ? WHERE member_id = ? AND friend_id = ?",
                   {groupId, memberId, friendId});
        });
        call.ok();
    });
}

void registerGroupRoutes(Routes& forum) {
    forum.any("addFrindGroup.action", [](Call& call) {
        auto memberId = call.member();
        auto name = groupNameOf(call.params(), "groupName");
        auto& db = call.context().db;
        auto groupId = db.transaction([&] {
            // Makes sure the default group exists before the new one, so it keeps the lowest id
            // among the member's groups.
            FriendModule::defaultGroup(db, memberId);
            refuseDuplicateGroup(db, memberId, name, 0);
            return FriendModule::addGroup(db, memberId, name);
        });
        call.ok({{"groupid", groupId}, {"groupname", name}});
    });

    forum.any("modFrindGroup.action", [](Call& call) {
        auto memberId = call.member();
        auto groupId = call.params().integer("groupid");
        auto name = groupNameOf(call.params(), "groupname");
        auto& db = call.context().db;
        db.transaction([&] {
            ownGroup(db, memberId, groupId);
            refuseDuplicateGroup(db, memberId, name, groupId);
            // The update needs no member filter, as `ownGroup` has already proved the group is the
            // caller's.
            db.run("UPDATE forum_friend_groups SET name = ? WHERE id = ?", {name, groupId});
        });
        call.ok({{"groupid", groupId}, {"groupname", name}});
    });

    forum.any("delFrindGroup.action", [](Call& call) {
        auto memberId = call.member();
        auto groupId = call.params().integer("groupid");
        auto& db = call.context().db;
        db.transaction([&] {
            if (ownGroup(db, memberId, groupId).integer("is_default") != 0) {
                throw ApiError(kBadRequest, "默认分组不能删除");
            }
            // Friends of a deleted group stay friends, in the default group.
            db.run("UPDATE forum_friends SET group_id = ? WHERE member_id = ? AND group_id = ?",
                   {FriendModule::defaultGroup(db, memberId), memberId, groupId});
            // Runs after the move, so no friend row is left pointing at the deleted group.
            db.run("DELETE FROM forum_friend_groups WHERE id = ?", {groupId});
        });
        call.ok();
    });
}

}  // namespace

// Finds or creates the member's default group; callers run it inside their transaction so the
// check and the insert are not split.
std::int64_t FriendModule::defaultGroup(Database& db, std::int64_t memberId) {
    auto group =
        db.queryOne("SELECT id FROM forum_friend_groups WHERE member_id = ? AND is_default = 1", {memberId});
    if (group) return group->integer("id");
    return db.insert("INSERT INTO forum_friend_groups (member_id, name, is_default) VALUES (?, ?, 1)",
                     {memberId, kDefaultGroupName});
}

std::int64_t FriendModule::addGroup(Database& db, std::int64_t memberId, const std::string& name) {
    return db.insert("INSERT INTO forum_friend_groups (member_id, name, is_default) VALUES (?, ?, 0)",
                     {memberId, name});
}

void FriendModule::befriend(Database& db, std::int64_t memberId, std::int64_t memberGroup,
                            std::int64_t friendId, std::int64_t friendGroup, const std::string& createdAt) {
    // The member's side replaces any existing row, so accepting again moves the friend into the
    // chosen group; the friend's side keeps an existing row and its group untouched.
    db.run(
        "INSERT OR REPLACE INTO forum_friends (member_id, friend_id, group_id, created_at) VALUES (?, ?, ?, "
        "?)",
        {memberId, friendId, memberGroup, createdAt});
    db.run(
        "INSERT OR IGNORE INTO forum_friends (member_id, friend_id, group_id, created_at) VALUES (?, ?, ?, "
        "?)",
        {friendId, memberId, friendGroup, createdAt});
    // Requests in both directions are cleared, so a crossed pair of requests does not outlive the
    // friendship.
    db.run(
        "DELETE FROM forum_friend_requests WHERE (from_id = ? AND to_id = ?) OR (from_id = ? AND to_id = ?)",
        {memberId, friendId, friendId, memberId});
}

void FriendModule::request(Database& db, std::int64_t fromId, std::int64_t toId,
                           const std::string& createdAt) {
    // A repeat request from the same member to the same member breaks the UNIQUE pair and is
    // dropped silently.
    db.run("INSERT OR IGNORE INTO forum_friend_requests (from_id, to_id, created_at) VALUES (?, ?, ?)",
           {fromId, toId, createdAt});
}

void FriendModule::createTables(Database& db) {
    // `forum_friends` is keyed by the ordered pair, which is what the OR REPLACE and OR IGNORE
    // inserts in `befriend` rely on; the index on `to_id` serves the list of requests received.
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS forum_friend_groups (
  id INTEGER PRIMARY KEY,
  member_id INTEGER NOT NULL,
  name TEXT NOT NULL,
  is_default INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS forum_friend_groups_by_member ON forum_friend_groups (member_id);
CREATE TABLE IF NOT EXISTS forum_friends (
  member_id INTEGER NOT NULL,
  friend_id INTEGER NOT NULL,
  group_id INTEGER NOT NULL,
  created_at TEXT NOT NULL,
  PRIMARY KEY (member_id, friend_id)
);
CREATE TABLE IF NOT EXISTS forum_friend_requests (
  id INTEGER PRIMARY KEY,
  from_id INTEGER NOT NULL,
  to_id INTEGER NOT NULL,
  created_at TEXT NOT NULL,
  UNIQUE (from_id, to_id)
);
CREATE INDEX IF NOT EXISTS forum_friend_requests_by_recipient ON forum_friend_requests (to_id);
)");
}

void FriendModule::registerRoutes(httplib::Server& http, ServerContext& context) {
    // All three route sets register under the forum API prefix on the same server.
    Routes forum(http, context, kForumApi);
    registerRequestRoutes(forum);
    registerFriendRoutes(forum);
    registerGroupRoutes(forum);
}

}  // namespace server
