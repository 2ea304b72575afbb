/*
 * Memoises handlers' JSON replies, keyed by method, path and parameters, and empties itself
 * whenever the database reports a change to one of its tables. The constructor registers a change
 * listener and the destructor removes it, so the cache must not outlive the Database. cached wraps
 * a handler: a hit answers 200 from memory without running it, while a miss runs it and stores its
 * body. A generation counter, bumped by dropAll, keeps a reply computed across a change from being
 * stored.
 */
#include "server/core/ReplyCache.h"

#include <algorithm>

#include "server/core/Database.h"

namespace server {

namespace {

constexpr const char* kCachedReplyType = "application/json; charset=utf-8";

void appendSized(std::string& key, const std::string& text) {
    key += std::to_string(text.size());
    key += ':';
    key += text;
}

}  // namespace

ReplyCache::ReplyCache(Database& db, std::vector<std::string> tables, std::size_t maxReplies)
    : db_(db), tables_(std::move(tables)), maxReplies_(maxReplies) {
    // Listeners run on the database's writing thread after each commit; "*" means any table may
    // have changed.
    listener_ = db_.addChangeListener([this](const std::vector<std::string>& changed) {
        const bool touches = std::any_of(changed.begin(), changed.end(), [&](const std::string& table) {
            return table == "*" || std::find(tables_.begin(), tables_.end(), table) != tables_.end();
        });
        if (touches) dropAll();
    });
}

ReplyCache::~ReplyCache() {
    db_.removeChangeListener(listener_);
}

Handler ReplyCache::cached(Handler handler) {
    return [this, handler = std::move(handler)](Call& call) {
        const auto key = keyOf(call.request());
        // The generation is read under the same lock as the lookup, before the handler runs
        // unlocked.
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(mutex_);
            auto found = replies_.find(key);
            if (found != replies_.end()) {
                call.response().status = 200;
                call.response().set_content(found->second, kCachedReplyType);
                return;
            }
            generation = generation_;
        }
        handler(call);
        std::lock_guard lock(mutex_);
        // A change committed while the handler ran may have made its body stale, so that body is
        // not stored.
        if (generation != generation_) return;
        // Distinct parameters are endless: past the cap, start afresh.
        if (replies_.size() >= maxReplies_) replies_.clear();
        // Only the body is kept; a hit always answers status 200 with the JSON type.
        replies_.emplace(key, call.response().body);
    };
}

std::size_t ReplyCache::size() const {
    std::lock_guard lock(mutex_);
    return replies_.size();
}

// Path and parameters, each text prefixed by its length so that no two
// requests share a key.
std::string ReplyCache::keyOf(const httplib::Request& request) {
    // For example, GET /a with p=1 gives "3:GET2:/a1:p1:1". Without the lengths, name "ab" with
    // value "c" and name "a" with value "bc" would give the same key.
    std::string key;
    appendSized(key, request.method);
    appendSized(key, request.path);
    for (const auto& [name, value] : request.params) {
        appendSized(key, name);
        appendSized(key, value);
    }
    return key;
}

void ReplyCache::dropAll() {
    std::lock_guard lock(mutex_);
    // Bumping the generation voids the replies of handlers that are still running.
    ++generation_;
    replies_.clear();
}

}  // namespace server
