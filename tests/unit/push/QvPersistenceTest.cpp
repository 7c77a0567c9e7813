/*
 * Tests QvPersistence, the push-message store, on a real SQLite file. The shared instance makes
 * its folder and the Message table on first use. savePushNotification writes every column, with
 * absent values as 0, and refuses a second row with the same messageId, putting the database's
 * reason in lastSaveFailure. Values are bound as parameters, while table and column names must be
 * plain identifiers. getPushNotificationsLast returns the first row not yet handled.
 * resetForTesting runs before and after every test, and the row and rawQuery helpers open the file
 * themselves.
 */
#include "Models/QvModelPushMessage.h"
#include "Storage/QvPersistence.h"
#include "TestBundle.h"

#include "foundation/NSFileManager.h"
#include "foundation/NSPathUtilities.h"
#include "services/db/SqlDatabase.h"
#include "services/db/SqlRows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

namespace {

// The message store on a real file in a fresh home folder; rows are checked with the raw
// sqlite3 API so that the store's own reader is not trusted for what it wrote.
class QvPersistenceTest : public testing::Test {
protected:
    void SetUp() override { QvPersistence::resetForTesting(); }
    void TearDown() override { QvPersistence::resetForTesting(); }

    // The journal test below relies on this path: SQLite puts the rollback journal at the same
    // name plus "-journal".
    static std::string databasePath() { return QvPersistence::databaseFolderPath() + "/persistence.db"; }

    // Only the id and an optional title are set, so every other field is absent and shows how the
    // store writes absence.
    static std::shared_ptr<QvModelPushMessage> message(long long id, std::optional<std::string> title = std::nullopt)
    {
        auto model = std::make_shared<QvModelPushMessage>();
        model->setMessageId(NSNumber(id));
        model->setMessageTitle(std::move(title));
        return model;
    }

    // "typeof:value" of every column of the row with that id, in table order; empty when none.
    static std::string row(long long id)
    {
        // Tags are "i" for integer, "t" for text and "null" for NULL; a NULL yields no text, so it
        // reads "null:", as in "i:17,t:新消息,null:".
        sqlite3* db = nullptr;
        std::string text;
        if (sqlite3_open_v2(databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, "SELECT * FROM Message WHERE messageId = ?", -1, &statement, nullptr);
            sqlite3_bind_int64(statement, 1, id);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    const char* type = sqlite3_column_type(statement, i) == SQLITE_INTEGER ? "i"
                        : sqlite3_column_type(statement, i) == SQLITE_TEXT                 ? "t"
                        : sqlite3_column_type(statement, i) == SQLITE_NULL                 ? "null"
                                                                                           : "other";
                    auto value = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                    text += std::string(i ? "," : "") + type + ":" + (value ? value : "");
                }
            }
            sqlite3_finalize(statement);
        }
        // The handle is closed on every path, since sqlite3_open_v2 can hand back a connection
        // even when opening fails.
        sqlite3_close(db);
        return text;
    }

    // Returns the first column of the first row as text, such as "1" for a count, or empty when
    // preparing fails or no row comes back.
    static std::string rawQuery(const std::string& sql)
    {
        sqlite3* db = nullptr;
        std::string text;
        if (sqlite3_open_v2(databasePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
                auto value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                text = value ? value : "";
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return text;
    }

    TestBundle bundle;
};

TEST_F(QvPersistenceTest, TheFirstSaveMakesFolderFileAndTableAndWritesZeroForEveryAbsentValue)
{
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(QvPersistence::databaseFolderPath()))
        << "nothing is made before the store is used";
    auto store = QvPersistence::instance();
    // instance returns the same shared pointer on every call.
    EXPECT_EQ(store, QvPersistence::instance()) << "one store";
    bool isFolder = false;
    EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(QvPersistence::databaseFolderPath(), &isFolder) && isFolder);
    // SQLite keeps the statement from "CREATE TABLE" on, the column list as written.
    const std::string statement = QvPersistence::kCreateMessageTable;
    // The stored SQL begins "CREATE TABLE ", 13 characters, so dropping them and prefixing "create
    // table if not exists " rebuilds the constant exactly when the table was made from it.
    EXPECT_EQ("create table if not exists " + rawQuery("SELECT sql FROM sqlite_master WHERE name = 'Message'").substr(13) + ";", statement);
    EXPECT_EQ(std::string(QvPersistence::kCreateMessageTable).size(), 412u);

    auto model = message(17, "新消息");
    model->setMessageType(NSNumber(2));
    model->setUserId(std::string("u-9"));
    model->setExpireTime(nlohmann::json(1435680000000LL));
    // expireTime is given as a JSON number and lands in the eleventh column as the integer
    // 1435680000000; userId "u-9" lands in the tenth.
    EXPECT_TRUE(store->savePushNotification(model));
    // The text columns turn the 0 into text by their affinity.
    EXPECT_EQ(row(17), "i:17,t:新消息,i:2,t:0,t:0,t:0,t:0,t:0,t:0,t:u-9,i:1435680000000,i:0,i:0,i:0,i:0");

    EXPECT_TRUE(store->savePushNotification(message(0)));
    // With no title set, even messageTitle is written as 0 and stored as the text "0".
    EXPECT_EQ(row(0), "i:0,t:0,i:0,t:0,t:0,t:0,t:0,t:0,t:0,t:0,i:0,i:0,i:0,i:0,i:0") << "never NULL";
}

TEST_F(QvPersistenceTest, ASecondMessageWithTheSameIdIsRefusedAndTheFirstStays)
{
    auto store = QvPersistence::instance();
    EXPECT_TRUE(store->savePushNotification(message(5, "first")));
    // The second save returns false and the stored row keeps the title "first".
    EXPECT_FALSE(store->savePushNotification(message(5, "second")));
    EXPECT_EQ(rawQuery("SELECT count(*) FROM Message"), "1");
    EXPECT_EQ(rawQuery("SELECT messageTitle FROM Message"), "first");
    // A null model is refused with false.
    EXPECT_FALSE(store->savePushNotification(nullptr));
}

TEST_F(QvPersistenceTest, ValuesAreBoundNeverSpliced)
{
    auto store = QvPersistence::instance();
    const std::string hostile = "x'); DROP TABLE Message; --";
    auto model = message(1, hostile);
    model->setUserId(std::string("'||(SELECT sql FROM sqlite_master)||'"));
    // Both values come back unchanged and the table survives, so the SQL text in them was bound as
    // data and never run.
    EXPECT_TRUE(store->savePushNotification(model));
    EXPECT_EQ(rawQuery("SELECT messageTitle FROM Message WHERE messageId = 1"), hostile);
    EXPECT_EQ(rawQuery("SELECT userId FROM Message WHERE messageId = 1"), "'||(SELECT sql FROM sqlite_master)||'");
    EXPECT_EQ(rawQuery("SELECT count(*) FROM Message"), "1") << "the table is still there";

    // Names are spliced, so only plain identifiers pass.
    auto db = store->dbPersistence();
    EXPECT_FALSE(store->insertIntoDB(db, "Message", { { "messageId) VALUES (9); DROP TABLE Message; --", 1 } }));
    EXPECT_FALSE(store->insertIntoDB(db, "Message; DROP TABLE Message", { { "messageId", 9 } }));
    EXPECT_FALSE(store->updateDB(db, "Message", { { "isRead=1, messageTitle", 1 } }, std::nullopt));
    // An empty table name and an empty column object are refused too, and the count stays 1.
    EXPECT_FALSE(store->insertIntoDB(db, "", { { "messageId", 9 } }));
    EXPECT_FALSE(store->insertIntoDB(db, "Message", nlohmann::json::object()));
    EXPECT_EQ(rawQuery("SELECT count(*) FROM Message"), "1");
}

TEST_F(QvPersistenceTest, InsertAndUpdateUseNamedParametersForTheGivenColumnsOnly)
{
    auto store = QvPersistence::instance();
    auto db = store->dbPersistence();
    // Only the named columns are written: true goes into isRead, the thirteenth column, as 1, and
    // every other column stays NULL, unlike savePushNotification, which fills each with 0.
    EXPECT_TRUE(store->insertIntoDB(db, "Message", { { "messageId", 3 }, { "isRead", true }, { "messageTitle", "t" } }));
    EXPECT_EQ(row(3), "i:3,t:t,null:,null:,null:,null:,null:,null:,null:,null:,null:,null:,i:1,null:,null:");

    auto model = message(3, "改过");
    EXPECT_TRUE(store->updatePushNotification(model));
    EXPECT_EQ(row(3), "i:3,t:改过,i:0,t:0,t:0,t:0,t:0,t:0,t:0,t:0,i:0,i:0,i:0,i:0,i:0")
        << "all fourteen other columns are rewritten, absent values as 0";
    EXPECT_FALSE(db->isOpen()) << "closed after every operation";

    // Without a message id the statement still runs; it matches no row.
    auto withoutId = std::make_shared<QvModelPushMessage>();
    withoutId->setMessageTitle(std::string("无编号"));
    // The update returns true though no row has this title afterwards, so true means the statement
    // ran, not that it matched a row.
    EXPECT_TRUE(store->updatePushNotification(withoutId));
    EXPECT_EQ(rawQuery("SELECT count(*) FROM Message WHERE messageTitle = '无编号'"), "0");
    // A null model is refused with false.
    EXPECT_FALSE(store->updatePushNotification(nullptr));
}

TEST_F(QvPersistenceTest, TheReadReturnsTheFirstUnhandledMessage)
{
    auto store = QvPersistence::instance();
    EXPECT_FALSE(store->getPushNotificationsLast()) << "an empty table";
    auto db = store->dbPersistence();
    // Row 1 is marked handled, so it is skipped; row 2, saved with isHandle 0, is returned ahead
    // of row 3.
    ASSERT_TRUE(store->insertIntoDB(db, "Message", { { "messageId", 1 }, { "messageTitle", "done" }, { "isHandle", 1 } }));
    auto pending = message(2, "待处理");
    pending->setExpireTime(nlohmann::json(99));
    ASSERT_TRUE(store->savePushNotification(pending));
    ASSERT_TRUE(store->savePushNotification(message(3, "later")));

    auto first = store->getPushNotificationsLast();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->messageId(), NSNumber(2));
    EXPECT_EQ(first->messageTitle(), "待处理");
    // expireTime was written as the integer 99 and comes back as the JSON string "99".
    EXPECT_EQ(first->expireTime(), nlohmann::json("99")) << "a column is read back as its text";
    EXPECT_FALSE(first->isHandle());
    EXPECT_FALSE(db->isOpen());
}

// Every refusal says why, in the database's words; one that finds no table says why the table
// could not be made (its journal refused here, as a full disk refuses it).
TEST_F(QvPersistenceTest, EachRefusedSaveSaysWhy)
{
    TestBundle bundle;
    // A directory at the journal's path keeps SQLite from making its rollback journal, so creating
    // the table fails when the store first opens.
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(databasePath() + "-journal", true));
    auto store = QvPersistence::instance();
    EXPECT_FALSE(store->savePushNotification(message(1)));
    ASSERT_TRUE(store->lastSaveFailure());
    // rfind from position 0 matches only at the start, so this checks the reason begins with that
    // prefix; the full text is streamed when it does not.
    EXPECT_EQ(store->lastSaveFailure()->rfind("no such table: Message (it could not be made: ", 0), 0u) << *store->lastSaveFailure();

    ASSERT_TRUE(NSFileManager::defaultManager().removeItemAtPath(databasePath() + "-journal"));
    // Once the directory is gone the table can be made, and the next successful save clears
    // lastSaveFailure.
    ASSERT_TRUE(store->createTableMessageToDB(store->dbPersistence()));
    EXPECT_TRUE(store->savePushNotification(message(1)));
    EXPECT_FALSE(store->lastSaveFailure());
    EXPECT_FALSE(store->savePushNotification(message(1)));
    // The duplicate's reason is SQLite's own constraint message, word for word.
    EXPECT_EQ(store->lastSaveFailure(), "UNIQUE constraint failed: Message.messageId");
}

TEST_F(QvPersistenceTest, AFileWhereTheFolderShouldBeMakesEveryOperationFalse)
{
    // The caches folder is made first so the plain file can be written where the store's folder
    // belongs.
    NSFileManager::defaultManager().createDirectoryAtPath(NSCachesDirectoryPath(), true);
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(QvPersistence::databaseFolderPath(), "not a folder"));
    auto store = QvPersistence::instance();
    EXPECT_FALSE(store->savePushNotification(message(1)));
    EXPECT_FALSE(store->getPushNotificationsLast());
    // The store's folder cannot be made, so saving fails, reading returns nothing and the handle
    // never stays open.
    EXPECT_FALSE(store->dbPersistence()->isOpen());
}

} // namespace
