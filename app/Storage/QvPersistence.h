#pragma once
// The local message store: general push messages that arrive before the first sign-in, kept in
// the table "Message" of "persistence.db" in the folder "databaseCache" of the caches folder.
// The database is opened and closed around every operation, so the file is never held open.
// Values always reach SQL as bound parameters; table and column names must be plain
// identifiers (the row model's key table supplies them). Main thread.

#include "foundation/NSObject.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class SqlDatabase;
class Model;
class MappedModelClass;
class QvModelPushMessage;

class QvPersistence : public NSObject {
public:
    // The one store, made on first use: the folder, the database object and the table.
    static std::shared_ptr<QvPersistence> instance();
    // Lets the next instance() make a fresh store (tests: another home folder).
    static void resetForTesting();
    // The folder "databaseCache" of the caches folder.
    static std::string databaseFolderPath();

    std::string className() const override { return "QvPersistence"; }

    // Runs the statement that makes the table "Message" when it does not exist.
    bool createTableMessageToDB(const std::shared_ptr<SqlDatabase>& db);
    // One row from the model's key table: each column takes the property's value with its own
    // type, 0 when absent. False for an absent model, or when the row is refused (a message id
    // already stored). Every failure is logged. A file that is no store of this table's shape
    // (no database, damaged, a folder, another table) is kept under a ".damaged-<time>" name
    // and a new store takes the message; a sound file that refuses (read-only) is left as it is.
    bool savePushNotification(const std::shared_ptr<Model>& model);
    // Why the last save refused its message (the database's own words), or absent after a save
    // that stored it.
    const std::optional<std::string>& lastSaveFailure() const { return m_lastSaveFailure; }
    // Rewrites every column but messageId of the row with the model's message id; a model
    // without one runs the statement all the same, and it matches no row.
    bool updatePushNotification(const std::shared_ptr<Model>& model);
    // The first unhandled message, or nullptr.
    std::shared_ptr<QvModelPushMessage> getPushNotificationsLast();

    // At most one model, built from the first row the query yields. `condition` is statement
    // text of the caller's own ("where isHandle==0").
    std::vector<std::shared_ptr<Model>> getFromDB(const std::shared_ptr<SqlDatabase>& db, const std::string& table,
        const std::optional<std::string>& condition, const MappedModelClass& modelClass);
    // Parameters: column name -> value.
    bool insertIntoDB(const std::shared_ptr<SqlDatabase>& db, const std::string& table, const nlohmann::json& params);
    bool updateDB(const std::shared_ptr<SqlDatabase>& db, const std::string& table, const nlohmann::json& params,
        const std::optional<std::string>& condition);

    const std::shared_ptr<SqlDatabase>& dbPersistence() const { return m_dbPersistence; }
    void setDbPersistence(std::shared_ptr<SqlDatabase> db) { m_dbPersistence = std::move(db); }

    // The statement that makes the table, exactly as the store runs it.
    static const char* const kCreateMessageTable;

    QvPersistence() = default;

private:
    static std::shared_ptr<QvPersistence> create();

    bool storeMessage(const std::shared_ptr<Model>& model);

    std::shared_ptr<SqlDatabase> m_dbPersistence;
    std::optional<std::string> m_lastSaveFailure;
    std::optional<std::string> m_tableFailure;
};
