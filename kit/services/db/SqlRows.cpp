/*
 * Wraps a prepared SQLite statement that this object owns: next() steps it and records whether a
 * row is current, and each reader goes through readableIndex, which gives -1 without a statement,
 * a current row or an in-range column. close() finalizes the statement and tells the database, and
 * the destructor calls it.
 */
#include "services/db/SqlRows.h"

#include "foundation/TextHelpers.h"
#include "services/db/SqlDatabase.h"

#include <sqlite3.h>

namespace {
}

SqlRows::SqlRows(std::shared_ptr<SqlDatabase> database, sqlite3_stmt* statement)
    : m_database(std::move(database))
    , m_statement(statement)
{
}

SqlRows::~SqlRows()
{
    close();
}

bool SqlRows::next()
{
    if (!m_statement)
        return false;
    int code = sqlite3_step(m_statement);
    // SQLITE_DONE and errors both clear m_onRow, so reads after the last row give empty values.
    m_onRow = code == SQLITE_ROW;
    // SQLITE_DONE is the normal end and records no error.
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        m_database->setErrorFromDatabase();
    return m_onRow;
}

void SqlRows::close()
{
    if (!m_statement)
        return;
    sqlite3_finalize(m_statement);
    // Clearing the pointer makes a later close(), such as the destructor's, return early.
    m_statement = nullptr;
    m_onRow = false;
    m_database->resultSetDidClose(this);
}

int SqlRows::columnCount() const
{
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

int SqlRows::columnIndexForName(const std::string& name) const
{
    if (!m_statement)
        return -1;
    // The map is built on the first lookup; emplace keeps the first index, so for "SELECT a, A" a
    // lookup of "a" gives 0.
    if (m_columnIndexes.empty()) {
        const int count = sqlite3_column_count(m_statement);
        for (int i = 0; i < count; ++i) {
            if (const char* column = sqlite3_column_name(m_statement, i))
                m_columnIndexes.emplace(lowercasedAscii(column), i);
        }
    }
    auto found = m_columnIndexes.find(lowercasedAscii(name));
    return found == m_columnIndexes.end() ? -1 : found->second;
}

std::optional<std::string> SqlRows::columnNameForIndex(int index) const
{
    if (!m_statement || index < 0 || index >= columnCount())
        return std::nullopt;
    const char* name = sqlite3_column_name(m_statement, index);
    return name ? std::optional<std::string>(name) : std::nullopt;
}

int SqlRows::readableIndex(int index) const
{
    // Before the first next(), m_onRow is false, so every read gives -1 and then the empty value.
    return m_statement && m_onRow && index >= 0 && index < columnCount() ? index : -1;
}

bool SqlRows::columnIsNull(const std::string& name) const
{
    int index = readableIndex(name);
    // An unreadable or unknown column counts as null.
    return index < 0 || sqlite3_column_type(m_statement, index) == SQLITE_NULL;
}

std::optional<std::string> SqlRows::stringForColumnIndex(int index) const
{
    index = readableIndex(index);
    if (index < 0 || sqlite3_column_type(m_statement, index) == SQLITE_NULL)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    // The byte count is taken after sqlite3_column_text, so it gives the text's length and keeps
    // embedded NUL bytes.
    const int length = sqlite3_column_bytes(m_statement, index);
    return text ? std::string(text, static_cast<size_t>(length)) : std::string();
}

std::optional<std::string> SqlRows::stringForColumn(const std::string& name) const
{
    return stringForColumnIndex(columnIndexForName(name));
}

int SqlRows::intForColumn(const std::string& name) const
{
    int index = readableIndex(name);
    // 0 means either a stored 0 or an unreadable column; columnIsNull tells them apart.
    return index < 0 ? 0 : sqlite3_column_int(m_statement, index);
}

long long SqlRows::longLongIntForColumn(const std::string& name) const
{
    int index = readableIndex(name);
    return index < 0 ? 0 : sqlite3_column_int64(m_statement, index);
}

bool SqlRows::boolForColumn(const std::string& name) const
{
    return intForColumn(name) != 0;
}

double SqlRows::doubleForColumn(const std::string& name) const
{
    int index = readableIndex(name);
    return index < 0 ? 0 : sqlite3_column_double(m_statement, index);
}
