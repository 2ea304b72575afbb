/*
 * Wraps one prepared SQLite statement. The constructor compiles the SQL, bind() sets parameters,
 * and step() or run() executes. The column readers decode the current row, and reset() readies the
 * statement for another run. A statement that failed to compile holds null, which isValid()
 * reports.
 */
#include "store/SqliteStatement.h"

namespace store {

SqliteStatement::SqliteStatement(sqlite3* db, const std::string& sql) {
    // The byte count includes the terminating nul of c_str(), which SQLite accepts as the end of
    // the text.
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size() + 1), &statement_, nullptr) !=
        SQLITE_OK) {
        // Any partly made statement is released and the pointer is left null, so isValid() is
        // false and the destructor's finalize does nothing.
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

bool SqliteStatement::bind(int index, const Value& value) {
    int result = std::visit(
        [&](const auto& v) -> int {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return sqlite3_bind_null(statement_, index);
            } else if constexpr (std::is_same_v<T, std::string>) {
                // SQLITE_TRANSIENT makes SQLite copy the bytes, so the bound value need not
                // outlive this call.
                return sqlite3_bind_text64(statement_, index, v.data(), v.size(), SQLITE_TRANSIENT,
                                           SQLITE_UTF8);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return sqlite3_bind_int64(statement_, index, v);
            } else if constexpr (std::is_same_v<T, double>) {
                return sqlite3_bind_double(statement_, index, v);
            } else {
                // An empty blob is still a blob, not NULL.
                return v.empty()
                           ? sqlite3_bind_zeroblob(statement_, index, 0)
                           : sqlite3_bind_blob64(statement_, index, v.data(), v.size(), SQLITE_TRANSIENT);
            }
        },
        value);
    return result == SQLITE_OK;
}

bool SqliteStatement::bind(int index, std::int64_t number) {
    return sqlite3_bind_int64(statement_, index, number) == SQLITE_OK;
}

int SqliteStatement::step() {
    return sqlite3_step(statement_);
}

void SqliteStatement::reset() {
    sqlite3_reset(statement_);
    // Clearing the bindings as well means a rerun never reuses a parameter left from the previous
    // run.
    sqlite3_clear_bindings(statement_);
}

Value SqliteStatement::column(int index, AttributeType type) const {
    // A NULL column reads as absent for every type; without this check SQLite would convert it to
    // 0 or empty text.
    if (sqlite3_column_type(statement_, index) == SQLITE_NULL) return {};
    switch (type) {
        case AttributeType::text:
            return textColumn(index);
        case AttributeType::integer:
            return static_cast<std::int64_t>(sqlite3_column_int64(statement_, index));
        case AttributeType::real:
            return sqlite3_column_double(statement_, index);
        case AttributeType::data: {
            const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, index));
            int length = sqlite3_column_bytes(statement_, index);
            // A zero-length blob comes back as a null pointer, which is read as empty data rather
            // than absent.
            return bytes ? Data(bytes, bytes + length) : Data();
        }
    }
    return {};
}

std::string SqliteStatement::textColumn(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    int length = sqlite3_column_bytes(statement_, index);
    // Taking the length from sqlite3_column_bytes keeps text with embedded nul bytes whole.
    return text ? std::string(text, static_cast<size_t>(length)) : std::string();
}

// Example: the name a"b becomes "a""b".
std::string quoted(const std::string& name) {
    std::string text = "\"";
    for (char c : name) {
        if (c == '"') text.push_back('"');
        text.push_back(c);
    }
    text.push_back('"');
    return text;
}

}  // namespace store
