/*
 * Wraps one SQLite connection: open() makes the handle, prepare() and bind() turn statement text
 * and a JSON dictionary of named values into a ready statement, and executeUpdate() or
 * executeQuery() run it. Each call leaves its outcome in the last error code and message, which
 * are cleared on success. Result sets are kept as weak pointers so that close() can finish them
 * before it releases the handle.
 */
#include "services/db/SqlDatabase.h"

#include "services/db/SqlRows.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>

#include <sys/stat.h>

std::shared_ptr<SqlDatabase> SqlDatabase::databaseWithPath(std::optional<std::string> path)
{
    return std::shared_ptr<SqlDatabase>(new SqlDatabase(std::move(path)));
}

SqlDatabase::~SqlDatabase()
{
    close();
}

bool SqlDatabase::open()
{
    if (m_db)
        return true;
    const std::string path = m_path.value_or("");
    struct stat link {};
    // lstat looks at the path itself, not at its target, so a symbolic link is caught here; a file
    // that does not exist fails lstat and is created below.
    if (!path.empty() && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        setError(SQLITE_CANTOPEN, "the database's path is a link, which is not followed");
        return false;
    }
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        // A failed open can still yield a handle that carries the reason; it is closed here, and
        // closing null does nothing.
        setError(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        sqlite3_close_v2(db);
        return false;
    }
    // Another process on the same file (a second instance on the same home) holds it only for
    // one statement: a statement waits for it rather than failing with "database is locked".
    sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
    m_db = db;
    clearError();
    return true;
}

bool SqlDatabase::close()
{
    if (!m_db)
        return true;
    // The list is moved out before the sets close, so any call back into resultSetDidClose during
    // a close edits an emptied list and not the one being walked.
    auto sets = std::move(m_openResultSets);
    m_openResultSets.clear();
    for (auto& weak : sets) {
        if (auto set = weak.lock())
            set->close();
    }
    int code = sqlite3_close(m_db);
    if (code != SQLITE_OK) {
        // Statements not finished by their owners; the handle goes once they are.
        setErrorFromDatabase();
        sqlite3_close_v2(m_db);
    }
    // The handle is forgotten either way, so isOpen() is false even after a failed close.
    m_db = nullptr;
    return code == SQLITE_OK;
}

bool SqlDatabase::executeStatements(const std::string& sql)
{
    if (!m_db) {
        setError(SQLITE_MISUSE, "the database is not open");
        return false;
    }
    char* message = nullptr;
    // sqlite3_exec runs the statements in turn and stops at the first failure; SQLite allocates
    // the message, and it is freed here.
    int code = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        setError(code, message ? message : sqlite3_errstr(code));
        sqlite3_free(message);
        return false;
    }
    clearError();
    return true;
}

bool SqlDatabase::executeUpdate(const std::string& sql, const nlohmann::json& parameters)
{
    sqlite3_stmt* statement = prepare(sql, parameters);
    if (!statement)
        return false;
    int code = sqlite3_step(statement);
    // Rows of a statement that returns some are not wanted here.
    while (code == SQLITE_ROW)
        code = sqlite3_step(statement);
    // Only SQLITE_DONE is success; any other code stops the loop and is recorded.
    const bool done = code == SQLITE_DONE;
    if (done)
        clearError();
    else
        setErrorFromDatabase();
    sqlite3_finalize(statement);
    return done;
}

std::shared_ptr<SqlRows> SqlDatabase::executeQuery(const std::string& sql, const nlohmann::json& parameters)
{
    sqlite3_stmt* statement = prepare(sql, parameters);
    if (!statement)
        return nullptr;
    clearError();
    // The statement passes to the new set together with this database, and is not finalized here.
    auto set = std::shared_ptr<SqlRows>(new SqlRows(self<SqlDatabase>(), statement));
    // Expired entries are pruned on each query, so sets released without close() do not make the
    // list grow.
    std::erase_if(m_openResultSets, [](const std::weak_ptr<SqlRows>& weak) { return weak.expired(); });
    m_openResultSets.push_back(set);
    return set;
}

bool SqlDatabase::lastErrorIsConstraint() const
{
    // Extended codes keep the primary code in the low byte: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff = 19, SQLITE_CONSTRAINT.
    return (m_lastErrorCode & 0xff) == SQLITE_CONSTRAINT;
}

std::optional<std::string> SqlDatabase::damageFound()
{
    auto isDamage = [](int code) { return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT; };
    // quick_check(1) stops after the first problem, so its one row is either "ok" or that problem.
    auto rows = executeQuery("PRAGMA quick_check(1)");
    if (!rows)
        return isDamage(m_lastErrorCode) ? std::optional<std::string>(m_lastErrorMessage) : std::nullopt;
    std::optional<std::string> damage;
    if (rows->next()) {
        auto verdict = rows->stringForColumnIndex(0);
        if (verdict != "ok")
            damage = verdict.value_or("the check found damage");
    } else if (isDamage(m_lastErrorCode)) {
        damage = m_lastErrorMessage;
    }
    rows->close();
    return damage;
}

long long SqlDatabase::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int SqlDatabase::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

sqlite3_stmt* SqlDatabase::prepare(const std::string& sql, const nlohmann::json& parameters)
{
    if (!m_db) {
        setError(SQLITE_MISUSE, "the database is not open");
        return nullptr;
    }
    sqlite3_stmt* statement = nullptr;
    // With no tail pointer asked for, only the first statement in the text is prepared, and
    // anything after it is never run.
    int code = sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK || !statement) {
        // Text holding only whitespace or comments prepares with SQLITE_OK and a null statement,
        // so that case gets its own message.
        if (code == SQLITE_OK)
            setError(SQLITE_MISUSE, "the statement text holds no statement");
        else
            setErrorFromDatabase();
        sqlite3_finalize(statement);
        return nullptr;
    }
    if (!bind(statement, parameters)) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

bool SqlDatabase::bind(sqlite3_stmt* statement, const nlohmann::json& parameters)
{
    const int count = sqlite3_bind_parameter_count(statement);
    for (int index = 1; index <= count; ++index) {
        const char* rawName = sqlite3_bind_parameter_name(statement, index);
        // Positional parameters ("?" has no name, "?NNN" begins with '?') are refused, because
        // values are looked up by name.
        if (!rawName || !*rawName || *rawName == '?') {
            setError(SQLITE_RANGE, "parameter " + std::to_string(index) + " has no name");
            return false;
        }
        // The prefix character is dropped: ":messageId" is looked up as "messageId".
        const std::string name(rawName + 1);
        auto found = parameters.is_object() ? parameters.find(name) : parameters.end();
        if (!parameters.is_object() || found == parameters.end()) {
            setError(SQLITE_RANGE, "no value for the parameter " + std::string(rawName));
            return false;
        }
        const nlohmann::json& value = *found;
        int code = SQLITE_OK;
        switch (value.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            code = sqlite3_bind_null(statement, index);
            break;
        case nlohmann::json::value_t::boolean:
            code = sqlite3_bind_int(statement, index, value.get<bool>() ? 1 : 0);
            break;
        case nlohmann::json::value_t::number_integer:
            code = sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
            break;
        case nlohmann::json::value_t::number_unsigned: {
            const auto unsignedValue = value.get<std::uint64_t>();
            // Values above INT64_MAX, such as 2^63, do not fit SQLite's 64-bit integer and bind as
            // a double instead.
            if (unsignedValue <= static_cast<std::uint64_t>(INT64_MAX))
                code = sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(unsignedValue));
            else
                code = sqlite3_bind_double(statement, index, static_cast<double>(unsignedValue));
            break;
        }
        case nlohmann::json::value_t::number_float:
            code = sqlite3_bind_double(statement, index, value.get<double>());
            break;
        case nlohmann::json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding outlives both the json
            // value and the local dump below.
            code = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Arrays, objects and binary values bind as compact JSON text; invalid UTF-8 is
            // replaced rather than thrown.
            const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            code = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (code != SQLITE_OK) {
            setErrorFromDatabase();
            return false;
        }
    }
    return true;
}

void SqlDatabase::setError(int code, std::string message)
{
    m_lastErrorCode = code;
    m_lastErrorMessage = std::move(message);
}

void SqlDatabase::setErrorFromDatabase()
{
    if (m_db)
        setError(sqlite3_errcode(m_db), sqlite3_errmsg(m_db));
    else
        setError(SQLITE_MISUSE, "the database is not open");
}

void SqlDatabase::resultSetDidClose(SqlRows* set)
{
    // Removes the closing set and, along the way, any entry whose set is already gone.
    std::erase_if(m_openResultSets, [set](const std::weak_ptr<SqlRows>& weak) {
        auto locked = weak.lock();
        return !locked || locked.get() == set;
    });
}
