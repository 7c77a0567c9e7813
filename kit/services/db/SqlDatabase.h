#pragma once
// A SQLite database file: made for a path, opened (which creates the file), used and closed.
// Values reach statements only as bound parameters; statement text is the caller's own.
// Main thread; one database object is never shared between threads. Failures are false or an
// absent result set, with the reason in lastErrorMessage().
//
//   auto db = SqlDatabase::databaseWithPath(path);
//   if (db->open()) {
//       db->executeUpdate("INSERT INTO Message (messageId,isRead) VALUES (:messageId,:isRead)",
//           { { "messageId", 7 }, { "isRead", false } });
//       db->close();
//   }

#include "foundation/NSObject.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class SqlRows;
struct sqlite3;
struct sqlite3_stmt;

class SqlDatabase : public NSObject {
public:
    // Not opened yet. An absent path is a temporary database on disk, an empty one in memory
    // (as SQLite names them).
    static std::shared_ptr<SqlDatabase> databaseWithPath(std::optional<std::string> path);
    ~SqlDatabase() override;
    std::string className() const override { return "SqlDatabase"; }

    const std::optional<std::string>& databasePath() const { return m_path; }

    // Opens for reading and writing, creating the file when it does not exist. Opening an open
    // database is success. A link at the path is not followed: opening fails (SQLITE_CANTOPEN),
    // so that no other program's file is written through one. While another connection (another
    // process) holds the file, a statement waits up to kBusyTimeoutMilliseconds for it.
    bool open();
    static constexpr int kBusyTimeoutMilliseconds = 5000;
    // Finishes every result set still open on it, then closes. Closing a closed database is success.
    bool close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs a text of one or more statements, with no parameters.
    bool executeStatements(const std::string& sql);
    // Runs one statement whose parameters are named (:name, @name or $name): each takes the
    // dictionary's value under its name. Numbers and booleans bind as numbers, texts as texts,
    // null as NULL; a list or object binds as its JSON text. A parameter without a value fails the
    // statement; entries no parameter names are left unused.
    bool executeUpdate(const std::string& sql, const nlohmann::json& parameters = nlohmann::json::object());
    // A query with named parameters as above; nullptr on failure. The set stays usable until it
    // is closed, the database is closed, or it is released.
    std::shared_ptr<SqlRows> executeQuery(const std::string& sql, const nlohmann::json& parameters = nlohmann::json::object());

    int lastErrorCode() const { return m_lastErrorCode; }
    const std::string& lastErrorMessage() const { return m_lastErrorMessage; }
    bool hadError() const { return m_lastErrorCode != 0; }
    // The last failure was a constraint refusing a row (a key already stored, ...).
    bool lastErrorIsConstraint() const;
    long long lastInsertRowId() const;

    // Reads the whole open file through SQLite's own check: what makes it no sound database
    // ("file is not a database", "database disk image is malformed", ...), or nothing. A file
    // that cannot be read for another reason (locked, not permitted) is not called damaged.
    std::optional<std::string> damageFound();
    int changes() const;

    sqlite3* sqliteHandle() const { return m_db; }

protected:
    explicit SqlDatabase(std::optional<std::string> path)
        : m_path(std::move(path))
    {
    }

private:
    friend class SqlRows;
    sqlite3_stmt* prepare(const std::string& sql, const nlohmann::json& parameters);
    bool bind(sqlite3_stmt* statement, const nlohmann::json& parameters);
    void setError(int code, std::string message);
    void setErrorFromDatabase();
    void clearError() { setError(0, {}); }
    void resultSetDidClose(SqlRows* set);

    std::optional<std::string> m_path;
    sqlite3* m_db { nullptr };
    int m_lastErrorCode { 0 };
    std::string m_lastErrorMessage;
    // Sets still open on this database, closed with it.
    std::vector<std::weak_ptr<SqlRows>> m_openResultSets;
};
