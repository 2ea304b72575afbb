/*
 * Wraps SQLite with one writer connection, used under `writerMutex_`, and a pool of reading
 * connections opened on demand and reused. Each connection keeps its prepared statements keyed by
 * SQL text, and while preparing one it learns from the authoriser which tables the statement
 * writes. `execute` sends a plain read to a reader, and sends everything else to the writer: a
 * write, a read inside this thread's transaction, and any statement when readers cannot share the
 * file. Tables written are announced to the change listeners, sorted and deduplicated, either at
 * once or when the outermost of the nested transactions commits.
 */
#include "server/core/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

namespace server {

namespace {

// Lets `Statement` finalize its SQLite statement when the owning pointer goes away.
struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// Statements kept per connection; past this many (SQL built with a varying
// number of placeholders) the connection starts its collection afresh.
constexpr std::size_t kKeptStatements = 256;

// The message comes from `sqlite3_errmsg`, which reports the connection's latest failure, so this
// must be called before anything else runs on `db`.
[[noreturn]] void throwError(sqlite3* db, std::string_view what) {
    throw std::runtime_error(fmt::format("database: {}: {}", what, sqlite3_errmsg(db)));
}

// The count must match exactly, or this throws before anything is bound. A statement with `?1` and
// `?2` takes two params, bound in order; any value that is not an integer, real or text binds
// NULL.
void bindAll(sqlite3* db, sqlite3_stmt* raw, std::string_view sql, const Database::Params& params) {
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(raw)) {
        throw std::runtime_error(fmt::format("database: {} parameters for {}", params.size(), sql));
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so `params[0]` binds to index 1.
        int index = static_cast<int>(i) + 1;
        const auto& value = params[i].storage();
        int rc = SQLITE_OK;
        if (auto* number = std::get_if<std::int64_t>(&value)) {
            rc = sqlite3_bind_int64(raw, index, *number);
        } else if (auto* real = std::get_if<double>(&value)) {
            rc = sqlite3_bind_double(raw, index, *real);
        } else if (auto* text = std::get_if<std::string>(&value)) {
            // `SQLITE_TRANSIENT` makes SQLite copy the text, so `params` need not outlive the run.
            rc = sqlite3_bind_text64(raw, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            rc = sqlite3_bind_null(raw, index);
        }
        if (rc != SQLITE_OK) throwError(db, "bind");
    }
}

}  // namespace

// A real is truncated toward zero, so 2.9 gives 2. Text gives its leading digits: "42abc" gives
// 42, while "abc" or " 7" leaves `number` at 0. NULL gives 0.
std::int64_t DbValue::toInteger() const {
    if (auto* number = std::get_if<std::int64_t>(&value_)) return *number;
    if (auto* real = std::get_if<double>(&value_)) return static_cast<std::int64_t>(*real);
    if (auto* text = std::get_if<std::string>(&value_)) {
        std::int64_t number = 0;
        std::from_chars(text->data(), text->data() + text->size(), number);
        return number;
    }
    return 0;
}

// Like `toInteger`: text that `from_chars` cannot read at its start gives 0.0, and so does NULL.
double DbValue::toReal() const {
    if (auto* number = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*number);
    if (auto* real = std::get_if<double>(&value_)) return *real;
    if (auto* text = std::get_if<std::string>(&value_)) {
        double number = 0;
        std::from_chars(text->data(), text->data() + text->size(), number);
        return number;
    }
    return 0;
}

// A real prints in fmt's shortest round-trip form, so 0.1 gives "0.1". NULL gives an empty string.
std::string DbValue::toText() const {
    if (auto* number = std::get_if<std::int64_t>(&value_)) return std::to_string(*number);
    if (auto* real = std::get_if<double>(&value_)) return fmt::format("{}", *real);
    if (auto* text = std::get_if<std::string>(&value_)) return *text;
    return {};
}

// A linear search over the shared column names; when two columns share a name, the first one wins.
// An unknown name throws `std::out_of_range`.
const DbValue& DbRow::value(std::string_view column) const {
    for (std::size_t i = 0; i < names_->size(); ++i) {
        if ((*names_)[i] == column) return values_[i];
    }
    throw std::out_of_range(fmt::format("database: no column {}", column));
}

// One SQLite connection with its prepared statements, each with the tables
// it writes (learnt from the authoriser while it is prepared).
class Database::SqlConnection {
  public:
    // `names` is shared by every row this statement yields. `writes` holds the sorted, distinct
    // tables it modifies.
    struct Prepared {
        Statement statement;
        std::shared_ptr<const std::vector<std::string>> names;
        std::vector<std::string> writes;
        bool readOnly = true;
    };

    // `sqlite3_open_v2` can hand back a handle even when it fails, so that handle is closed before
    // throwing. A locked database is retried for up to 2000 ms before a call fails as busy.
    SqlConnection(const std::filesystem::path& file, bool reader) {
        turnOffMemoryStatistics();
        // A reading connection serves one thread at a time (the pool hands it
        // over under its lock), so SQLite's own lock around every call on it,
        // a column read included, is left out.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (reader ? SQLITE_OPEN_NOMUTEX : 0);
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("database: cannot open " + file.string() + ": " + message);
        }
        sqlite3_busy_timeout(db_, 2000);
        exec(reader ? "PRAGMA foreign_keys = ON; PRAGMA query_only = ON;"
                    : "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
        sqlite3_set_authorizer(db_, &SqlConnection::noteWrite, this);
    }
    // Statements are finalized first, so that `sqlite3_close_v2` closes the handle now rather than
    // leaving it open until they go.
    ~SqlConnection() {
        statements_.clear();
        sqlite3_close_v2(db_);
    }

    sqlite3* handle() const { return db_; }

    // SQLite counts every allocation under one global mutex, which the
    // reading connections of the workers then queue on. Only possible before
    // SQLite starts; where the process started it already (a test that runs
    // the server beside the program), the counting stays on.
    static void turnOffMemoryStatistics() {
        // A function-local static runs its initialiser once, even across threads. The result of
        // `sqlite3_config` is ignored because it fails once SQLite has started.
        static const bool once = [] {
            sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
            return true;
        }();
        (void)once;
    }

    // `sqlite3_exec` may run several `;`-separated statements; its error text must be freed with
    // `sqlite3_free`.
    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error("database: " + message);
        }
    }

    // The statement for `sql`, reset and ready to bind.
    Prepared& prepare(std::string_view sql) {
        // A lookup by `string_view` (see `TextHash`) builds no string when the statement is
        // already kept.
        auto found = statements_.find(sql);
        if (found != statements_.end()) return found->second;
        // The 257th distinct SQL text drops all 256 kept statements and starts the collection
        // again from empty.
        if (statements_.size() >= kKeptStatements) statements_.clear();
        // The authoriser appends to this list during `sqlite3_prepare_v3`, so entries left from an
        // earlier prepare must go first.
        preparingWrites_.clear();
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw,
                               nullptr) != SQLITE_OK) {
            throwError(db_, "prepare");
        }
        Prepared prepared;
        prepared.statement.reset(raw);
        prepared.readOnly = sqlite3_stmt_readonly(raw) != 0;
        // Sort plus `unique` removes duplicates, so {"b","a","b"} becomes {"a","b"}.
        std::sort(preparingWrites_.begin(), preparingWrites_.end());
        preparingWrites_.erase(std::unique(preparingWrites_.begin(), preparingWrites_.end()),
                               preparingWrites_.end());
        prepared.writes = std::move(preparingWrites_);
        auto names = std::make_shared<std::vector<std::string>>();
        for (int c = 0; c < sqlite3_column_count(raw); ++c) names->emplace_back(sqlite3_column_name(raw, c));
        prepared.names = std::move(names);
        // `unordered_map` nodes keep their address when the table rehashes, so the returned
        // reference stays valid until the entry is cleared.
        return statements_.emplace(std::string(sql), std::move(prepared)).first->second;
    }

  private:
    // Never denies an action. It records the target table of each insert, update or delete seen
    // while a statement is prepared, and skips actions that have no table.
    static int noteWrite(void* self, int action, const char* table, const char*, const char*, const char*) {
        if ((action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) && table) {
            static_cast<SqlConnection*>(self)->preparingWrites_.emplace_back(table);
        }
        return SQLITE_OK;
    }

    // `is_transparent` together with `std::equal_to<>` lets `statements_.find` take a
    // `string_view`.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Prepared, TextHash, std::equal_to<>> statements_;
    std::vector<std::string> preparingWrites_;
};

namespace {

// Leaves a kept statement ready for its next use, however its run ended.
struct StatementReset {
    sqlite3_stmt* statement;
    // This also runs when bind or step throws, so a kept statement is never left mid-run or still
    // holding old bindings.
    ~StatementReset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

}  // namespace

// `":memory:"` and an empty path each give every connection its own private database, so separate
// readers would not see the writer's data.
Database::Database(const std::filesystem::path& file)
    : file_(file), readersShareFile_(file != ":memory:" && !file.empty()) {
    writer_ = std::make_unique<SqlConnection>(file, false);
}

Database::~Database() = default;

// A script may touch any table, so the wildcard "*" is announced.
void Database::execScript(const char* sql) {
    std::lock_guard lock(writerMutex_);
    writer_->exec(sql);
    noteChanges({"*"});
}

// Returns the id that was assigned, then advances it, so each listener added gets a distinct id.
int Database::addChangeListener(ChangeListener listener) {
    std::lock_guard lock(listenersMutex_);
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

// An id that is not registered removes nothing.
void Database::removeChangeListener(int id) {
    std::lock_guard lock(listenersMutex_);
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

std::vector<DbRow> Database::query(std::string_view sql, const Params& params) {
    return execute(sql, params, nullptr, nullptr);
}

// The whole query is run, and only its first row is kept.
std::optional<DbRow> Database::queryOne(std::string_view sql, const Params& params) {
    auto rows = execute(sql, params, nullptr, nullptr);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

// Passing `changes` sends the statement to the writer.
std::int64_t Database::run(std::string_view sql, const Params& params) {
    std::int64_t changes = 0;
    execute(sql, params, &changes, nullptr);
    return changes;
}

std::int64_t Database::insert(std::string_view sql, const Params& params) {
    std::int64_t rowId = 0;
    execute(sql, params, nullptr, &rowId);
    return rowId;
}

// Only the outermost `begin` issues `BEGIN IMMEDIATE`, which takes SQLite's write lock at once.
// Recording the thread makes that thread's reads go to the writer, where its uncommitted changes
// are visible.
void Database::begin() {
    if (depth_++ == 0) {
        writer_->exec("BEGIN IMMEDIATE");
        transactionThread_ = std::this_thread::get_id();
    }
}

// Changes are announced only when the outermost level commits, once the data is final.
void Database::commit() {
    if (--depth_ == 0) {
        writer_->exec("COMMIT");
        transactionThread_ = std::thread::id();
        announce(std::exchange(pendingChanges_, {}));
    }
}

// Pending changes are dropped, so listeners never hear of rolled-back writes. The result of
// `ROLLBACK` is not checked.
void Database::rollback() {
    if (--depth_ == 0) {
        sqlite3_exec(writer_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        transactionThread_ = std::thread::id();
        pendingChanges_.clear();
    }
}

bool Database::inTransactionHere() const {
    return transactionThread_.load() == std::this_thread::get_id();
}

// Under the writer lock: a change inside a transaction is announced at its commit.
void Database::noteChanges(const std::vector<std::string>& tables) {
    // Inside a transaction, tables only accumulate here (with duplicates) until commit.
    if (tables.empty()) return;
    if (depth_ > 0) {
        pendingChanges_.insert(pendingChanges_.end(), tables.begin(), tables.end());
    } else {
        announce(tables);
    }
}

// Listeners run on the calling thread with `listenersMutex_` held, and each receives every
// distinct table once, in sorted order.
void Database::announce(std::vector<std::string> tables) {
    if (tables.empty()) return;
    std::sort(tables.begin(), tables.end());
    tables.erase(std::unique(tables.begin(), tables.end()), tables.end());
    std::lock_guard lock(listenersMutex_);
    for (const auto& [id, listener] : listeners_) listener(tables);
}

// Reuses the reader returned most recently. When none is idle, a new one is opened outside the
// lock, so the pool grows to as many readers as are ever in use at once.
std::unique_ptr<Database::SqlConnection> Database::takeReader() {
    {
        std::lock_guard lock(readersMutex_);
        if (!idleReaders_.empty()) {
            auto reader = std::move(idleReaders_.back());
            idleReaders_.pop_back();
            return reader;
        }
    }
    return std::make_unique<SqlConnection>(file_, true);
}

void Database::returnReader(std::unique_ptr<SqlConnection> reader) {
    std::lock_guard lock(readersMutex_);
    idleReaders_.push_back(std::move(reader));
}

// A `changes` or `rowId` request always means a write, so such statements skip the reader step.
std::vector<DbRow> Database::execute(std::string_view sql, const Params& params, std::int64_t* changes,
                                     std::int64_t* rowId) {
    // Reads outside this thread's transaction go to a reading connection;
    // a statement that turns out to write goes to the writer.
    if (changes || rowId || !readersShareFile_ || inTransactionHere()) {
        return executeOnWriter(sql, params, changes, rowId);
    }
    auto reader = takeReader();
    auto& prepared = reader->prepare(sql);
    // The writing statement stays kept in this reader's collection, so the same SQL finds it there
    // next time and is sent to the writer again.
    if (!prepared.readOnly) {
        returnReader(std::move(reader));
        return executeOnWriter(sql, params, changes, rowId);
    }
    std::vector<DbRow> rows;
    {
        StatementReset reset{prepared.statement.get()};
        bindAll(reader->handle(), prepared.statement.get(), sql, params);
        // If bind or step throws, the reader is destroyed instead of being returned to the pool.
        rows = readRows(reader->handle(), prepared.statement.get(), prepared.names);
    }
    returnReader(std::move(reader));
    return rows;
}

std::vector<DbRow> Database::executeOnWriter(std::string_view sql, const Params& params,
                                             std::int64_t* changes, std::int64_t* rowId) {
    // The lock covers prepare, step and the reads of changes and row id, so no other write can
    // change those counts in between.
    std::lock_guard lock(writerMutex_);
    auto& prepared = writer_->prepare(sql);
    std::vector<DbRow> rows;
    {
        StatementReset reset{prepared.statement.get()};
        bindAll(writer_->handle(), prepared.statement.get(), sql, params);
        rows = readRows(writer_->handle(), prepared.statement.get(), prepared.names);
    }
    if (changes) *changes = sqlite3_changes64(writer_->handle());
    if (rowId) *rowId = sqlite3_last_insert_rowid(writer_->handle());
    // Outside a transaction, this calls the listeners while `writerMutex_` is still held.
    noteChanges(prepared.writes);
    return rows;
}

// Steps until `SQLITE_DONE`; any code other than `SQLITE_ROW` throws. A BLOB column goes through
// the text branch.
std::vector<DbRow> Database::readRows(sqlite3* db, sqlite3_stmt* raw,
                                      const std::shared_ptr<const std::vector<std::string>>& names) {
    std::vector<DbRow> rows;
    const int columns = sqlite3_column_count(raw);
    for (;;) {
        int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throwError(db, "step");
        DbRow row;
        row.names_ = names;
        row.values_.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(raw, c)) {
                case SQLITE_INTEGER:
                    row.values_.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(raw, c)));
                    break;
                case SQLITE_FLOAT:
                    row.values_.emplace_back(sqlite3_column_double(raw, c));
                    break;
                case SQLITE_NULL:
                    row.values_.emplace_back(nullptr);
                    break;
                default: {
                    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
                    // `sqlite3_column_bytes` is called after `sqlite3_column_text`, so it reports
                    // the text's length, and embedded zero bytes are kept.
                    row.values_.emplace_back(std::string(text ? text : "", sqlite3_column_bytes(raw, c)));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace server
