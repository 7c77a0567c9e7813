// Saving one push message through the message store as it is designed (open the database,
// insert the row with named parameters, close) against the raw sqlite3 C API taking the same
// steps with the same values on the same file, and the database wrapper alone in between. The
// store should stay within 1.2x of the raw API. The file system's syncs swamp the difference on
// a disk; on a memory file system the figures show the store's own cost. Measure a release build,
// interleaved:
//   TMPDIR=/dev/shm message_store_bench --benchmark_repetitions=20
//       --benchmark_enable_random_interleaving=true --benchmark_min_time=0.3 --benchmark_report_aggregates_only=true

#include "Models/QvModelPushMessage.h"
#include "Storage/QvPersistence.h"

#include "foundation/NSPathUtilities.h"
#include "services/db/SqlDatabase.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// A home folder of its own, and a store with a fresh file for each benchmark.
std::string freshStore()
{
    // Made once and removed when the program ends.
    struct StoreBenchHome {
        std::string path;
        StoreBenchHome()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "qvbench-XXXXXX").string();
            if (mkdtemp(pattern.data()))
                path = pattern;
        }
        ~StoreBenchHome()
        {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove_all(path, ignored);
        }
    };
    static const StoreBenchHome home;
    if (home.path.empty())
        throw std::runtime_error("cannot make a temporary folder");
    NSSetHomeDirectory(home.path);
    std::filesystem::remove_all(QvPersistence::databaseFolderPath());
    QvPersistence::resetForTesting();
    QvPersistence::instance();
    return QvPersistence::databaseFolderPath() + "/persistence.db";
}

// The statement the store builds for a message (its columns in the key table's order).
const char* const kInsertSQL = "INSERT INTO Message (ctimeLong,ctimeStr,expireTime,isHandle,isPull,isRead,messageContent,messageData,"
                               "messageId,messagePic,messageSenderId,messageSenderName,messageTitle,messageType,userId) VALUES "
                               "(:ctimeLong,:ctimeStr,:expireTime,:isHandle,:isPull,:isRead,:messageContent,:messageData,:messageId,"
                               ":messagePic,:messageSenderId,:messageSenderName,:messageTitle,:messageType,:userId)";

std::shared_ptr<QvModelPushMessage> message(long long id)
{
    auto model = std::make_shared<QvModelPushMessage>();
    model->setMessageId(NSNumber(id));
    model->setMessageTitle(std::string("您有一条新的系统消息"));
    model->setMessageType(NSNumber(1));
    model->setUserId(std::string("10086"));
    model->setExpireTime(nlohmann::json(1435680000000LL));
    return model;
}

void BM_StoreSavePushNotification(benchmark::State& state)
{
    freshStore();
    auto store = QvPersistence::instance();
    long long id = 0;
    for (auto _ : state) {
        bool saved = store->savePushNotification(message(++id));
        benchmark::DoNotOptimize(saved);
        if (!saved)
            state.SkipWithError("a save failed");
    }
}
BENCHMARK(BM_StoreSavePushNotification)->Unit(benchmark::kMicrosecond);

void BM_RawSqliteInsert(benchmark::State& state)
{
    const std::string path = freshStore();
    long long id = 0;
    for (auto _ : state) {
        // The same steps per message: the model's values, open, insert, close.
        auto model = message(++id);
        sqlite3* db = nullptr;
        bool saved = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
        sqlite3_stmt* statement = nullptr;
        saved = saved && sqlite3_prepare_v2(db, kInsertSQL, -1, &statement, nullptr) == SQLITE_OK;
        if (saved) {
            auto bindInt = [&](const char* name, long long value) {
                sqlite3_bind_int64(statement, sqlite3_bind_parameter_index(statement, name), value);
            };
            auto bindText = [&](const char* name, const std::string& value) {
                sqlite3_bind_text(statement, sqlite3_bind_parameter_index(statement, name), value.data(), static_cast<int>(value.size()),
                    SQLITE_TRANSIENT);
            };
            for (const char* zero : { ":ctimeLong", ":ctimeStr", ":isHandle", ":isPull", ":isRead", ":messageContent", ":messageData",
                     ":messagePic", ":messageSenderId", ":messageSenderName" })
                bindInt(zero, 0);
            bindInt(":expireTime", model->expireTime()->get<long long>());
            bindInt(":messageId", model->messageId()->longLongValue());
            bindInt(":messageType", model->messageType()->longLongValue());
            bindText(":messageTitle", *model->messageTitle());
            bindText(":userId", *model->userId());
            saved = sqlite3_step(statement) == SQLITE_DONE;
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        benchmark::DoNotOptimize(saved);
        if (!saved)
            state.SkipWithError("an insert failed");
    }
}
BENCHMARK(BM_RawSqliteInsert)->Unit(benchmark::kMicrosecond);

void BM_WrapperInsert(benchmark::State& state)
{
    const std::string path = freshStore();
    long long id = 0;
    auto db = SqlDatabase::databaseWithPath(path);
    for (auto _ : state) {
        auto model = message(++id);
        nlohmann::json params = { { "ctimeLong", 0 }, { "ctimeStr", 0 }, { "expireTime", 1435680000000LL }, { "isHandle", 0 },
            { "isPull", 0 }, { "isRead", 0 }, { "messageContent", 0 }, { "messageData", 0 }, { "messageId", id }, { "messagePic", 0 },
            { "messageSenderId", 0 }, { "messageSenderName", 0 }, { "messageTitle", *model->messageTitle() }, { "messageType", 1 },
            { "userId", *model->userId() } };
        bool saved = db->open() && db->executeUpdate(kInsertSQL, params);
        db->close();
        if (!saved)
            state.SkipWithError("an insert failed");
    }
}
BENCHMARK(BM_WrapperInsert)->Unit(benchmark::kMicrosecond);

}
