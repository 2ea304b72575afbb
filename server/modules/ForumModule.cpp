/*
 * Sets up the forum's tables and routes. createTables builds the schema, then adds and backfills
 * any per-thread list columns missing from older databases, and finally builds the indexes and
 * view that the list queries read. The routes fall into four groups: lists, threads, collections
 * and profile. Each checks its parameters here, then reads and writes through a ForumStore built
 * per request over the context's database. Writes that touch several rows, such as a thread with
 * its first floor, run inside a transaction.
 */
#include "server/modules/ForumModule.h"

#include <fmt/format.h>

#include <set>
#include <string>
#include <utility>

#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/core/Pictures.h"
#include "server/modules/ForumSeeder.h"
#include "server/modules/ForumStore.h"
#include "server/modules/ForumText.h"
#include "server/modules/MessageModule.h"

namespace server {

namespace {

// Error codes sent for a repeat vote and for profile reads and updates that fail.
constexpr int kAlreadyVoted = 1021;
constexpr int kProfileUnavailable = 1024;
constexpr int kProfileRefused = 1023;

constexpr std::size_t kMaxTitleLength = 100;
constexpr std::size_t kMaxPostLength = 5000;
constexpr std::size_t kMaxPicturesPerPost = 3;
constexpr std::int64_t kMaxSummaryLength = 2000;
constexpr std::int64_t kMaxBanners = 20;

// A number parameter that must lie in a range; outside it the request is refused.
std::int64_t boundedInteger(const Params& params, std::string_view key, std::int64_t fallback,
                            std::int64_t low, std::int64_t high) {
    // The fallback applies when the key is absent and must itself lie in the range. len=3000 is
    // refused against the limit of 2000.
    auto value = params.integer(key, fallback);
    if (value < low || value > high) throw ApiError(kBadRequest, fmt::format("参数超出范围: {}", key));
    return value;
}

std::int64_t existingThread(ForumStore& store, const Params& params, std::string_view key) {
    // Only existence is checked; an unknown id answers not found.
    auto threadId = params.integer(key);
    if (!store.threadExists(threadId)) throw ApiError(kNotFound, "帖子不存在");
    return threadId;
}

// The text a member typed for a field: required, not only blanks, and short enough.
std::string typedText(const Params& params, std::string_view key, std::size_t maxLength,
                      const char* missing) {
    auto text = params.text(key);
    // Text made only of blanks is refused, but the returned text keeps its spaces. The limit
    // counts characters through forum_text, not bytes.
    if (forum_text::trimmed(text).empty()) throw ApiError(kBadRequest, missing);
    if (forum_text::characterCount(text) > maxLength) throw ApiError(kBadRequest, fmt::format("{}过长", key));
    return text;
}

// Stores the pictures of a multipart post (parts named "pic"); nothing when
// the post came without pictures.
std::vector<std::string> storePictures(Call& call) {
    // Parts named pic without a filename are skipped, so an empty file field does not count toward
    // the limit.
    std::vector<const httplib::MultipartFormData*> parts;
    auto [begin, end] = call.request().files.equal_range("pic");
    for (auto it = begin; it != end; ++it) {
        if (!it->second.filename.empty()) parts.push_back(&it->second);
    }
    // The count is checked before any picture is saved, so a refused post stores no files.
    if (parts.size() > kMaxPicturesPerPost) throw ApiError(kBadRequest, "图片过多");
    std::vector<std::string> paths;
    for (const auto* part : parts) paths.push_back(call.context().pictures.saveUpload(part->content));
    return paths;
}

bool isEmailAddress(const std::string& text) {
    auto at = text.find('@');
    return at != std::string::npos && at > 0 && text.find('@', at + 1) == std::string::npos &&
           text.find('.', at) != std::string::npos && text.back() != '.' &&
           text.find(' ') == std::string::npos;
}

ForumStore::Json profileOf(Database& db, std::int64_t memberId) {
    auto member = db.queryOne(
        "SELECT id, username, name, email, sex, sign, address, image_path, forum_points, is_admin FROM "
        "members"
        " WHERE id = ?",
        {memberId});
    // A missing member answers kProfileUnavailable rather than not found.
    if (!member) throw ApiError(kProfileUnavailable, "获取个人信息失败");
    return {{"userid", member->integer("id")},
            {"username", member->text("username")},
            {"name", member->text("name")},
            {"email", member->text("email")},
            {"sex", member->integer("sex")},
            {"sign", member->text("sign")},
            {"address", member->text("address")},
            {"img", member->text("image_path")},
            {"credits", member->integer("forum_points")},
            {"isAdmin", member->integer("is_admin") != 0}};
}

void updateProfile(Call& call) {
    auto& db = call.context().db;
    auto memberId = call.member();
    const auto& params = call.params();
    auto refuse = [](const char* why) { throw ApiError(kProfileRefused, why); };

    // Each field is set only when its parameter is present. COALESCE in the UPDATE keeps the
    // stored value for any field left empty here.
    std::optional<std::string> name, email, address, sign, image;
    std::optional<std::int64_t> sex;
    if (params.has("name")) {
        // The name is trimmed first and must then have 1 to 20 characters.
        name = forum_text::trimmed(params.text("name"));
        if (name->empty() || forum_text::characterCount(*name) > 20) refuse("昵称长度应为1到20个字");
    }
    if (params.has("email")) {
        email = forum_text::trimmed(params.text("email"));
        if (email->size() > 100 || !isEmailAddress(*email)) refuse("邮箱格式不正确");
    }
    if (params.has("sex")) {
        sex = params.integer("sex");
        if (*sex != 0 && *sex != 1) refuse("性别不正确");
    }
    if (params.has("address")) {
        address = params.text("address");
        if (forum_text::characterCount(*address) > 100) refuse("地址过长");
    }
    // The signature arrives under the key sing.
    if (params.has("sing")) {
        sign = params.text("sing");
        if (forum_text::characterCount(*sign) > 100) refuse("签名过长");
    }
    // An uploaded picture is saved before the update; without one, the stored image path stays.
    if (const auto* picture = params.file("pic"))
        image = call.context().pictures.saveUpload(picture->content);

    db.run(
        "UPDATE members SET name = COALESCE(?, name), email = COALESCE(?, email), sex = COALESCE(?, sex),"
        " address = COALESCE(?, address), sign = COALESCE(?, sign), image_path = COALESCE(?, image_path)"
        " WHERE id = ?",
        {name, email, sex, address, sign, image, memberId});
    // The reply reads the profile back, so it shows the values as stored.
    call.ok(profileOf(db, memberId));
}

void registerListRoutes(Routes& forum) {
    forum.any("menu.action", [](Call& call) {
        ForumStore store(call.context().db);
        call.ok({{"forums", store.menu(call.params().integer("cid"))}});
    });

    forum.any("categoryTopic.action", [](Call& call) {
        const auto& params = call.params();
        ForumStore::ListFilter filter;
        filter.section = params.integer("cid");
        filter.board = params.integer("mid", 0);
        // mid and typeId are optional, defaulting to 0 and -1. The summary length must lie in
        // 0..2000 and defaults to 100.
        filter.type = params.integer("typeId", -1);
        filter.summaryLength =
            static_cast<std::size_t>(boundedInteger(params, "len", 100, 0, kMaxSummaryLength));
        auto paging = pagingOf(params, "pageSize", "pageNo", 20);
        ForumStore store(call.context().db);
        // A visitor without a session is passed to the list as member 0.
        call.ok({{"list", store.threadList(filter, paging, call.optionalMember().value_or(0))}});
    });

    forum.any("foucsImg.action", [](Call& call) {
        // The count defaults to 5 and must lie in 1..20.
        auto count = boundedInteger(call.params(), "count", 5, 1, kMaxBanners);
        ForumStore store(call.context().db);
        call.ok({{"list", store.focusPictures(count)}});
    });
}

void registerThreadRoutes(Routes& forum) {
    forum.any("topicInfo.action", [](Call& call) {
        const auto& params = call.params();
        ForumStore store(call.context().db);
        auto threadId = existingThread(store, params, "topicid");
        auto paging = pagingOf(params, "pageSize", "pageNo", 20);
        std::optional<std::int64_t> poster;
        if (params.has("userid")) poster = params.integer("userid");
        // A view is counted only for the first page of the whole thread, not for later pages or
        // one poster's floors.
        if (paging.pageNumber == 1 && !poster) store.countView(threadId);
        call.ok({{"list", store.floors(threadId, poster, paging)}, {"title", store.threadTitle(threadId)}});
    });

    forum.any("voteItemList.action", [](Call& call) {
        ForumStore store(call.context().db);
        auto threadId = existingThread(store, call.params(), "topicid");
        call.ok({{"list", store.voteItems(threadId)}});
    });

    forum.any("vote.action", [](Call& call) {
        auto memberId = call.member();
        auto& db = call.context().db;
        ForumStore store(db);
        auto threadId = existingThread(store, call.params(), "topicid");
        auto itemId = call.params().integer("itemid");
        // The item's thread and the one-vote rule are checked inside the transaction that records
        // the vote. forum_votes is also keyed by thread and member.
        db.transaction([&] {
            if (!db.queryOne("SELECT id FROM forum_vote_items WHERE id = ? AND thread_id = ?",
                             {itemId, threadId})) {
                throw ApiError(kNotFound, "投票选项不存在");
            }
            if (db.queryOne("SELECT item_id FROM forum_votes WHERE thread_id = ? AND member_id = ?",
                            {threadId, memberId})) {
                throw ApiError(kAlreadyVoted, "你已经投过票了");
            }
            store.vote(threadId, itemId, memberId, forum_text::nowText());
        });
        // The reply carries the item list read after the vote.
        call.ok({{"list", store.voteItems(threadId)}});
    });

    forum.post("saveTopic.action", [](Call& call) {
        auto memberId = call.member();
        const auto& params = call.params();
        auto& db = call.context().db;
        ForumStore store(db);
        // An empty placement answers not found before anything else is checked.
        auto placement = store.placementFor(params.integer("forumId"));
        if (!placement) throw ApiError(kNotFound, "板块不存在或不能发帖");
        // The title is trimmed after the length check. The content is kept as typed and turned
        // into HTML when stored.
        auto title = forum_text::trimmed(typedText(params, "title", kMaxTitleLength, "请输入标题"));
        auto content = typedText(params, "content", kMaxPostLength, "请输入帖子内容");
        auto type = store.typeFor(*placement, params.integer("typeId", -1));
        auto pictures = storePictures(call);
        // Validation and picture storage come first; the transaction then writes the thread and
        // its first floor together.
        auto threadId = db.transaction([&] {
            auto now = forum_text::nowText();
            auto id = store.createThread(*placement, type, title, memberId, now);
            store.addFloor(id, memberId, forum_text::postHtml(content), true, now, pictures);
            return id;
        });
        call.ok({{"sectionid", threadId}, {"forumid", placement->board}});
    });

    forum.post("replyTopic.action", [](Call& call) {
        auto memberId = call.member();
        const auto& params = call.params();
        auto& db = call.context().db;
        ForumStore store(db);
        auto threadId = existingThread(store, params, "topicId");
        auto content = typedText(params, "content", kMaxPostLength, "请输入回复内容");
        auto pictures = storePictures(call);
        auto floorId = db.transaction([&] {
            auto now = forum_text::nowText();
            auto id = store.addFloor(threadId, memberId, forum_text::postHtml(content), false, now, pictures);
            auto author = store.threadAuthor(threadId);
            // The thread's author gets a system message unless they replied to their own thread.
            // The replier's name falls back to the username when name is empty.
            if (author && *author != memberId) {
                auto replier = db.queryOne(
                    "SELECT COALESCE(NULLIF(name, ''), username) AS name FROM members WHERE id = ?",
                    {memberId});
                MessageModule::sendSystemMessage(
                    db, *author,
                    fmt::format("{} 回复了你的帖子《{}》", replier ? replier->text("name") : std::string(),
                                store.threadTitle(threadId)),
                    now);
            }
            return id;
        });
        call.ok({{"sectionid", threadId}, {"id", floorId}});
    });
}

void registerCollectionRoutes(Routes& forum) {
    forum.any("addColl.action", [](Call& call) {
        auto memberId = call.member();
        ForumStore store(call.context().db);
        auto threadId = existingThread(store, call.params(), "topicid");
        store.collect(memberId, threadId, forum_text::nowText());
        call.ok({{"iscollect", true}});
    });

    forum.any("delColl.action", [](Call& call) {
        auto memberId = call.member();
        auto threadId = call.params().integer("topicid");
        // This route and isExistsColl take the id as given without checking that the thread
        // exists.
        call.context().db.run("DELETE FROM forum_collections WHERE member_id = ? AND thread_id = ?",
                              {memberId, threadId});
        call.ok({{"iscollect", false}});
    });

    forum.any("isExistsColl.action", [](Call& call) {
        auto memberId = call.member();
        auto threadId = call.params().integer("topicid");
        bool collected =
            call.context()
                .db
                .queryOne("SELECT id FROM forum_collections WHERE member_id = ? AND thread_id = ?",
                          {memberId, threadId})
                .has_value();
        call.ok({{"iscollect", collected}});
    });

    forum.any("collList.action", [](Call& call) {
        auto memberId = call.member();
        ForumStore store(call.context().db);
        // The member lists default to 10 items per page.
        call.ok({{"list", store.collections(memberId, pagingOf(call.params(), "pageSize", "pageNo", 10))}});
    });

    forum.any("myTopic.action", [](Call& call) {
        auto memberId = call.member();
        ForumStore store(call.context().db);
        call.ok({{"list", store.memberThreads(memberId, pagingOf(call.params(), "pageSize", "pageNo", 10))}});
    });

    forum.any("myReplyTopic.action", [](Call& call) {
        auto memberId = call.member();
        ForumStore store(call.context().db);
        call.ok({{"list", store.memberReplies(memberId, pagingOf(call.params(), "pageSize", "pageNo", 10))}});
    });
}

void registerProfileRoutes(Routes& forum) {
    forum.any("getMemberInfo.action",
              [](Call& call) { call.ok(profileOf(call.context().db, call.member())); });
    forum.post("updateMember.action", updateProfile);
}

}  // namespace

void ForumModule::createTables(Database& db) {
    // Every statement uses IF NOT EXISTS, so on an existing database only what is missing gets
    // created.
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS forum_sections (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS forum_boards (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  section_id INTEGER NOT NULL,
  parent_id INTEGER NOT NULL DEFAULT 0,          -- the board of a sub-board; 0 for the nine boards
  open_for_threads INTEGER NOT NULL DEFAULT 1,   -- 0: no composer may start threads here
  sort INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS forum_types (
  id INTEGER PRIMARY KEY,
  board_id INTEGER NOT NULL,
  parent_id INTEGER NOT NULL DEFAULT 0,
  name TEXT NOT NULL,
  sort INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS forum_threads (
  id INTEGER PRIMARY KEY,
  board_id INTEGER NOT NULL,
  sub_board_id INTEGER NOT NULL DEFAULT 0,
  type_id INTEGER NOT NULL DEFAULT 0,
  title TEXT NOT NULL,                           -- plain text, as typed
  member_id INTEGER NOT NULL,
  created_at TEXT NOT NULL,
  views INTEGER NOT NULL DEFAULT 0,
  -- Kept for the lists, written with the thread, floor or vote they follow:
  section_id INTEGER NOT NULL DEFAULT 0,         -- the board's section
  floor_count INTEGER NOT NULL DEFAULT 0,        -- floors, the first included
  vote_count INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS forum_threads_by_board ON forum_threads (board_id, created_at);
CREATE INDEX IF NOT EXISTS forum_threads_by_time ON forum_threads (created_at, id);
CREATE INDEX IF NOT EXISTS forum_threads_by_member ON forum_threads (member_id);
CREATE TABLE IF NOT EXISTS forum_floors (
  id INTEGER PRIMARY KEY,
  thread_id INTEGER NOT NULL,
  member_id INTEGER NOT NULL,
  content TEXT NOT NULL,                         -- HTML
  is_first INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS forum_floors_by_thread ON forum_floors (thread_id, id);
-- The first floor of each thread, found at once by the lists.
CREATE INDEX IF NOT EXISTS forum_first_floors ON forum_floors (thread_id) WHERE is_first = 1;
CREATE INDEX IF NOT EXISTS forum_floors_by_member ON forum_floors (member_id);
CREATE TABLE IF NOT EXISTS forum_floor_pictures (
  floor_id INTEGER NOT NULL,
  sort INTEGER NOT NULL,
  path TEXT NOT NULL,
  PRIMARY KEY (floor_id, sort)
);
CREATE TABLE IF NOT EXISTS forum_vote_items (
  id INTEGER PRIMARY KEY,
  thread_id INTEGER NOT NULL,
  item TEXT NOT NULL,
  sort INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS forum_vote_items_by_thread ON forum_vote_items (thread_id);
CREATE TABLE IF NOT EXISTS forum_votes (
  thread_id INTEGER NOT NULL,
  member_id INTEGER NOT NULL,
  item_id INTEGER NOT NULL,
  created_at TEXT NOT NULL,
  PRIMARY KEY (thread_id, member_id)
);
CREATE INDEX IF NOT EXISTS forum_votes_by_item ON forum_votes (item_id);
CREATE TABLE IF NOT EXISTS forum_collections (
  id INTEGER PRIMARY KEY,
  member_id INTEGER NOT NULL,
  thread_id INTEGER NOT NULL,
  created_at TEXT NOT NULL,
  UNIQUE (member_id, thread_id)
);
)");
    // Data made before threads kept what their lists show: each missing
    // column is added and filled from the rows it sums up.
    const std::pair<const char*, const char*> keptColumns[] = {
        {"section_id", R"(
ALTER TABLE forum_threads ADD COLUMN section_id INTEGER NOT NULL DEFAULT 0;
UPDATE forum_threads SET section_id =
  COALESCE((SELECT b.section_id FROM forum_boards b WHERE b.id = forum_threads.board_id), 0);
)"},
        {"floor_count", R"(
ALTER TABLE forum_threads ADD COLUMN floor_count INTEGER NOT NULL DEFAULT 0;
UPDATE forum_threads SET floor_count = (SELECT COUNT(*) FROM forum_floors f WHERE f.thread_id = forum_threads.id);
)"},
        {"vote_count", R"(
ALTER TABLE forum_threads ADD COLUMN vote_count INTEGER NOT NULL DEFAULT 0;
UPDATE forum_threads SET vote_count = (SELECT COUNT(*) FROM forum_votes v WHERE v.thread_id = forum_threads.id);
)"},
    };
    std::set<std::string> columns;
    for (const auto& column : db.query("PRAGMA table_info(forum_threads)"))
        columns.insert(column.text("name"));
    for (const auto& [column, script] : keptColumns) {
        // Each script runs at most once: afterwards the column exists, and later starts skip it.
        if (!columns.contains(column)) db.execScript(script);
    }
    // A list's page is read from one of these in order, however many threads
    // the section holds; its rows from the view (made once the kept columns
    // are in).
    db.execScript(R"(
CREATE INDEX IF NOT EXISTS forum_threads_by_section ON forum_threads (section_id, created_at, id);
CREATE INDEX IF NOT EXISTS forum_threads_by_sub_board ON forum_threads (sub_board_id, created_at, id);
-- One row per thread as the board lists show it (the voted flag depends on the viewer and is added by the query).
DROP VIEW IF EXISTS forum_thread_rows;
CREATE VIEW forum_thread_rows AS
SELECT t.id, t.title, t.board_id, t.sub_board_id, t.type_id, t.section_id, t.created_at, t.views,
  s.name AS section_name,
  COALESCE(NULLIF(m.name, ''), m.username) AS author,
  t.floor_count - 1 AS replies,
  t.vote_count AS votes,
  first.content AS content,
  (SELECT p.path FROM forum_floor_pictures p WHERE p.floor_id = first.id ORDER BY p.sort LIMIT 1) AS picture
FROM forum_threads t
  JOIN members m ON m.id = t.member_id
  JOIN forum_sections s ON s.id = t.section_id
  JOIN forum_floors first ON first.thread_id = t.id AND first.is_first = 1;
)");
}

void ForumModule::seed(Database& db, const SeedContext& seed) {
    // Seeding is handed to a ForumSeeder, built and run once per call.
    ForumSeeder(db, seed).run();
}

void ForumModule::registerRoutes(httplib::Server& http, ServerContext& context) {
    Routes forum(http, context, kForumApi);
    // All four groups register on the same Routes object, built with kForumApi.
    registerListRoutes(forum);
    registerThreadRoutes(forum);
    registerCollectionRoutes(forum);
    registerProfileRoutes(forum);
}

}  // namespace server
