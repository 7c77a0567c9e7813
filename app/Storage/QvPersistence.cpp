#include "Storage/QvPersistence.h"

#include "Models/QvModelPushMessage.h"

#include "foundation/NSDateFormatter.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSPathUtilities.h"
#include "foundation/TextHelpers.h"
#include "services/db/SqlDatabase.h"
#include "services/db/SqlRows.h"
#include "services/log/LogMacros.h"
#include "services/model/MappedModelClass.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>
#include <type_traits>

const char* const QvPersistence::kCreateMessageTable =
    "create table if not exists Message (messageId         Long    PRIMARY KEY,messageTitle      text,messageType       INTEGER,"
    "messagePic        text,messageData       text,messageSenderId   text,messageSenderName text,messageContent    text,"
    "ctimeStr          text,userId            text,expireTime        Long,ctimeLong         Long,isRead            INTERGER,"
    "isPull            INTERGER,isHandle          INTERGER);";

namespace {

const char* const kMessageTable = "Message";

struct StoreSlot {
    std::once_flag once;
    std::shared_ptr<QvPersistence> store;
};

std::unique_ptr<StoreSlot>& storeSlot()
{
    static auto slot = std::make_unique<StoreSlot>();
    return slot;
}

// Names are spliced into statements, so only plain identifiers are taken.
bool isIdentifier(const std::string& name)
{
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

bool isUsableParameterSet(const std::string& table, const nlohmann::json& params)
{
    if (!isIdentifier(table) || !params.is_object() || params.empty())
        return false;
    for (const auto& [key, value] : params.items()) {
        if (!isIdentifier(key))
            return false;
    }
    return true;
}

// Column -> the model's value of the property behind it, 0 when absent: a row never holds NULL.
std::optional<nlohmann::json> rowParameters(const std::shared_ptr<Model>& model, const char* leaveOut = nullptr)
{
    if (!model)
        return std::nullopt;
    auto keyPaths = model->classObject().JSONKeyPathsByPropertyKey();
    if (!keyPaths)
        return std::nullopt;
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [property, column] : *keyPaths) {
        if (leaveOut && property == leaveOut)
            continue;
        nlohmann::json value = model->valueForKey(property);
        // NaN would be stored as NULL, so it is written as an absent value is.
        const bool storedAsNull = value.is_null() || (value.is_number_float() && std::isnan(value.get<double>()));
        params[column] = storedAsNull ? nlohmann::json(0) : std::move(value);
    }
    return params;
}

// "a,b,c" from the keys, each written by `item`.
template<typename Item>
std::string joinedKeys(const nlohmann::json& params, Item item)
{
    std::string text;
    for (const auto& [key, value] : params.items()) {
        if (!text.empty())
            text += ',';
        text += item(key);
    }
    return text;
}

// What makes the file at `path` no store of `table` with the columns the row model names: a
// folder in its place, no database, a damaged one, or a table of another shape. Nothing when
// it is a sound store, is not there, or cannot be looked at (it is then left alone).
std::optional<std::string> storeFileDamage(const std::string& path, const std::string& table, const MappedModelClass& rowClass)
{
    std::error_code linkError;
    if (std::filesystem::is_symlink(path, linkError))
        return "a link is in its place";
    bool isFolder = false;
    if (!NSFileManager::defaultManager().fileExistsAtPath(path, &isFolder))
        return std::nullopt;
    if (isFolder)
        return "a folder is in its place";
    auto db = SqlDatabase::databaseWithPath(path);
    if (!db->open())
        return std::nullopt;
    auto damage = db->damageFound();
    if (!damage) {
        std::set<std::string> present;
        if (auto columns = db->executeQuery("SELECT name FROM pragma_table_info(:table)", { { "table", table } })) {
            while (columns->next())
                present.insert(lowercasedAscii(columns->stringForColumnIndex(0).value_or("")));
        }
        // No table at all is no damage: the store makes it.
        auto keyPaths = rowClass.JSONKeyPathsByPropertyKey();
        if (!present.empty() && keyPaths) {
            for (const auto& [property, column] : *keyPaths) {
                if (!present.contains(lowercasedAscii(column))) {
                    damage = "its table " + table + " has no column " + column;
                    break;
                }
            }
        }
    }
    db->close();
    return damage;
}

// "persistence.db.damaged-20261212-235959", with "-2", "-3" ... when that name is taken.
std::string damagedFilePath(const std::string& path)
{
    NSDateFormatter formatter;
    formatter.setDateFormat("yyyyMMdd-HHmmss");
    const std::string stamped = path + ".damaged-" + formatter.stringFromDate(std::chrono::system_clock::now());
    std::string candidate = stamped;
    for (int n = 2; NSFileManager::defaultManager().fileExistsAtPath(candidate); ++n)
        candidate = stamped + "-" + std::to_string(n);
    return candidate;
}

// Moves the file, and the journal files SQLite keeps beside it, to the damaged name, so that a
// new store starts clean and nothing that could not be read is lost.
bool moveStoreFileAside(const std::string& path, const std::string& toPath)
{
    NSErrorPtr error;
    if (!NSFileManager::defaultManager().moveItemAtPath(path, toPath, &error)) {
        logVerbose("message store: {} could not be moved aside: {}", path, error ? error->localizedDescription : std::string());
        return false;
    }
    for (const char* companion : { "-journal", "-wal", "-shm" }) {
        std::error_code missing;
        if (std::filesystem::exists(std::filesystem::symlink_status(path + companion, missing)))
            NSFileManager::defaultManager().moveItemAtPath(path + companion, toPath + companion);
    }
    return true;
}

// Opens, runs, closes: the file is never left open.
template<typename Work>
std::invoke_result_t<Work&> withOpenDatabase(const std::shared_ptr<SqlDatabase>& db, Work work, std::invoke_result_t<Work&> failed)
{
    if (!db)
        return failed;
    if (!db->open()) {
        db->close();
        return failed;
    }
    auto result = work();
    db->close();
    return result;
}

}

std::shared_ptr<QvPersistence> QvPersistence::instance()
{
    auto& slot = *storeSlot();
    std::call_once(slot.once, [&slot] { slot.store = create(); });
    return slot.store;
}

void QvPersistence::resetForTesting()
{
    storeSlot() = std::make_unique<StoreSlot>();
}

std::string QvPersistence::databaseFolderPath()
{
    auto caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true);
    return (caches.empty() ? NSCachesDirectoryPath() : caches.back()) + "/databaseCache";
}

std::shared_ptr<QvPersistence> QvPersistence::create()
{
    auto store = std::make_shared<QvPersistence>();
    const std::string folder = databaseFolderPath();
    // A folder that cannot be made shows later as a database that does not open. A link in its
    // place is replaced by a folder (see createDirectoryAtPath).
    NSFileManager::defaultManager().createDirectoryAtPath(folder, true);
    store->setDbPersistence(SqlDatabase::databaseWithPath(folder + "/persistence.db"));
    store->createTableMessageToDB(store->dbPersistence());
    return store;
}

bool QvPersistence::createTableMessageToDB(const std::shared_ptr<SqlDatabase>& db)
{
    const bool made = withOpenDatabase(db, [&] { return db->executeStatements(kCreateMessageTable); }, false);
    // Kept to explain the saves that then find no table (a full disk at the creation, say).
    m_tableFailure.reset();
    if (!made)
        m_tableFailure = db ? db->lastErrorMessage() : std::string("no database");
    return made;
}

bool QvPersistence::savePushNotification(const std::shared_ptr<Model>& model)
{
    m_lastSaveFailure.reset();
    const bool saved = storeMessage(model);
    if (saved)
        m_lastSaveFailure.reset();
    return saved;
}

bool QvPersistence::storeMessage(const std::shared_ptr<Model>& model)
{
    auto params = rowParameters(model);
    if (!params) {
        logVerbose("message store: {} is not saved: no message, or no key table", model ? model->className() : std::string("(null)"));
        m_lastSaveFailure = "no message, or no key table";
        return false;
    }
    if (insertIntoDB(m_dbPersistence, kMessageTable, *params))
        return true;
    const std::string messageId = params->value("messageId", nlohmann::json()).dump();
    std::string reason = m_dbPersistence ? m_dbPersistence->lastErrorMessage() : std::string("no database");
    if (m_tableFailure && reason.find("no such table") != std::string::npos)
        reason += " (it could not be made: " + *m_tableFailure + ")";
    logVerbose("message store: message {} is not saved: {}", messageId, reason);
    m_lastSaveFailure = reason;
    if (!m_dbPersistence || m_dbPersistence->lastErrorIsConstraint())
        return false;

    // A file that is no store of this shape would refuse every message from now on: it is kept
    // under another name and a new store takes its place. A sound file (read-only, say) stays.
    const std::string path = m_dbPersistence->databasePath().value_or("");
    auto damage = path.empty() ? std::nullopt : storeFileDamage(path, kMessageTable, model->classObject());
    if (!damage)
        return false;
    const std::string aside = damagedFilePath(path);
    if (!moveStoreFileAside(path, aside))
        return false;
    logVerbose("message store: {} is no usable store ({}); kept as {}, and a new store is started", path, *damage, aside);
    createTableMessageToDB(m_dbPersistence);
    if (insertIntoDB(m_dbPersistence, kMessageTable, *params))
        return true;
    logVerbose("message store: message {} is not saved in the new store either: {}", messageId, m_dbPersistence->lastErrorMessage());
    m_lastSaveFailure = m_dbPersistence->lastErrorMessage();
    return false;
}

bool QvPersistence::updatePushNotification(const std::shared_ptr<Model>& model)
{
    auto params = rowParameters(model, "messageId");
    if (!params)
        return false;
    // The id is written as a number's digits, never as outside text; a model without one
    // matches no row, as "(null)" would.
    auto messageId = NSNumber::fromJSON(model->valueForKey("messageId"));
    const std::string idText = messageId ? messageId->stringValue() : std::string("(null)");
    return updateDB(m_dbPersistence, kMessageTable, *params, "where messageId=" + idText);
}

std::shared_ptr<QvModelPushMessage> QvPersistence::getPushNotificationsLast()
{
    auto models = getFromDB(m_dbPersistence, kMessageTable, std::string("where isHandle==0"), QvModelPushMessage::modelClass());
    return models.empty() ? nullptr : std::dynamic_pointer_cast<QvModelPushMessage>(models.front());
}

std::vector<std::shared_ptr<Model>> QvPersistence::getFromDB(const std::shared_ptr<SqlDatabase>& db, const std::string& table,
    const std::optional<std::string>& condition, const MappedModelClass& modelClass)
{
    using Models = std::vector<std::shared_ptr<Model>>;
    if (!isIdentifier(table))
        return {};
    return withOpenDatabase(db, [&] {
        Models models;
        const std::string sql = condition ? "SELECT * FROM " + table + " " + *condition : "SELECT * FROM " + table;
        auto rows = db->executeQuery(sql);
        if (!rows || !rows->next())
            return models;
        auto keyPaths = modelClass.JSONKeyPathsByPropertyKey();
        nlohmann::json values = nlohmann::json::object();
        for (const auto& property : modelClass.propertyKeys()) {
            std::string column = property;
            if (keyPaths) {
                auto entry = keyPaths->find(property);
                if (entry == keyPaths->end())
                    continue;
                column = entry->second;
            }
            // A NULL column leaves its property absent.
            if (auto text = rows->stringForColumn(column))
                values[property] = *text;
        }
        rows->close();
        if (auto model = modelClass.modelWithDictionary(values))
            models.push_back(std::move(model));
        return models;
    }, Models {});
}

bool QvPersistence::insertIntoDB(const std::shared_ptr<SqlDatabase>& db, const std::string& table, const nlohmann::json& params)
{
    if (!isUsableParameterSet(table, params))
        return false;
    return withOpenDatabase(db, [&] {
        const std::string columns = joinedKeys(params, [](const std::string& key) { return key; });
        const std::string values = joinedKeys(params, [](const std::string& key) { return ":" + key; });
        return db->executeUpdate("INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ")", params);
    }, false);
}

bool QvPersistence::updateDB(const std::shared_ptr<SqlDatabase>& db, const std::string& table, const nlohmann::json& params,
    const std::optional<std::string>& condition)
{
    if (!isUsableParameterSet(table, params))
        return false;
    return withOpenDatabase(db, [&] {
        const std::string assignments = joinedKeys(params, [](const std::string& key) { return key + "=:" + key; });
        std::string sql = "UPDATE " + table + " SET " + assignments;
        if (condition)
            sql += " " + *condition;
        return db->executeUpdate(sql, params);
    }, false);
}
