#pragma once
// The database of every handler: one writing SQLite connection, and
// reading connections (one per thread reading at the same moment, over WAL)
// so that reads neither wait for each other nor for a writer. Statements
// take bound parameters only: values never become part of the SQL text.
// Prepared statements are kept per connection, by SQL text.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// One bound parameter or one column value.
class DbValue {
  public:
    using Storage = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

    DbValue() : value_(nullptr) {}
    DbValue(std::nullptr_t) : value_(nullptr) {}
    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    DbValue(T number) : value_(static_cast<std::int64_t>(number)) {}
    DbValue(double number) : value_(number) {}
    DbValue(const char* text) : value_(std::string(text)) {}
    DbValue(std::string text) : value_(std::move(text)) {}
    DbValue(std::string_view text) : value_(std::string(text)) {}
    template <class T>
    DbValue(const std::optional<T>& maybe) : value_(nullptr) {
        if (maybe) *this = DbValue(*maybe);
    }

    const Storage& storage() const { return value_; }
    bool isNull() const { return std::holds_alternative<std::nullptr_t>(value_); }
    std::int64_t toInteger() const;
    double toReal() const;
    std::string toText() const;

  private:
    Storage value_;
};

// One result row; columns are read by name (an unknown name throws: a
// programming error, reported as a server error) or, in hot paths, by their
// place in the SELECT list.
class DbRow {
  public:
    const DbValue& at(std::size_t index) const { return values_.at(index); }
    std::int64_t integer(std::string_view column) const { return value(column).toInteger(); }
    double real(std::string_view column) const { return value(column).toReal(); }
    std::string text(std::string_view column) const { return value(column).toText(); }
    bool isNull(std::string_view column) const { return value(column).isNull(); }
    const DbValue& value(std::string_view column) const;

  private:
    friend class Database;
    std::shared_ptr<const std::vector<std::string>> names_;
    std::vector<DbValue> values_;
};

class Database {
  public:
    using Params = std::vector<DbValue>;

    // Opens (creating) the file; ":memory:" gives a private in-memory database.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs fixed statements without parameters (table definitions); counts
    // as a change of every table.
    void execScript(const char* sql);

    // Called with the names of the tables a statement or transaction changed,
    // once the change is committed (a name "*": any table may have changed).
    // Listeners run on the writing thread and must not write.
    using ChangeListener = std::function<void(const std::vector<std::string>& tables)>;
    int addChangeListener(ChangeListener listener);
    void removeChangeListener(int id);

    std::vector<DbRow> query(std::string_view sql, const Params& params = {});
    std::optional<DbRow> queryOne(std::string_view sql, const Params& params = {});
    // Runs a changing statement; returns the number of changed rows.
    std::int64_t run(std::string_view sql, const Params& params = {});
    // Runs an INSERT; returns the new row id.
    std::int64_t insert(std::string_view sql, const Params& params = {});

    // Runs `work` in one transaction under the connection lock: rolled back
    // when it throws. Statements inside may call query/run freely.
    template <class Work>
    auto transaction(Work&& work) -> decltype(work()) {
        std::lock_guard lock(writerMutex_);
        begin();
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                commit();
            } else {
                auto result = work();
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

  private:
    class SqlConnection;

    void begin();
    void commit();
    void rollback();
    void noteChanges(const std::vector<std::string>& tables);
    void announce(std::vector<std::string> tables);
    bool inTransactionHere() const;
    std::unique_ptr<SqlConnection> takeReader();
    void returnReader(std::unique_ptr<SqlConnection> reader);
    std::vector<DbRow> execute(std::string_view sql, const Params& params, std::int64_t* changes,
                               std::int64_t* rowId);
    static std::vector<DbRow> readRows(sqlite3* db, sqlite3_stmt* statement,
                                       const std::shared_ptr<const std::vector<std::string>>& names);
    std::vector<DbRow> executeOnWriter(std::string_view sql, const Params& params, std::int64_t* changes,
                                       std::int64_t* rowId);

    const std::filesystem::path file_;
    // ":memory:" is private to one connection: everything runs on the writer.
    const bool readersShareFile_;

    std::recursive_mutex writerMutex_;
    std::unique_ptr<SqlConnection> writer_;
    int depth_ = 0;
    std::atomic<std::thread::id> transactionThread_{};
    std::vector<std::string> pendingChanges_;

    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqlConnection>> idleReaders_;

    std::mutex listenersMutex_;
    std::vector<std::pair<int, ChangeListener>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace server
