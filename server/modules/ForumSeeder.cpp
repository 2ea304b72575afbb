/*
 * Fills a fresh database with a sample forum read from forum.json: sections, boards, sub-boards
 * and their types, poster members, threads with floors, pictures and votes, and then the demo
 * member's collections, friends and messages. run() calls the stages in a fixed order because each
 * one reads what earlier stages wrote: sub-boards look up their parent's section, threads look up
 * type ids, and authors come from the posters. threads_ records thread ids in creation order,
 * which threadAuthor and seedDemoMember use to spread the demo member's threads and collections
 * across the lists.
 */
#include "server/modules/ForumSeeder.h"

#include <algorithm>

#include <fmt/format.h>

#include "server/core/Database.h"
#include "server/core/Pictures.h"
#include "server/modules/ForumText.h"
#include "server/modules/FriendModule.h"
#include "server/modules/MessageModule.h"

namespace server {

namespace {

// These members must already be in the members table; run() turns a missing one into 0, and every
// stage that uses them skips 0.
constexpr const char* kDemoUsername = "13800138000";
constexpr const char* kSecondUsername = "13900139000";
// Threads start within this many days after origin_, and votes, collections and messages are timed
// after the end of this span.
constexpr std::int64_t kSeedDays = 60;
// Counts the opening floor, so the long thread gets 44 replies.
constexpr int kLongThreadFloors = 45;
// Every ninth thread is the demo member's, every eighth collected by them:
// their own lists page too.
constexpr std::size_t kDemoThreadEvery = 9;
// seedDemoMember collects the threads_ entries at indices 7, 15, 23 and so on.
constexpr std::size_t kDemoCollectsEvery = 8;
// Used when a type in forum.json gives no "threads" count.
constexpr int kThreadsPerType = 2;

// Background colours for forum pictures, one picked at random per picture.
constexpr std::uint32_t kPalette[] = {0x3d7ecf, 0xe0694a, 0x4aa96c, 0x8c5bc4, 0xd9a21b,
                                      0x2b9aa0, 0xc2477a, 0x5f6f86, 0x7a9a2e, 0xb5652c};

// The search resumes after the inserted value, so a value that itself contains the marker is not
// expanded again; for example "{d} vs {d}" with "X" gives "X vs X".
std::string replaced(std::string text, std::string_view marker, const std::string& value) {
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
        text.replace(at, marker.size(), value);
    }
    return text;
}

// Returns the first UTF-8 code point by skipping continuation bytes (10xxxxxx), so a three-byte
// character yields all three bytes; empty text yields an empty string.
std::string firstCharacter(const std::string& text) {
    std::size_t end = 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return text.substr(0, end);
}

// Yields nullopt when no member has that username.
std::optional<std::int64_t> memberNamed(Database& db, const char* username) {
    auto row = db.queryOne("SELECT id FROM members WHERE username = ?", {username});
    if (!row) return std::nullopt;
    return row->integer("id");
}

}  // namespace

// forum.json is parsed once here; origin_ is the fixed instant from which every seeded time is
// counted in minutes.
ForumSeeder::ForumSeeder(Database& db, const SeedContext& seed)
    : db_(db),
      seed_(seed),
      store_(db),
      data_(seed.loadJson("forum.json")),
      origin_(std::chrono::sys_days(std::chrono::year(2014) / 5 / 1) + std::chrono::hours(8)) {}

void ForumSeeder::run() {
    demo_ = memberNamed(db_, kDemoUsername).value_or(0);
    second_ = memberNamed(db_, kSecondUsername).value_or(0);
    seedBoards();
    seedPosters();
    seedThreads();
    seedDemoMember();
}

// Returns the high 31 bits of the 64-bit state (shifted by 33), a value below 2^31.
std::uint32_t ForumSeeder::next() {
    // A fixed linear congruential sequence, so every fresh database holds the same forum.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33);
}

// Formats the instant that lies this many minutes after origin_.
std::string ForumSeeder::timeAt(std::int64_t minutes) const {
    return forum_text::timeText(origin_ + std::chrono::minutes(minutes));
}

// Draws a 480x320 picture stored under forum/ with the given label; what drawPicture returns is
// what threads and floors store.
std::string ForumSeeder::picture(const std::string& name, const std::string& label) {
    return seed_.pictures.drawPicture("forum/" + name, label, kPalette[below(std::size(kPalette))], 480, 320);
}

// One sort counter runs over the top boards and then the sub-boards, so all boards share one
// order; a board is open for threads unless forum.json marks it closed.
void ForumSeeder::seedBoards() {
    for (const auto& section : data_.at("sections")) {
        db_.run("INSERT INTO forum_sections (id, name) VALUES (?, ?)",
                {section.at("id").get<std::int64_t>(), section.at("name").get<std::string>()});
    }
    int sort = 0;
    for (const auto& board : data_.at("boards")) {
        db_.run(
            "INSERT INTO forum_boards (id, name, section_id, open_for_threads, sort) VALUES (?, ?, ?, ?, ?)",
            {board.at("id").get<std::int64_t>(), board.at("name").get<std::string>(),
             board.at("section").get<std::int64_t>(), board.value("closed", false) ? 0 : 1, sort++});
    }
    for (const auto& sub : data_.at("subBoards")) {
        auto parent = sub.at("parent").get<std::int64_t>();
        // A sub-board takes its parent's section, so the parent must be among the boards inserted
        // above.
        auto section =
            db_.queryOne("SELECT section_id FROM forum_boards WHERE id = ?", {parent})->integer("section_id");
        auto board = sub.at("id").get<std::int64_t>();
        db_.run("INSERT INTO forum_boards (id, name, section_id, parent_id, sort) VALUES (?, ?, ?, ?, ?)",
                {board, sub.at("name").get<std::string>(), section, parent, sort++});
        // Shared by a type and its children, so children sort right after their parent: types A
        // (children a1, a2) and B get 0, 1, 2, 3.
        int typeSort = 0;
        for (const auto& type : sub.at("types")) {
            auto typeId =
                db_.insert("INSERT INTO forum_types (board_id, parent_id, name, sort) VALUES (?, 0, ?, ?)",
                           {board, type.at("name").get<std::string>(), typeSort++});
            for (const auto& child : type.at("types")) {
                db_.run("INSERT INTO forum_types (board_id, parent_id, name, sort) VALUES (?, ?, ?, ?)",
                        {board, typeId, child.at("name").get<std::string>(), typeSort++});
            }
        }
    }
}

// Each poster gets a 120x120 avatar showing the first character of the name in the poster's own
// colour, and forum points below 500.
void ForumSeeder::seedPosters() {
    for (const auto& poster : data_.at("posters")) {
        auto username = poster.at("username").get<std::string>();
        auto name = poster.at("name").get<std::string>();
        // Posters of the sample forum have no password: nobody logs in as them.
        auto avatar = seed_.pictures.drawPicture("avatars/" + username, firstCharacter(name),
                                                 poster.at("colour").get<std::uint32_t>(), 120, 120);
        posters_.push_back(
            db_.insert("INSERT INTO members (username, name, sex, sign, image_path, forum_points) VALUES (?, "
                       "?, ?, ?, ?, ?)",
                       {username, name, poster.at("sex").get<int>(), poster.at("sign").get<std::string>(),
                        avatar, static_cast<std::int64_t>(below(500))}));
    }
    // Authors are the posters plus the demo and second members when they exist.
    authors_ = posters_;
    for (auto member : {demo_, second_}) {
        if (member != 0) authors_.push_back(member);
    }
}

// Picks uniformly among authors_; at() throws if the list is empty.
std::int64_t ForumSeeder::someAuthor() {
    return authors_.at(below(authors_.size()));
}

std::int64_t ForumSeeder::threadAuthor() {
    // threads_ holds only finished threads, so with every ninth this gives the demo member the
    // threads at indices 4, 13, 22 and so on.
    if (demo_ != 0 && threads_.size() % kDemoThreadEvery == 4) return demo_;
    return someAuthor();
}

// Builds an opener with {d} set to the device, one to three details taken five apart and wrapping
// around, then a closer; with 12 details, first 9 and count 3 the details are 9, 2 and 7.
std::string ForumSeeder::threadText(const std::string& device) {
    const auto& details = data_.at("details");
    std::string text = replaced(pick(data_.at("openers")).get<std::string>(), "{d}", device);
    auto first = below(details.size());
    auto count = 1 + below(3);
    for (std::size_t i = 0; i < count; ++i)
        text += details.at((first + i * 5) % details.size()).get<std::string>();
    text += pick(data_.at("closers")).get<std::string>();
    return text;
}

std::string ForumSeeder::replyText(const std::string& quoted) {
    std::string reply = pick(data_.at("replies")).get<std::string>();
    // Only when a summary is given, one reply in five quotes it ahead of the reply text.
    if (!quoted.empty() && below(5) == 0) return "[quote]" + quoted + "[/quote]" + reply;
    return reply;
}

std::int64_t ForumSeeder::seedThread(const ForumStore::Placement& placement, std::int64_t type,
                                     const std::string& title, const std::string& text, bool pictured,
                                     int replies) {
    // The start time falls anywhere in the seeded days, and the opening floor shares it and the
    // author.
    auto minute = static_cast<std::int64_t>(below(kSeedDays * 24 * 60));
    auto author = threadAuthor();
    auto threadId = store_.createThread(placement, type, title, author, timeAt(minute));
    std::vector<std::string> pictures;
    if (pictured) pictures.push_back(picture(fmt::format("thread-{}", threadId), title));
    store_.addFloor(threadId, author, forum_text::postHtml(text), true, timeAt(minute), pictures);
    // Views run from 20 to 2019.
    db_.run("UPDATE forum_threads SET views = ? WHERE id = ?",
            {static_cast<std::int64_t>(20 + below(2000)), threadId});

    // Holds a 40-character summary of each floor so far, so a reply may quote the opening floor or
    // any earlier reply.
    std::vector<std::string> texts{forum_text::summary(forum_text::postHtml(text), 40)};
    for (int floor = 1; floor <= replies; ++floor) {
        // Each reply comes 5 to 184 minutes after the one before.
        minute += 5 + static_cast<std::int64_t>(below(180));
        auto typed = replyText(texts.at(below(texts.size())));
        std::vector<std::string> floorPictures;
        // Replies on board 4 get a picture one time in four.
        if (placement.board == 4 && below(4) == 0) {
            floorPictures.push_back(picture(fmt::format("floor-{}-{}", threadId, floor), "回复配图"));
        }
        store_.addFloor(threadId, someAuthor(), forum_text::postHtml(typed), false, timeAt(minute),
                        floorPictures);
        texts.push_back(forum_text::summary(forum_text::postHtml(typed), 40));
    }
    threads_.push_back(threadId);
    return threadId;
}

// Items take sort values in forum.json order; each poster votes with chance two in three for a
// random item, and the demo member votes the first item only when asked.
void ForumSeeder::seedVotes(std::int64_t threadId, const Json& vote, bool demoVotes) {
    std::vector<std::int64_t> items;
    int sort = 0;
    for (const auto& item : vote.at("items"))
        items.push_back(store_.addVoteItem(threadId, item.get<std::string>(), sort++));
    for (auto poster : posters_) {
        if (below(3) != 0)
            store_.vote(threadId, items.at(below(items.size())), poster, timeAt(kSeedDays * 24 * 60));
    }
    if (demoVotes && demo_ != 0) store_.vote(threadId, items.front(), demo_, timeAt(kSeedDays * 24 * 60));
}

std::int64_t ForumSeeder::seedListedThread(const Json& board, const ForumStore::Placement& placement,
                                           std::int64_t type, int indexOnBoard) {
    // A board marked "all" gets a picture on every thread, others on one in three.
    bool pictured = board.at("pictured") == "all" || below(3) == 0;
    // The first thread of a long-thread board gets the long floor count; others get 0 to 11
    // replies.
    int replies = board.value("longThread", false) && indexOnBoard == 0 ? kLongThreadFloors - 1
                                                                        : static_cast<int>(below(12));
    if (board.value("votes", false)) {
        const auto& votes = data_.at("votes");
        // Vote boards cycle through the votes by index, and only index 0 adds the demo member's
        // vote.
        const auto& vote = votes.at(static_cast<std::size_t>(indexOnBoard) % votes.size());
        auto title = vote.at("title").get<std::string>();
        auto threadId =
            seedThread(placement, type, title,
                       fmt::format("投票主题：{}欢迎大家参与投票，也可以在下面说说你的理由。", title),
                       pictured, replies);
        seedVotes(threadId, vote, indexOnBoard == 0);
        return threadId;
    }
    auto boardId = board.at("id").get<std::int64_t>();
    auto device = pick(data_.at("devices")).get<std::string>();
    // Titles are keyed by the board id written as a string, with {d} replaced by the chosen
    // device.
    auto title =
        replaced(pick(data_.at("titles").at(std::to_string(boardId))).get<std::string>(), "{d}", device);
    return seedThread(placement, type, title, threadText(device), pictured, replies);
}

void ForumSeeder::seedBoardThreads(const Json& board) {
    // The board's own threads take indices 0 to n-1 with no sub-board and no type, then each
    // sub-board whose parent is this board gets its threads.
    auto boardId = board.at("id").get<std::int64_t>();
    int onBoard = board.at("threads").get<int>();
    for (int i = 0; i < onBoard; ++i) seedListedThread(board, {boardId, 0}, 0, i);
    for (const auto& sub : data_.at("subBoards")) {
        if (sub.at("parent").get<std::int64_t>() == boardId) seedSubBoardThreads(board, sub);
    }
}

// Each type of a sub-board (and each sub-type) gets its own threads, so that
// every type filter finds some; "untyped" threads sit on the sub-board alone.
void ForumSeeder::seedSubBoardThreads(const Json& board, const Json& subBoard) {
    ForumStore::Placement placement{board.at("id").get<std::int64_t>(),
                                    subBoard.at("id").get<std::int64_t>()};
    int index = 1;  // not 0: the long thread and the demo member's vote stay on the board itself
    // Looks up the type id that seedBoards inserted, by sub-board and name, so seedBoards must run
    // first; index keeps counting across all types of the sub-board.
    auto seedTyped = [&](const Json& type) {
        auto typeId = db_.queryOne("SELECT id FROM forum_types WHERE board_id = ? AND name = ?",
                                   {placement.subBoard, type.at("name").get<std::string>()})
                          ->integer("id");
        for (int k = 0; k < type.value("threads", kThreadsPerType); ++k)
            seedListedThread(board, placement, typeId, index++);
    };
    for (const auto& type : subBoard.at("types")) {
        seedTyped(type);
        for (const auto& child : type.at("types")) seedTyped(child);
    }
    // Untyped threads come after the typed ones and keep counting the same index.
    for (int k = 0; k < subBoard.value("untyped", 0); ++k) seedListedThread(board, placement, 0, index++);
}

void ForumSeeder::seedThreads() {
    for (const auto& board : data_.at("boards")) seedBoardThreads(board);
}

// Collections and friendships are timed late() minutes after the end of the seeded span, so they
// follow every thread.
void ForumSeeder::seedDemoMember() {
    if (demo_ == 0) return;
    auto late = [this](std::int64_t minutes) { return timeAt(kSeedDays * 24 * 60 + minutes); };
    for (std::size_t i = kDemoCollectsEvery - 1; i < threads_.size(); i += kDemoCollectsEvery)
        store_.collect(demo_, threads_[i], late(1));

    auto demoGroup = FriendModule::defaultGroup(db_, demo_);
    std::vector<std::int64_t> groups;
    for (const auto& name : data_.at("groups"))
        groups.push_back(FriendModule::addGroup(db_, demo_, name.get<std::string>()));
    if (second_ != 0)
        FriendModule::befriend(db_, demo_, demoGroup, second_, FriendModule::defaultGroup(db_, second_),
                               late(2));
    // Poster i goes into the i-th group from forum.json, for as many groups as there are posters.
    for (std::size_t i = 0; i < groups.size() && i < posters_.size(); ++i) {
        FriendModule::befriend(db_, demo_, groups[i], posters_[i],
                               FriendModule::defaultGroup(db_, posters_[i]), late(3));
    }
    // The poster right after the befriended ones sends the demo member a friend request; at()
    // throws unless there are more posters than groups.
    FriendModule::request(db_, posters_.at(groups.size()), demo_, late(4));

    // One minute counter runs through private and then system messages, so they keep their
    // forum.json order in time.
    std::int64_t minute = 10;
    for (const auto& message : data_.at("messages")) {
        // Messages marked as from "second" fall back to the last poster when the second member is
        // missing.
        auto sender = message.at("from") == "second" && second_ != 0 ? second_ : posters_.back();
        auto id = MessageModule::sendPrivateMessage(db_, sender, demo_, message.at("text").get<std::string>(),
                                                    late(minute++));
        if (message.at("read").get<bool>())
            db_.run("UPDATE forum_messages SET is_read = 1 WHERE id = ?", {id});
    }
    for (const auto& message : data_.at("systemMessages")) {
        auto id = MessageModule::sendSystemMessage(db_, demo_, message.at("text").get<std::string>(),
                                                   late(minute++));
        if (message.at("read").get<bool>())
            db_.run("UPDATE forum_messages SET is_read = 1 WHERE id = ?", {id});
    }
}

}  // namespace server
