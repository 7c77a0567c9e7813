#include "Storage/QvPersistence.h"

#include "Models/QvModelPushMessage.h"

#include "foundation/NSFileManager.h"
#include "foundation/NSPathUtilities.h"
#include "services/db/SqlDatabase.h"
#include "services/db/SqlRows.h"
#include "services/model/MappedModelClass.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <mutex>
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
        params[column] = value.is_null() ? nlohmann::json(0) : std::move(value);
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
    // A folder that cannot be made shows later as a database that does not open.
    if (!NSFileManager::defaultManager().fileExistsAtPath(folder))
        NSFileManager::defaultManager().createDirectoryAtPath(folder, true);
    store->setDbPersistence(SqlDatabase::databaseWithPath(folder + "/persistence.db"));
    store->createTableMessageToDB(store->dbPersistence());
    return store;
}

bool QvPersistence::createTableMessageToDB(const std::shared_ptr<SqlDatabase>& db)
{
    return withOpenDatabase(db, [&] { return db->executeStatements(kCreateMessageTable); }, false);
}

bool QvPersistence::savePushNotification(const std::shared_ptr<Model>& model)
{
    auto params = rowParameters(model);
    return params && insertIntoDB(m_dbPersistence, kMessageTable, *params);
}

bool QvPersistence::updatePushNotification(const std::shared_ptr<Model>& model)
{
    auto params = rowParameters(model, "messageId");
    if (!params)
        return false;
    // The id is written as an integer's digits, never as outside text.
    auto messageId = NSNumber::fromJSON(model->valueForKey("messageId"));
    if (!messageId)
        return false;
    return updateDB(m_dbPersistence, kMessageTable, *params, "where messageId=" + std::to_string(messageId->longLongValue()));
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
