#pragma once
// Keeps server replies in files without holding the main thread. Encoding a
// reply and writing it (to a temporary file in the same folder, flushed, then
// renamed over the old one) run on the global queue, one write at a time in
// the order they were asked, so a file is replaced whole or not at all and an
// older reply never lands over a newer one. Until its write is done, a read
// of that file answers the reply waiting to be written, so a read that comes
// later always sees it.
//
// Two formats: a keyed archive of the reply (the detail and filter caches)
// and a property list of it (the category list, home feed, region tree and
// payment methods).

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>

class ReplyFiles {
  public:
    enum class Format { keyedArchive, propertyList };

    // Queues the write; returns at once. A null reply writes nothing.
    static void write(nlohmann::json reply, const std::filesystem::path& file, Format format);
    // The reply waiting to be written to `file`, else what the file holds
    // (nullopt when missing, unreadable or of the other format).
    static std::optional<nlohmann::json> read(const std::filesystem::path& file, Format format);

    // Writes queued or under way.
    static std::size_t writesUnderWay();
    // Blocks until every queued write has ended (tests; the program's end).
    static void waitForWrites();
    // Drops the queued writes and waits for the one under way, so files
    // deleted next stay deleted (清除缓存).
    static void discardQueuedWrites();

    // Runs on the writing thread just before each write (tests hold a write there).
    static void setBeforeWriteForTesting(std::function<void()> hook);
};
