#pragma once
// The rows of a query, read one at a time: next() steps to the following row, then the
// column readers read the current one, by name or by index. Reading before the first next(),
// after the last row or an unknown column gives the reader's empty value.

#include "foundation/NSObject.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class SqlDatabase;
struct sqlite3_stmt;

class SqlRows : public NSObject {
public:
    ~SqlRows() override;
    std::string className() const override { return "SqlRows"; }

    // True while there is a row to read; false at the end and on an error (the database's
    // lastErrorMessage() then tells which).
    bool next();
    // Finishes the statement; later reads give empty values.
    void close();

    int columnCount() const;
    // -1 for a name no column has (names compare without regard to case, as SQLite's do).
    int columnIndexForName(const std::string& name) const;
    std::optional<std::string> columnNameForIndex(int index) const;
    bool columnIsNull(const std::string& name) const;

    // The column's value as text (a number as its decimal text); absent for NULL.
    std::optional<std::string> stringForColumn(const std::string& name) const;
    std::optional<std::string> stringForColumnIndex(int index) const;
    int intForColumn(const std::string& name) const;
    long long longLongIntForColumn(const std::string& name) const;
    bool boolForColumn(const std::string& name) const;
    double doubleForColumn(const std::string& name) const;

private:
    friend class SqlDatabase;
    SqlRows(std::shared_ptr<SqlDatabase> database, sqlite3_stmt* statement);
    int readableIndex(int index) const;
    int readableIndex(const std::string& name) const { return readableIndex(columnIndexForName(name)); }

    std::shared_ptr<SqlDatabase> m_database;
    sqlite3_stmt* m_statement { nullptr };
    bool m_onRow { false };
    // Lower-cased column name -> index, made on first lookup.
    mutable std::unordered_map<std::string, int> m_columnIndexes;
};
