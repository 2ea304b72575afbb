#pragma once
// Keeps the serialised replies of read-only lists (the same for every
// visitor) by path and parameters, and drops them all whenever a change to
// one of the tables they are read from is committed.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/core/Api.h"

namespace server {

class Database;

class ReplyCache {
  public:
    ReplyCache(Database& db, std::vector<std::string> tables, std::size_t maxReplies = 512);
    ~ReplyCache();
    ReplyCache(const ReplyCache&) = delete;
    ReplyCache& operator=(const ReplyCache&) = delete;

    // `handler` wrapped: a kept reply answers at once; otherwise the handler
    // answers and a successful reply is kept. A refusal (ApiError) is never kept.
    Handler cached(Handler handler);

    std::size_t size() const;

  private:
    static std::string keyOf(const httplib::Request& request);
    void dropAll();

    Database& db_;
    const std::vector<std::string> tables_;
    const std::size_t maxReplies_;
    int listener_ = 0;

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::string> replies_;
    // Raised by every drop: a reply built from data read before a change
    // is not kept after it.
    std::uint64_t generation_ = 0;
};

}  // namespace server
