#pragma once
// Fills a fresh database with the sample forum from seed/forum.json: the
// sections, the nine boards with the tips board's sub-boards and types, forum
// posters, some 240 threads with floors (text composed deterministically from
// the file's sentences; every board list long enough to page), pictures drawn
// for them, votes, and the demo member's threads, collections, friends,
// friend request and messages.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/modules/ForumStore.h"

namespace server {

class Database;
struct SeedContext;

class ForumSeeder {
  public:
    ForumSeeder(Database& db, const SeedContext& seed);
    void run();

  private:
    using Json = nlohmann::json;

    void seedBoards();
    void seedPosters();
    void seedThreads();
    void seedBoardThreads(const Json& board);
    void seedSubBoardThreads(const Json& board, const Json& subBoard);
    std::int64_t seedListedThread(const Json& board, const ForumStore::Placement& placement,
                                  std::int64_t type, int indexOnBoard);
    std::int64_t seedThread(const ForumStore::Placement& placement, std::int64_t type,
                            const std::string& title, const std::string& text, bool pictured, int replies);
    void seedVotes(std::int64_t threadId, const Json& vote, bool demoVotes);
    void seedDemoMember();

    std::string threadText(const std::string& device);
    std::string replyText(const std::string& quoted);
    std::string picture(const std::string& name, const std::string& label);
    std::string timeAt(std::int64_t minutes) const;
    std::int64_t someAuthor();
    std::int64_t threadAuthor();
    std::uint32_t next();
    std::size_t below(std::size_t bound) { return next() % bound; }
    const Json& pick(const Json& array) { return array.at(below(array.size())); }

    Database& db_;
    const SeedContext& seed_;
    ForumStore store_;
    Json data_;
    std::uint64_t state_ = 0x2014'0601'5eedULL;
    std::chrono::sys_seconds origin_;
    std::vector<std::int64_t> posters_;
    std::vector<std::int64_t> authors_;
    std::vector<std::int64_t> threads_;
    std::int64_t demo_ = 0;
    std::int64_t second_ = 0;
};

}  // namespace server
