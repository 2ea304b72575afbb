#pragma once
// Forum messages: private messages between members, system notices of the
// forum (a reply to one's thread, an accepted friend request), read marks and
// the unread counts of the forum user centre.
//
// Table: forum_messages(id, sender_id (0 for the system), recipient_id,
//        content, is_system, is_read, created_at).

#include <cstdint>
#include <string>

#include "server/core/ServerContext.h"

namespace server {

class MessageModule : public Module {
  public:
    void createTables(Database& db) override;
    void registerRoutes(httplib::Server& http, ServerContext& context) override;

    static std::int64_t sendSystemMessage(Database& db, std::int64_t recipientId, const std::string& text,
                                          const std::string& createdAt);
    static std::int64_t sendPrivateMessage(Database& db, std::int64_t senderId, std::int64_t recipientId,
                                           const std::string& text, const std::string& createdAt);
};

}  // namespace server
