/*
 * Serves the forum message centre: a member lists private or system messages a page at a time,
 * marks one as read, sends a private message to another member and reads unread counts. All of it
 * reads and writes the forum_messages table created here. Rows also come from the two static
 * senders, which other code calls to drop a notice or a private message in a member's box. Each
 * route resolves the calling member first and checks its parameters before it writes anything.
 */
#include "server/modules/MessageModule.h"

#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/modules/ForumText.h"

namespace server {

namespace {

// Compared against forum_text::characterCount of the text, not against its byte size.
constexpr std::size_t kMaxMessageLength = 500;

// The message centre sends its flag as a boolean number.
bool flagOf(const Params& params, std::string_view key) {
    // A missing or empty flag counts as false, so a request without issys lists private messages.
    // Any spelling other than the four accepted ones is refused with kBadRequest rather than
    // guessed.
    auto text = params.text(key);
    if (text.empty() || text == "0" || text == "false") return false;
    if (text == "1" || text == "true") return true;
    throw ApiError(kBadRequest, "参数格式错误: issys");
}

// Returns one page of the member's messages, newest first. The id tiebreak keeps the order stable
// when two messages share a created_at, so paging never repeats or skips a row. The LEFT JOIN
// keeps system messages, whose sender_id 0 matches no member; their sender then falls through
// COALESCE to the fixed label. A member with an empty name shows their username instead.
Json messagePage(Database& db, std::int64_t memberId, bool system, const Paging& paging) {
    auto rows = db.query(R"(
SELECT g.id, g.sender_id, g.content, g.is_read, g.created_at,
  COALESCE(NULLIF(m.name, ''), m.username, '系统消息') AS sender
FROM forum_messages g LEFT JOIN members m ON m.id = g.sender_id
WHERE g.recipient_id = ? AND g.is_system = ?
ORDER BY g.created_at DESC, g.id DESC LIMIT ? OFFSET ?)",
                         {memberId, system ? 1 : 0, paging.pageSize, paging.offset()});
    auto list = Json::array();
    for (const auto& row : rows) {
        // status is true once the message has been read; sendusername is the COALESCE result
        // above.
        list.push_back({{"messid", row.integer("id")},
                        {"content", row.text("content")},
                        {"senddate", row.text("created_at")},
                        {"status", row.integer("is_read") != 0},
                        {"sendusername", row.text("sender")},
                        {"senduserid", row.integer("sender_id")}});
    }
    return list;
}

// Runs a COUNT query that takes the member id as its only parameter and reads the column aliased
// n. A COUNT without GROUP BY always yields one row, so the dereference has a row to read.
std::int64_t countOf(Database& db, std::string_view sql, std::int64_t memberId) {
    return db.queryOne(sql, {memberId})->integer("n");
}

}  // namespace

// Stores a notice with sender_id 0 and is_system 1, which is what message.action lists for issys=1
// and what count_system counts; returns the new row id. Pages sort on created_at as text, so
// callers pass it in the same format as forum_text::nowText.
std::int64_t MessageModule::sendSystemMessage(Database& db, std::int64_t recipientId, const std::string& text,
                                              const std::string& createdAt) {
    return db.insert(
        "INSERT INTO forum_messages (sender_id, recipient_id, content, is_system, created_at) VALUES (0, ?, "
        "?, 1, ?)",
        {recipientId, text, createdAt});
}

// The same insert with the sender's id and is_system 0. It checks nothing itself; the sendSms
// route validates before calling it.
std::int64_t MessageModule::sendPrivateMessage(Database& db, std::int64_t senderId, std::int64_t recipientId,
                                               const std::string& text, const std::string& createdAt) {
    return db.insert(
        "INSERT INTO forum_messages (sender_id, recipient_id, content, is_system, created_at) VALUES (?, ?, "
        "?, 0, ?)",
        {senderId, recipientId, text, createdAt});
}

// The index on (recipient_id, is_system, created_at) matches both the filter and sort of
// messagePage and the filters of the unread counts.
void MessageModule::createTables(Database& db) {
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS forum_messages (
  id INTEGER PRIMARY KEY,
  sender_id INTEGER NOT NULL DEFAULT 0,
  recipient_id INTEGER NOT NULL,
  content TEXT NOT NULL,
  is_system INTEGER NOT NULL DEFAULT 0,
  is_read INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS forum_messages_by_recipient ON forum_messages (recipient_id, is_system, created_at);
)");
}

void MessageModule::registerRoutes(httplib::Server& http, ServerContext& context) {
    Routes forum(http, context, kForumApi);

    // Lists 10 messages per page by default: private ones unless issys is true.
    forum.any("message.action", [](Call& call) {
        auto memberId = call.member();
        bool system = flagOf(call.params(), "issys");
        auto paging = pagingOf(call.params(), "pageSize", "pageNo", 10);
        call.ok({{"list", messagePage(call.context().db, memberId, system, paging)}});
    });

    forum.any("read.action", [](Call& call) {
        auto memberId = call.member();
        auto messageId = call.params().integer("messageId");
        auto& db = call.context().db;
        // The lookup is scoped to the recipient, so a member cannot mark another member's message.
        // A missing id and a foreign id give the same not-found reply.
        if (!db.queryOne("SELECT id FROM forum_messages WHERE id = ? AND recipient_id = ?",
                         {messageId, memberId})) {
            throw ApiError(kNotFound, "消息不存在");
        }
        // Marking an already read message again changes nothing and still answers status true.
        db.run("UPDATE forum_messages SET is_read = 1 WHERE id = ?", {messageId});
        call.ok({{"messid", messageId}, {"status", true}});
    });

    forum.any("sendSms.action", [](Call& call) {
        auto memberId = call.member();
        const auto& params = call.params();
        auto recipientId = params.integer("frinduserid");
        auto text = params.text("msg");
        // A message of only whitespace is refused, but the untrimmed text is what gets stored and
        // what the length check counts.
        if (forum_text::trimmed(text).empty()) throw ApiError(kBadRequest, "请输入消息内容");
        if (forum_text::characterCount(text) > kMaxMessageLength) throw ApiError(kBadRequest, "消息过长");
        if (recipientId == memberId) throw ApiError(kBadRequest, "不能给自己发送消息");
        auto& db = call.context().db;
        // The recipient must be an existing member; an unknown id gets not found rather than a
        // message into nowhere.
        if (!db.queryOne("SELECT id FROM members WHERE id = ?", {recipientId})) {
            throw ApiError(kNotFound, "用户不存在");
        }
        auto id = sendPrivateMessage(db, memberId, recipientId, text, forum_text::nowText());
        call.ok({{"messid", id}});
    });

    // count_frient counts every friend request addressed to the member, since
    // forum_friend_requests is filtered only by to_id.
    forum.any("getCount.action", [](Call& call) {
        auto memberId = call.member();
        auto& db = call.context().db;
        call.ok({{"count_message",
                  countOf(db,
                          "SELECT COUNT(*) AS n FROM forum_messages WHERE recipient_id = ? AND is_system = 0"
                          " AND is_read = 0",
                          memberId)},
                 {"count_system",
                  countOf(db,
                          "SELECT COUNT(*) AS n FROM forum_messages WHERE recipient_id = ? AND is_system = 1"
                          " AND is_read = 0",
                          memberId)},
                 {"count_frient",
                  countOf(db, "SELECT COUNT(*) AS n FROM forum_friend_requests WHERE to_id = ?", memberId)}});
    });
}

}  // namespace server
