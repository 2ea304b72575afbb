#pragma once
// A prepared SQLite statement with bound parameters. Internal to platform/store:
// values only ever reach SQL through bind().

#include <sqlite3.h>

#include <string>

#include "store/Model.h"
#include "store/Value.h"

namespace store {

class SqliteStatement {
  public:
    SqliteStatement(sqlite3* db, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return statement_ != nullptr; }
    // Binds `value` to the 1-based parameter `index`.
    bool bind(int index, const Value& value);
    bool bind(int index, std::int64_t number);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    bool run() { return step() == SQLITE_DONE; }
    void reset();

    // The 0-based column read as an attribute of `type`.
    Value column(int index, AttributeType type) const;
    std::int64_t integerColumn(int index) const { return sqlite3_column_int64(statement_, index); }
    std::string textColumn(int index) const;

  private:
    sqlite3_stmt* statement_ = nullptr;
};

// "name" with any double quote doubled: for names from the model only.
std::string quoted(const std::string& name);

}  // namespace store
