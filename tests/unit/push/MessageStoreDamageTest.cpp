/*
 * Spoils the message store's file in one way or another, delivers a general message with no one
 * signed in, and then reads the file back directly to see what the intake did. The helpers write a
 * sound store with the application's Message table, read and write raw bytes, and list the aside
 * names. Each case starts from freshStore, then spoils the file, records its bytes, delivers
 * message 7 and checks the stored ids, the kept copy and the log. The first test then delivers
 * message 8 to show that the replacement store keeps working.
 */
#include "PushFixture.h"
#include "HangGuard.h"

#include "foundation/NSFileManager.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A general message arriving before the first sign-in, with the store's file spoilt in one way
// or another beforehand: a file that is no store is kept aside under a dated name and a new
// store takes the message; a sound file that refuses the row stays as it is. Every refusal is
// logged.
class MessageStoreDamageTest : public PushFixture {
protected:
    static std::string folder() { return QvPersistence::databaseFolderPath(); }
    static std::string storePath() { return folder() + "/persistence.db"; }

    // A sound store holding messages 1 to `rows`, as the application writes it.
    static void writeSoundStore(int rows)
    {
        fs::create_directories(folder());
        auto db = SqlDatabase::databaseWithPath(storePath());
        ASSERT_TRUE(db->open());
        ASSERT_TRUE(db->executeStatements(QvPersistence::kCreateMessageTable));
        for (int id = 1; id <= rows; ++id)
            ASSERT_TRUE(db->executeUpdate("INSERT INTO Message (messageId, messageTitle) VALUES (:id, :title)",
                { { "id", id }, { "title", std::string(600, 'x') } }));
        db->close();
    }
    // No store yet, no log lines, nothing pending.
    void freshStore()
    {
        QvPersistence::resetForTesting();
        fs::remove_all(folder());
        // The flush runs before the memory sink is cleared, so lines still pending from the
        // previous case cannot land in this case's capture.
        Log::flushLog(kHangGuardSeconds);
        memory->clear();
        delegate->setUnhandlePushContent(nullptr);
    }
    static std::string bytesOf(const std::string& path)
    {
        // A path that cannot be read yields a marker text instead of failing, so comparing bytes
        // before and after still gives a visible mismatch.
        return NSFileManager::defaultManager().contentsAtPath(path).value_or("(unreadable)");
    }
    static void writeBytes(const std::string& path, const std::string& bytes)
    {
        fs::create_directories(folder());
        // trunc replaces anything already at the path, and binary writes random bytes exactly as
        // given.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Names in the store's folder that a damaged store was moved to.
    static std::vector<std::string> damagedNames()
    {
        // Only the stamped form counts: eight digits, a dash and six digits after the store's
        // name. The live store and other files in the folder never match.
        static const std::regex damaged(R"(persistence\.db\.damaged-\d{8}-\d{6})");
        std::vector<std::string> names;
        for (auto& entry : fs::directory_iterator(folder())) {
            if (std::regex_match(entry.path().filename().string(), damaged))
                names.push_back(entry.path().filename().string());
        }
        return names;
    }
    // The message ids the store's file holds, or "(no store)".
    static std::string storedIds()
    {
        auto db = SqlDatabase::databaseWithPath(storePath());
        // A folder, a missing path and a file that will not open all give "(no store)", so a case
        // fails plainly if the intake left nothing readable behind.
        if (!fs::is_regular_file(storePath()) || !db->open())
            return "(no store)";
        std::string ids;
        if (auto rows = db->executeQuery("SELECT messageId FROM Message ORDER BY messageId")) {
            while (rows->next())
                ids += (ids.empty() ? "" : ",") + rows->stringForColumn("messageId").value_or("?");
        } else {
            // A file that opens but cannot answer the query reports the database's own error text,
            // which the failing expectation then prints.
            ids = "(unreadable: " + db->lastErrorMessage() + ")";
        }
        db->close();
        return ids;
    }
};

TEST_F(MessageStoreDamageTest, AFileThatIsNoStoreIsKeptAsideAndANewStoreTakesTheMessage)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* reason; // in the log line that tells where the file went
    };
    const Case cases[] = {
        { "truncated", [] {
             writeSoundStore(20);
             // Halving a twenty-row store leaves a file that begins like a database, but its pages
             // are cut short, so reading it fails as malformed.
             fs::resize_file(storePath(), fs::file_size(storePath()) / 2);
         },
            "malformed" },
        { "cut inside its header", [] {
             writeSoundStore(1);
             // Fifty bytes is shorter than SQLite's 100-byte file header, so even the header is
             // incomplete.
             fs::resize_file(storePath(), 50);
         },
            "malformed" },
        { "random bytes", [] {
             // The fixed seed makes the 8192 bytes the same on every run, so a failure can be
             // reproduced.
             std::mt19937 generator(17);
             std::string bytes(8192, '\0');
             for (auto& byte : bytes)
                 byte = static_cast<char>(generator());
             writeBytes(storePath(), bytes);
         },
            "not a database" },
        { "a folder in its place", [] {
             // The store's path becomes a directory holding one file. Its kept bytes are checked
             // through that inner file, both before delivery and at the aside name.
             fs::create_directories(storePath());
             writeBytes(storePath() + "/inside", "kept");
         },
            "a folder is in its place" },
        { "a Message table of another shape", [] {
             fs::create_directories(folder());
             auto db = SqlDatabase::databaseWithPath(storePath());
             ASSERT_TRUE(db->open());
             // A table named Message exists but lacks the application's columns, so the insert
             // fails on a missing column rather than on the file.
             ASSERT_TRUE(db->executeStatements("CREATE TABLE Message (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO Message VALUES (1, 'old');"));
             db->close();
         },
            "has no column" },
        // Another program's database, which would have gained a Message table and a row.
        { "a link to another program's database", [] {
             // The other database sits one level above the store's folder, so freshStore's
             // remove_all never deletes it. It is removed here so that the case starts from a new
             // file.
             const std::string other = fs::path(folder()).parent_path().string() + "/another-program.db";
             fs::remove(other);
             auto db = SqlDatabase::databaseWithPath(other);
             ASSERT_TRUE(db->open());
             ASSERT_TRUE(db->executeStatements("CREATE TABLE Account (name TEXT); INSERT INTO Account VALUES ('theirs');"));
             db->close();
             fs::create_directories(folder());
             fs::create_symlink(other, storePath());
         },
            "a link is in its place" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshStore();
        c.spoil();
        // Whether the path was a folder decides which bytes are compared, here and at the aside
        // name after delivery.
        const bool wasFolder = fs::is_directory(storePath());
        const std::string before = wasFolder ? bytesOf(storePath() + "/inside") : bytesOf(storePath());

        deliver(messagePayload(7, "新消息"));

        EXPECT_EQ(storedIds(), "7") << "the new store holds the new message";
        auto names = damagedNames();
        ASSERT_EQ(names.size(), 1u);
        // The aside path is built from the single name found, and the log line must name exactly
        // this path.
        const std::string aside = folder() + "/" + names.front();
        EXPECT_EQ(wasFolder ? bytesOf(aside + "/inside") : bytesOf(aside), before) << "what could not be read is kept as it was";
        EXPECT_TRUE(logged("message store: message 7 is not saved: "));
        EXPECT_TRUE(logged(c.reason)) << testing::PrintToString(logLines());
        EXPECT_TRUE(logged("kept as " + aside + ", and a new store is started"));

        // Message 8 must be added to the new store without another file being put aside.
        deliver(messagePayload(8));
        EXPECT_EQ(storedIds(), "7,8") << "later messages go to the new store";
        EXPECT_EQ(damagedNames().size(), 1u);
    }
}

TEST_F(MessageStoreDamageTest, ASoundStoreThatRefusesTheRowIsLoggedAndLeftAsItIs)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* reason;
    };
    // A vector rather than an array, so that the permission case can be appended when it applies.
    std::vector<Case> cases = {
        { "a store SQLite may only read (its header asks a newer writer)", [] {
             writeSoundStore(1);
             std::fstream file(storePath(), std::ios::in | std::ios::out | std::ios::binary);
             // Byte 18 of an SQLite file header is the write version. Setting it to 3 lets SQLite
             // open the file for reading only.
             file.seekp(18);
             file.put(3);
         },
            "readonly" },
        { "the message id is already stored", [] { writeSoundStore(7); }, "UNIQUE constraint failed" },
    };
    // Permissions hold back everyone but the superuser.
    if (::geteuid() != 0)
        cases.push_back({ "a file without write permission", [] {
                             writeSoundStore(1);
                             // Read bits only, for owner, group and others, so no one but the
                             // superuser can write the file.
                             fs::permissions(storePath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                         },
            "readonly" });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshStore();
        c.spoil();
        // The bytes are recorded after spoiling so that the comparison shows the intake wrote
        // nothing at all to the file.
        const std::string before = bytesOf(storePath());

        deliver(messagePayload(7, "新消息"));

        EXPECT_EQ(bytesOf(storePath()), before) << "the file is left as it was";
        EXPECT_TRUE(damagedNames().empty());
        EXPECT_TRUE(logged("message store: message 7 is not saved: "));
        EXPECT_TRUE(logged(c.reason));
        ASSERT_TRUE(pendingMessage()) << "the message still waits for the home page";
        EXPECT_EQ(pendingMessage()->messageId()->longLongValue(), 7);
        // Every case, not only the permission case, ends with the store set to owner read and
        // write, so the next freshStore and later tests start from a writable file.
        fs::permissions(storePath(), fs::perms::owner_read | fs::perms::owner_write);
    }
}

} // namespace
