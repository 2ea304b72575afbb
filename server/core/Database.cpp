#include "server/core/Database.h"

#include <sqlite3.h>

#include <charconv>
#include <stdexcept>

#include <fmt/format.h>

namespace server {

namespace {

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

[[noreturn]] void throwError(sqlite3* db, std::string_view what) {
    throw std::runtime_error(fmt::format("database: {}: {}", what, sqlite3_errmsg(db)));
}

}  // namespace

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

std::string DbValue::toText() const {
    if (auto* number = std::get_if<std::int64_t>(&value_)) return std::to_string(*number);
    if (auto* real = std::get_if<double>(&value_)) return fmt::format("{}", *real);
    if (auto* text = std::get_if<std::string>(&value_)) return *text;
    return {};
}

const DbValue& DbRow::value(std::string_view column) const {
    for (std::size_t i = 0; i < names_->size(); ++i) {
        if ((*names_)[i] == column) return values_[i];
    }
    throw std::out_of_range(fmt::format("database: no column {}", column));
}

Database::Database(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("database: cannot open " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, 2000);
    execScript("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
}

Database::~Database() {
    sqlite3_close(db_);
}

void Database::execScript(const char* sql) {
    std::lock_guard lock(mutex_);
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("database: " + message);
    }
}

std::vector<DbRow> Database::query(std::string_view sql, const Params& params) {
    return execute(sql, params, nullptr, nullptr);
}

std::optional<DbRow> Database::queryOne(std::string_view sql, const Params& params) {
    auto rows = execute(sql, params, nullptr, nullptr);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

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

void Database::begin() {
    if (depth_++ == 0) execScript("BEGIN IMMEDIATE");
}

void Database::commit() {
    if (--depth_ == 0) execScript("COMMIT");
}

void Database::rollback() {
    if (--depth_ == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::vector<DbRow> Database::execute(std::string_view sql, const Params& params, std::int64_t* changes,
                                     std::int64_t* rowId) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        throwError(db_, "prepare");
    }
    Statement statement(raw);
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(raw)) {
        throw std::runtime_error(fmt::format("database: {} parameters for {}", params.size(), sql));
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        int index = static_cast<int>(i) + 1;
        const auto& value = params[i].storage();
        int rc = SQLITE_OK;
        if (auto* number = std::get_if<std::int64_t>(&value)) {
            rc = sqlite3_bind_int64(raw, index, *number);
        } else if (auto* real = std::get_if<double>(&value)) {
            rc = sqlite3_bind_double(raw, index, *real);
        } else if (auto* text = std::get_if<std::string>(&value)) {
            rc = sqlite3_bind_text64(raw, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            rc = sqlite3_bind_null(raw, index);
        }
        if (rc != SQLITE_OK) throwError(db_, "bind");
    }

    std::vector<DbRow> rows;
    std::shared_ptr<std::vector<std::string>> names;
    int columns = sqlite3_column_count(raw);
    for (;;) {
        int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throwError(db_, "step");
        if (!names) {
            names = std::make_shared<std::vector<std::string>>();
            for (int c = 0; c < columns; ++c) names->emplace_back(sqlite3_column_name(raw, c));
        }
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
                    row.values_.emplace_back(std::string(text ? text : "", sqlite3_column_bytes(raw, c)));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    if (changes) *changes = sqlite3_changes64(db_);
    if (rowId) *rowId = sqlite3_last_insert_rowid(db_);
    return rows;
}

}  // namespace server
