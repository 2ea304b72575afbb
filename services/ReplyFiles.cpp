/*
 * Queues reply writes on one shared Writer and lets a single global-queue task drain them in
 * order, so two writes never overlap. write records the newest reply of each file in pending and
 * queues a Job. drain pops jobs, writes each one outside the lock, then settles the file's pending
 * count. read answers from pending before it touches the disk. waitForWrites and
 * discardQueuedWrites sleep on the ended condition variable until draining, or the write under
 * way, stops.
 */
#include "services/ReplyFiles.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "base/KeyedArchive.h"
#include "base/Log.h"
#include "base/PropertyList.h"
#include "base/RunLoop.h"
#include "services/TamvoSingletonRegistry.h"

namespace {

struct Job {
    // Shared with the file's pending entry, so the queue and read use one copy of the reply.
    std::shared_ptr<const nlohmann::json> reply;
    std::filesystem::path file;
    ReplyFiles::Format format;
};

// The queue of writes, drained by one global-queue task at a time.
struct Writer {
    std::mutex mutex;
    std::condition_variable ended;
    std::deque<Job> queued;
    // The newest reply asked for each file and how many of its writes remain.
    std::map<std::filesystem::path, std::pair<std::shared_ptr<const nlohmann::json>, int>> pending;
    // Set when a drain task is posted and cleared once it finds the queue empty; write posts a
    // task only while this is false.
    bool draining = false;
    // True only while a popped job is being written outside the lock.
    bool writing = false;
    std::function<void()> beforeWrite;
};

Writer& writer() {
    static Writer* shared = new Writer;  // outlives the pool's last task at exit
    return *shared;
}

void writeNow(const Job& job) {
    bool written = job.format == ReplyFiles::Format::keyedArchive
                       ? base::KeyedArchive::archiveRootObject(*job.reply, job.file)
                       : base::plist::writeFile(job.file, base::plist::fromJson(*job.reply));
    if (!written) base::log("Reply not kept in {}", job.file.string());
}

// Ends one write of the file: the last one takes its reply off the pending list.
void settle(Writer& w, const std::filesystem::path& file) {
    auto entry = w.pending.find(file);
    // With two writes of one file queued the count is 2; after the first it is 1 and read still
    // answers the newer reply; after the second the entry goes and read uses the disk.
    if (entry != w.pending.end() && --entry->second.second == 0) w.pending.erase(entry);
}

void drain() {
    auto& w = writer();
    std::unique_lock lock(w.mutex);
    while (!w.queued.empty()) {
        Job job = std::move(w.queued.front());
        w.queued.pop_front();
        w.writing = true;
        // Copied under the lock, so setBeforeWriteForTesting may change the hook while it runs.
        auto beforeWrite = w.beforeWrite;
        // The hook and the file work run unlocked, so write and read callers are not held by disk
        // I/O.
        lock.unlock();
        if (beforeWrite) beforeWrite();
        writeNow(job);
        lock.lock();
        w.writing = false;
        settle(w, job.file);
        w.ended.notify_all();
    }
    // Cleared under the same lock that saw the queue empty, so a write that arrives afterwards
    // posts a new drain.
    w.draining = false;
    w.ended.notify_all();
}

// A fresh start (and the program's end) lets every queued reply reach its file.
[[maybe_unused]] const bool replyFilesRegistered = TamvoSingletonRegistry::add([] {
    ReplyFiles::waitForWrites();
    ReplyFiles::setBeforeWriteForTesting(nullptr);
});

}  // namespace

void ReplyFiles::write(nlohmann::json reply, const std::filesystem::path& file, Format format) {
    // Returns before pending is touched, so read keeps answering any earlier reply.
    if (reply.is_null()) return;
    auto shared = std::make_shared<const nlohmann::json>(std::move(reply));
    auto& w = writer();
    std::lock_guard lock(w.mutex);
    auto& entry = w.pending[file];
    // The newest reply replaces the entry even while older jobs wait; each job still writes its
    // own reply, in order.
    entry.first = shared;
    ++entry.second;
    w.queued.push_back(Job{std::move(shared), file, format});
    if (w.draining) return;
    w.draining = true;
    base::globalQueue().async(drain);
}

std::optional<nlohmann::json> ReplyFiles::read(const std::filesystem::path& file, Format format) {
    {
        auto& w = writer();
        std::lock_guard lock(w.mutex);
        // A pending reply is returned whatever format was asked.
        if (auto entry = w.pending.find(file); entry != w.pending.end()) return *entry->second.first;
    }
    if (format == Format::keyedArchive) return base::KeyedArchive::unarchiveObject(file);
    auto value = base::plist::readFile(file);
    if (!value) return std::nullopt;
    return base::plist::toJson(*value);
}

std::size_t ReplyFiles::writesUnderWay() {
    auto& w = writer();
    std::lock_guard lock(w.mutex);
    return w.queued.size() + (w.writing ? 1 : 0);
}

void ReplyFiles::waitForWrites() {
    auto& w = writer();
    std::unique_lock lock(w.mutex);
    w.ended.wait(lock, [&] { return !w.draining; });
}

void ReplyFiles::discardQueuedWrites() {
    auto& w = writer();
    std::unique_lock lock(w.mutex);
    // Settling each dropped job keeps pending from answering replies that will never be written.
    for (const auto& job : w.queued) settle(w, job.file);
    w.queued.clear();
    // The write under way is not stopped, only waited for.
    w.ended.wait(lock, [&] { return !w.writing; });
}

void ReplyFiles::setBeforeWriteForTesting(std::function<void()> hook) {
    auto& w = writer();
    std::lock_guard lock(w.mutex);
    w.beforeWrite = std::move(hook);
}
