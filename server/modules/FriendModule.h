#pragma once
// Friends of the forum: each member's friend groups (one default group that
// cannot be deleted), friendships (kept on both sides), and friend requests
// with accepting into a group and refusing.
//
// Tables: forum_friend_groups(id, member_id, name, is_default),
//         forum_friends(member_id, friend_id, group_id),
//         forum_friend_requests(id, from_id, to_id, created_at).

#include <cstdint>
#include <string>

#include "server/core/ServerContext.h"

namespace server {

class FriendModule : public Module {
  public:
    static constexpr const char* kDefaultGroupName = "我的好友";

    void createTables(Database& db) override;
    void registerRoutes(httplib::Server& http, ServerContext& context) override;

    // The member's default group, made on first need.
    static std::int64_t defaultGroup(Database& db, std::int64_t memberId);
    static std::int64_t addGroup(Database& db, std::int64_t memberId, const std::string& name);
    // Makes two members friends, each in the given group of their own.
    static void befriend(Database& db, std::int64_t memberId, std::int64_t memberGroup, std::int64_t friendId,
                         std::int64_t friendGroup, const std::string& createdAt);
    static void request(Database& db, std::int64_t fromId, std::int64_t toId, const std::string& createdAt);
};

}  // namespace server
