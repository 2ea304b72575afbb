#pragma once
// One SQLite connection shared by every handler. Statements take bound
// parameters only: values never become part of the SQL text.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

struct sqlite3;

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

// One result row; columns are read by name. An unknown name throws
// (a programming error, reported as a server error).
class DbRow {
  public:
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

    // Runs fixed statements without parameters (table definitions).
    void execScript(const char* sql);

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
        std::lock_guard lock(mutex_);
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
    void begin();
    void commit();
    void rollback();
    std::vector<DbRow> execute(std::string_view sql, const Params& params, std::int64_t* changes,
                               std::int64_t* rowId);

    std::recursive_mutex mutex_;
    sqlite3* db_ = nullptr;
    int depth_ = 0;
};

}  // namespace server
