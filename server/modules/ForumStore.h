#pragma once
// Reads and writes of the forum's boards, threads and floors over bound
// statements; the routes and the seeder share it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/core/Api.h"

namespace server {

class Database;

class ForumStore {
  public:
    using Json = nlohmann::json;

    // Which threads a board list shows: a section (cid), optionally one board
    // or sub-board of it (mid, 0 for the whole section), optionally a type and
    // its sub-types (typeId, below 1 for every type).
    struct ListFilter {
        std::int64_t section = 0;
        std::int64_t board = 0;
        std::int64_t type = -1;
        std::size_t summaryLength = 100;
    };

    // Where a new thread goes, resolved from the board number or sub-board
    // id that a composer sends.
    struct Placement {
        std::int64_t board = 0;
        std::int64_t subBoard = 0;
    };

    explicit ForumStore(Database& db) : db_(db) {}

    // The boards a section offers on its board bar: the sub-boards where the
    // section has them, else its boards; each with its types.
    Json menu(std::int64_t section);
    std::optional<Placement> placementFor(std::int64_t forumId);
    // The type when it belongs to the sub-board, else 0 (no type).
    std::int64_t typeFor(const Placement& placement, std::int64_t typeId);

    std::int64_t createThread(const Placement& placement, std::int64_t type, const std::string& title,
                              std::int64_t memberId, const std::string& createdAt);
    std::int64_t addFloor(std::int64_t threadId, std::int64_t memberId, const std::string& html, bool isFirst,
                          const std::string& createdAt, const std::vector<std::string>& pictures);
    std::int64_t addVoteItem(std::int64_t threadId, const std::string& item, int sort);
    void vote(std::int64_t threadId, std::int64_t itemId, std::int64_t memberId,
              const std::string& createdAt);
    void collect(std::int64_t memberId, std::int64_t threadId, const std::string& createdAt);

    // Thread rows for board lists; `viewer` is the member asking (0 when nobody).
    Json threadList(const ListFilter& filter, const Paging& paging, std::int64_t viewer);
    // Banner entries: the newest pictured threads of the focus board.
    Json focusPictures(std::int64_t count);
    // The floors of a thread in order, optionally only those of one poster.
    Json floors(std::int64_t threadId, std::optional<std::int64_t> poster, const Paging& paging);
    Json voteItems(std::int64_t threadId);
    // Rows of the member's own lists (threads started, replies written, collected).
    Json memberThreads(std::int64_t memberId, const Paging& paging);
    Json memberReplies(std::int64_t memberId, const Paging& paging);
    Json collections(std::int64_t memberId, const Paging& paging);

    bool threadExists(std::int64_t threadId);
    std::optional<std::int64_t> threadAuthor(std::int64_t threadId);
    std::string threadTitle(std::int64_t threadId);
    void countView(std::int64_t threadId);

    static const char* sectionNameOfBoard(std::int64_t board);

  private:
    Database& db_;
};

}  // namespace server
