/*
 * Builds the forum's SQL reads and writes over the Database wrapper and shapes their rows into the
 * JSON fields the client screens use. Writes that touch a counter (floors, votes) run the insert
 * and the counter update in one transaction, so `floor_count` and `vote_count` move with their
 * rows. Board lists are read in two steps: a page of thread ids from one index, then the view
 * `forum_thread_rows` joined for those ids only, with each first floor's HTML cut to a summary by
 * forum_text. The member's own lists and the floors of a thread join members for the display name,
 * which falls back to the username when the name is empty.
 */
#include "server/modules/ForumStore.h"

#include <algorithm>

#include "server/core/Database.h"
#include "server/modules/ForumText.h"

namespace server {

namespace {

// Assigned key by key: a braced list of pairs would first build each pair as
// an array of its own, which doubles what a list page allocates.
ForumStore::Json threadRow(const DbRow& row, std::size_t summaryLength) {
    // The "sectionid" key holds the thread's id, and "forumid" its board; the client reads them
    // under these names.
    ForumStore::Json json = ForumStore::Json::object();
    json["sectionid"] = row.integer("id");
    json["title"] = row.text("title");
    // The first floor's HTML is read in place: only its summary is kept.
    const auto* html = std::get_if<std::string>(&row.value("content").storage());
    json["content"] = forum_text::summary(html ? std::string_view(*html) : std::string_view(), summaryLength);
    json["createtime"] = row.text("created_at");
    json["username"] = row.text("author");
    json["joinCount"] = row.integer("views");
    json["replyCount"] = row.integer("replies");
    // A thread without a picture gives an empty string rather than a JSON null.
    json["imgurl"] = row.isNull("picture") ? std::string() : row.text("picture");
    // `voted` comes from the EXISTS test in the page query, 1 or 0, and becomes a JSON boolean.
    json["isHaveVote"] = row.integer("voted") != 0;
    json["forumid"] = row.integer("board_id");
    json["votecount"] = row.integer("votes");
    json["sectionname"] = row.text("section_name");
    return json;
}

// Rows of the member's own lists keep the HTML, which their screens flatten.
ForumStore::Json ownRow(const DbRow& row) {
    // The content is the floor's full stored HTML, not a summary; the thread id comes aliased as
    // `thread_id` by each of the three member-list queries.
    return {{"sectionid", row.integer("thread_id")},  {"title", row.text("title")},
            {"content", row.text("content")},         {"username", row.text("author")},
            {"createtime", row.text("created_at")},   {"forumid", row.integer("board_id")},
            {"sectionname", row.text("section_name")}};
}

// Takes a plain function pointer, so only captureless lambdas or free functions such as `ownRow`
// can be passed.
ForumStore::Json listOf(const std::vector<DbRow>& rows, ForumStore::Json (*make)(const DbRow&)) {
    auto list = ForumStore::Json::array();
    for (const auto& row : rows) list.push_back(make(row));
    return list;
}

}  // namespace

// Sub-boards of the section are tried first; only when it has none are its top-level boards
// (parent 0) listed instead, so a section shows one level of its board tree, never both.
ForumStore::Json ForumStore::menu(std::int64_t section) {
    auto boards = db_.query(
        "SELECT id, name FROM forum_boards WHERE section_id = ? AND parent_id <> 0 ORDER BY sort, id",
        {section});
    if (boards.empty()) {
        boards = db_.query(
            "SELECT id, name FROM forum_boards WHERE section_id = ? AND parent_id = 0 ORDER BY sort, id",
            {section});
    }
    // A generic lambda cannot name itself, so it takes itself as `self` to recurse. Types with
    // parent 0 form "oneType"; each type's children are read by another call and nested under
    // "twoType", to whatever depth the table holds, each level ordered by sort then id.
    auto types = [this](std::int64_t board, std::int64_t parent, auto& self) -> Json {
        auto list = Json::array();
        for (const auto& type : db_.query(
                 "SELECT id, name FROM forum_types WHERE board_id = ? AND parent_id = ? ORDER BY sort, id",
                 {board, parent})) {
            list.push_back({{"typeNmae", type.text("name")},
                            {"typeId", type.integer("id")},
                            {"twoType", self(board, type.integer("id"), self)}});
        }
        return list;
    };
    auto forums = Json::array();
    for (const auto& board : boards) {
        forums.push_back({{"forumName", board.text("name")},
                          {"forumId", board.integer("id")},
                          {"oneType", types(board.integer("id"), 0, types)}});
    }
    return forums;
}

// Returns nothing when the id is unknown or the board is closed for new threads. A top-level board
// is placed as itself with no sub-board; a sub-board is placed under its parent, e.g. sub-board 12
// of board 3 gives {board 3, subBoard 12}.
std::optional<ForumStore::Placement> ForumStore::placementFor(std::int64_t forumId) {
    auto board = db_.queryOne("SELECT id, parent_id FROM forum_boards WHERE id = ? AND open_for_threads = 1",
                              {forumId});
    if (!board) return std::nullopt;
    if (board->integer("parent_id") == 0) return Placement{board->integer("id"), 0};
    return Placement{board->integer("parent_id"), board->integer("id")};
}

// Types are checked only against the sub-board itself: a thread placed directly on a board always
// gets type 0, and an id of 0 or below, or one of another sub-board, also yields 0.
std::int64_t ForumStore::typeFor(const Placement& placement, std::int64_t typeId) {
    if (placement.subBoard == 0 || typeId <= 0) return 0;
    auto type = db_.queryOne("SELECT id FROM forum_types WHERE id = ? AND board_id = ?",
                             {typeId, placement.subBoard});
    return type ? typeId : 0;
}

std::int64_t ForumStore::createThread(const Placement& placement, std::int64_t type, const std::string& title,
                                      std::int64_t memberId, const std::string& createdAt) {
    // The section is copied from the board at insert time so list queries can filter on
    // `section_id` without a join; an unknown board gives section 0.
    return db_.insert(
        "INSERT INTO forum_threads (board_id, sub_board_id, type_id, title, member_id, created_at, "
        "section_id)"
        " VALUES (?, ?, ?, ?, ?, ?, COALESCE((SELECT section_id FROM forum_boards WHERE id = ?), 0))",
        {placement.board, placement.subBoard, type, title, memberId, createdAt, placement.board});
}

std::int64_t ForumStore::addFloor(std::int64_t threadId, std::int64_t memberId, const std::string& html,
                                  bool isFirst, const std::string& createdAt,
                                  const std::vector<std::string>& pictures) {
    return db_.transaction([&] {
        auto floorId = db_.insert(
            "INSERT INTO forum_floors (thread_id, member_id, content, is_first, created_at) VALUES (?, ?, ?, "
            "?, "
            "?)",
            {threadId, memberId, html, isFirst ? 1 : 0, createdAt});
        // Pictures keep the order given, stored with their index as `sort`, which `floors` reads
        // back in that order.
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            db_.run("INSERT INTO forum_floor_pictures (floor_id, sort, path) VALUES (?, ?, ?)",
                    {floorId, static_cast<std::int64_t>(i), pictures[i]});
        }
        db_.run("UPDATE forum_threads SET floor_count = floor_count + 1 WHERE id = ?", {threadId});
        return floorId;
    });
}

std::int64_t ForumStore::addVoteItem(std::int64_t threadId, const std::string& item, int sort) {
    return db_.insert("INSERT INTO forum_vote_items (thread_id, item, sort) VALUES (?, ?, ?)",
                      {threadId, item, sort});
}

void ForumStore::vote(std::int64_t threadId, std::int64_t itemId, std::int64_t memberId,
                      const std::string& createdAt) {
    db_.transaction([&] {
        db_.run("INSERT INTO forum_votes (thread_id, member_id, item_id, created_at) VALUES (?, ?, ?, ?)",
                {threadId, memberId, itemId, createdAt});
        db_.run("UPDATE forum_threads SET vote_count = vote_count + 1 WHERE id = ?", {threadId});
    });
}

void ForumStore::collect(std::int64_t memberId, std::int64_t threadId, const std::string& createdAt) {
    // A repeat collect that hits a uniqueness rule of the table is dropped instead of raising an
    // error.
    db_.run("INSERT OR IGNORE INTO forum_collections (member_id, thread_id, created_at) VALUES (?, ?, ?)",
            {memberId, threadId, createdAt});
}

ForumStore::Json ForumStore::threadList(const ListFilter& filter, const Paging& paging, std::int64_t viewer) {
    // The page's thread ids first, read in order from the index of the
    // section, board or sub-board asked for and cut at the page; the counts
    // and the first floor's picture are then made for those rows only, so a
    // page costs the same however many threads the section holds. A board
    // filter names either a board or a sub-board (one id space).
    enum class Scope { Section, Board, SubBoard };
    // With no board in the filter the whole section is listed; an unknown board id returns an
    // empty list at once, without running the page query.
    auto scope = Scope::Section;
    if (filter.board != 0) {
        auto board = db_.queryOne("SELECT parent_id FROM forum_boards WHERE id = ?", {filter.board});
        if (!board) return Json::array();
        scope = board->integer("parent_id") == 0 ? Scope::Board : Scope::SubBoard;
    }
    // Fixed texts: the scope only picks which column the bound id is compared
    // with, and whether a type is asked for (a unary plus keeps the section
    // test off the index). Parameters: ?1 section, ?2 board, ?3 type, ?4 and
    // ?5 the page, ?6 the viewer.
    static constexpr const char* kPageOfSection = R"(
WITH page AS (
  SELECT t.id, t.created_at FROM forum_threads t INDEXED BY forum_threads_by_section
  WHERE t.section_id = ?1)";
    static constexpr const char* kPageOfBoard = R"(
WITH page AS (
  SELECT t.id, t.created_at FROM forum_threads t INDEXED BY forum_threads_by_board
  WHERE t.board_id = ?2 AND +t.section_id = ?1)";
    static constexpr const char* kPageOfSubBoard = R"(
WITH page AS (
  SELECT t.id, t.created_at FROM forum_threads t INDEXED BY forum_threads_by_sub_board
  WHERE t.sub_board_id = ?2 AND +t.section_id = ?1)";
    // Without a type the page is read from the index alone.
    static constexpr const char* kOfType = R"(
    AND (t.type_id = ?3 OR t.type_id IN (SELECT id FROM forum_types WHERE parent_id = ?3)))";
    static constexpr const char* kRowsOfPage = R"(
  ORDER BY t.created_at DESC, t.id DESC LIMIT ?4 OFFSET ?5)
SELECT r.*, EXISTS (SELECT 1 FROM forum_votes v WHERE v.thread_id = r.id AND v.member_id = ?6) AS voted
FROM page JOIN forum_thread_rows r ON r.id = page.id
ORDER BY page.created_at DESC, page.id DESC)";
    // The six texts are built once, on first call, and indexed by [type asked][scope]; e.g. a
    // filter with type 3 on a sub-board picks row 1, column 2, matching threads of type 3 or of
    // any type whose parent is 3.
    static const std::string kLists[2][3] = {
        {std::string(kPageOfSection) + kRowsOfPage, std::string(kPageOfBoard) + kRowsOfPage,
         std::string(kPageOfSubBoard) + kRowsOfPage},
        {std::string(kPageOfSection) + kOfType + kRowsOfPage,
         std::string(kPageOfBoard) + kOfType + kRowsOfPage,
         std::string(kPageOfSubBoard) + kOfType + kRowsOfPage}};
    const std::string& sql = kLists[filter.type >= 1 ? 1 : 0][static_cast<int>(scope)];
    // The same six values are bound whichever text is picked; a text that names no ?2 or ?3 simply
    // leaves them unused, as ?6 still fixes the parameter count at six.
    auto rows =
        db_.query(sql, {filter.section, filter.board, filter.type, paging.pageSize, paging.offset(), viewer});
    auto list = Json::array();
    // The page is known to be at most `rows.size()` entries, so the array is reserved once before
    // filling.
    list.get_ref<Json::array_t&>().reserve(rows.size());
    for (const auto& row : rows) list.push_back(threadRow(row, filter.summaryLength));
    return list;
}

ForumStore::Json ForumStore::focusPictures(std::int64_t count) {
    // Board 1 is hard-coded as the focus board; only threads whose row carries a picture are
    // returned, newest first, at most `count` of them.
    auto rows = db_.query(R"(
SELECT r.id, r.title, r.picture FROM forum_thread_rows r
WHERE r.board_id = 1 AND r.picture IS NOT NULL
ORDER BY r.created_at DESC, r.id DESC LIMIT ?)",
                          {count});
    auto list = Json::array();
    for (const auto& row : rows) {
        list.push_back({{"imgurl", row.text("picture")},
                        {"sectionid", row.integer("id")},
                        {"title", row.text("title")}});
    }
    return list;
}

ForumStore::Json ForumStore::floors(std::int64_t threadId, std::optional<std::int64_t> poster,
                                    const Paging& paging) {
    // When no poster is given the flag binds 0 and the test passes every floor; with a poster it
    // binds 1 and keeps only that member's floors. Each floor's picture paths come back as one
    // newline-joined text in `sort` order, or NULL when it has none.
    auto rows = db_.query(R"(
SELECT f.id, f.member_id, f.content, f.is_first, f.created_at, t.board_id, m.image_path,
  COALESCE(NULLIF(m.name, ''), m.username) AS author,
  (SELECT group_concat(path, char(10)) FROM
     (SELECT path FROM forum_floor_pictures p WHERE p.floor_id = f.id ORDER BY p.sort)) AS pictures
FROM forum_floors f
  JOIN forum_threads t ON t.id = f.thread_id
  JOIN members m ON m.id = f.member_id
WHERE f.thread_id = ? AND (? = 0 OR f.member_id = ?)
ORDER BY f.id LIMIT ? OFFSET ?)",
                          {threadId, poster ? 1 : 0, poster.value_or(0), paging.pageSize, paging.offset()});
    auto list = Json::array();
    for (const auto& row : rows) {
        // Picture paths are made by the server and hold no line breaks.
        auto pictures = Json::array();
        std::string text = row.isNull("pictures") ? std::string() : row.text("pictures");
        // Splits the joined paths: e.g. "a.png\nb.png" yields "a.png" then "b.png"; `find`
        // returning npos is clamped to the end for the last path.
        for (std::size_t start = 0; start < text.size();) {
            auto end = std::min(text.find('\n', start), text.size());
            pictures.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        list.push_back({{"id", row.integer("id")},
                        {"content", row.text("content")},
                        {"isFirst", row.integer("is_first") != 0},
                        {"userid", row.integer("member_id")},
                        {"username", row.text("author")},
                        {"headimg", row.text("image_path")},
                        {"imgurl", pictures.empty() ? std::string() : pictures.front().get<std::string>()},
                        {"imgurls", pictures},
                        {"createtime", row.text("created_at")},
                        {"postType", row.integer("board_id")}});
    }
    return list;
}

ForumStore::Json ForumStore::voteItems(std::int64_t threadId) {
    // Each item's count is taken live from `forum_votes`, not from the thread's `vote_count`.
    auto rows = db_.query(R"(
SELECT i.id, i.item, (SELECT COUNT(*) FROM forum_votes v WHERE v.item_id = i.id) AS count
FROM forum_vote_items i WHERE i.thread_id = ? ORDER BY i.sort, i.id)",
                          {threadId});
    return listOf(rows, [](const DbRow& row) -> Json {
        return {{"itemid", row.integer("id")}, {"item", row.text("item")}, {"count", row.integer("count")}};
    });
}

ForumStore::Json ForumStore::memberThreads(std::int64_t memberId, const Paging& paging) {
    // The inner join with the first floor drops any thread that has no floor flagged first;
    // content and time are that first floor's.
    auto rows = db_.query(R"(
SELECT t.id AS thread_id, t.title, t.board_id, f.content, f.created_at, s.name AS section_name,
  COALESCE(NULLIF(m.name, ''), m.username) AS author
FROM forum_threads t
  JOIN forum_floors f ON f.thread_id = t.id AND f.is_first = 1
  JOIN members m ON m.id = t.member_id
  JOIN forum_boards b ON b.id = t.board_id
  JOIN forum_sections s ON s.id = b.section_id
WHERE t.member_id = ?
ORDER BY t.created_at DESC, t.id DESC LIMIT ? OFFSET ?)",
                          {memberId, paging.pageSize, paging.offset()});
    return listOf(rows, ownRow);
}

ForumStore::Json ForumStore::memberReplies(std::int64_t memberId, const Paging& paging) {
    // One row per reply floor, so a thread the member answered several times appears several
    // times, each with that reply's HTML and time.
    auto rows = db_.query(R"(
SELECT t.id AS thread_id, t.title, t.board_id, f.content, f.created_at, s.name AS section_name,
  COALESCE(NULLIF(m.name, ''), m.username) AS author
FROM forum_floors f
  JOIN forum_threads t ON t.id = f.thread_id
  JOIN members m ON m.id = f.member_id
  JOIN forum_boards b ON b.id = t.board_id
  JOIN forum_sections s ON s.id = b.section_id
WHERE f.member_id = ? AND f.is_first = 0
ORDER BY f.created_at DESC, f.id DESC LIMIT ? OFFSET ?)",
                          {memberId, paging.pageSize, paging.offset()});
    return listOf(rows, ownRow);
}

ForumStore::Json ForumStore::collections(std::int64_t memberId, const Paging& paging) {
    // Ordered by the collection row's id, highest first, while the time shown is the thread's
    // creation time.
    auto rows = db_.query(R"(
SELECT t.id AS thread_id, t.title, t.board_id, f.content, t.created_at, s.name AS section_name,
  COALESCE(NULLIF(m.name, ''), m.username) AS author
FROM forum_collections c
  JOIN forum_threads t ON t.id = c.thread_id
  JOIN forum_floors f ON f.thread_id = t.id AND f.is_first = 1
  JOIN members m ON m.id = t.member_id
  JOIN forum_boards b ON b.id = t.board_id
  JOIN forum_sections s ON s.id = b.section_id
WHERE c.member_id = ?
ORDER BY c.id DESC LIMIT ? OFFSET ?)",
                          {memberId, paging.pageSize, paging.offset()});
    return listOf(rows, ownRow);
}

bool ForumStore::threadExists(std::int64_t threadId) {
    return db_.queryOne("SELECT id FROM forum_threads WHERE id = ?", {threadId}).has_value();
}

std::optional<std::int64_t> ForumStore::threadAuthor(std::int64_t threadId) {
    auto row = db_.queryOne("SELECT member_id FROM forum_threads WHERE id = ?", {threadId});
    if (!row) return std::nullopt;
    return row->integer("member_id");
}

std::string ForumStore::threadTitle(std::int64_t threadId) {
    auto row = db_.queryOne("SELECT title FROM forum_threads WHERE id = ?", {threadId});
    // An unknown thread gives an empty title rather than an error.
    return row ? row->text("title") : std::string();
}

void ForumStore::countView(std::int64_t threadId) {
    // An unknown id updates no row and raises nothing.
    db_.run("UPDATE forum_threads SET views = views + 1 WHERE id = ?", {threadId});
}

}  // namespace server
