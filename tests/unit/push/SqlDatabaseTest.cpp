/*
 * Tests SqlDatabase and its row reader directly on a file in the temporary directory. Opening
 * creates the file, and updates and queries bind named parameters by their JSON type. Failures
 * return false and keep SQLite's message in lastErrorMessage. A path that is a symbolic link is
 * refused, and closing the database ends result sets that are still open. SetUp removes any
 * leftover file so each test starts without one; TearDown closes the database and removes the
 * file.
 */
#include "services/db/SqlDatabase.h"
#include "services/db/SqlRows.h"

#include "foundation/NSPathUtilities.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include <unistd.h>

namespace {

class SqlDatabaseTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes running at once from sharing a file.
        path = std::filesystem::path(NSTemporaryDirectory()) / ("sql-database-test-" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(path);
        db = SqlDatabase::databaseWithPath(path.string());
    }
    void TearDown() override
    {
        db->close();
        std::filesystem::remove(path);
    }

    std::filesystem::path path;
    std::shared_ptr<SqlDatabase> db;
};

TEST_F(SqlDatabaseTest, OpenCreatesTheFileAndNamedParametersBindByType)
{
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(db->open());
    EXPECT_TRUE(std::filesystem::exists(path));
    ASSERT_TRUE(db->executeStatements("create table t (a, b, c, d, e); create table u (x);"));
    // The three prefixes :, @ and $ all bind by name: 7 as integer, "text" as text, true as a
    // truthy value, 2.5 as real and null as NULL; the "unused" key matches no parameter and is
    // ignored.
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (a,b,c,d,e) VALUES (:a,@b,$c,:d,:e)",
        { { "a", 7 }, { "b", "text" }, { "c", true }, { "d", 2.5 }, { "e", nullptr }, { "unused", 1 } }));
    EXPECT_EQ(db->changes(), 1);

    auto rows = db->executeQuery("SELECT a, typeof(b) AS tb, c, d, e FROM t WHERE b = :b", { { "b", "text" } });
    ASSERT_TRUE(rows);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->intForColumn("a"), 7);
    // Looking up "A" finds column "a", and the integer 7 reads back as the string "7".
    EXPECT_EQ(rows->stringForColumn("A"), "7") << "column names without regard to case; numbers as text";
    EXPECT_EQ(rows->stringForColumn("tb"), "text");
    EXPECT_TRUE(rows->boolForColumn("c"));
    EXPECT_DOUBLE_EQ(rows->doubleForColumn("d"), 2.5);
    EXPECT_FALSE(rows->stringForColumn("e")) << "NULL reads absent";
    EXPECT_TRUE(rows->columnIsNull("e"));
    // An unknown column reads as absent text and as integer 0, not as an error.
    EXPECT_FALSE(rows->stringForColumn("nosuch"));
    EXPECT_EQ(rows->intForColumn("nosuch"), 0);
    EXPECT_FALSE(rows->next());
    EXPECT_FALSE(rows->stringForColumn("a")) << "past the last row";
}

TEST_F(SqlDatabaseTest, FailuresAreFalseWithTheReason)
{
    EXPECT_FALSE(db->executeUpdate("create table t (a)")) << "not open";
    ASSERT_TRUE(db->open());
    ASSERT_TRUE(db->executeStatements("create table t (a PRIMARY KEY)"));
    // A parameter the statement names but the object lacks fails the update, and the message names
    // ":a".
    EXPECT_FALSE(db->executeUpdate("INSERT INTO t (a) VALUES (:a)", { { "b", 1 } }));
    EXPECT_NE(db->lastErrorMessage().find(":a"), std::string::npos) << db->lastErrorMessage();
    // Positional "?" parameters are not bound from an object, so the update fails.
    EXPECT_FALSE(db->executeUpdate("INSERT INTO t (a) VALUES (?)", { { "a", 1 } })) << "only named parameters";
    EXPECT_FALSE(db->executeUpdate("INSERT INTO nowhere (a) VALUES (1)"));
    EXPECT_NE(db->lastErrorMessage().find("no such table"), std::string::npos);
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (a) VALUES (:a)", { { "a", 1 } }));
    // hadError is cleared by the next successful statement.
    EXPECT_FALSE(db->hadError());
    EXPECT_FALSE(db->executeUpdate("INSERT INTO t (a) VALUES (:a)", { { "a", 1 } }));
    EXPECT_NE(db->lastErrorMessage().find("UNIQUE"), std::string::npos) << db->lastErrorMessage();
    EXPECT_FALSE(db->executeQuery("SELECT * FROM nowhere"));

    // The folder does not exist, so open fails and leaves the database closed with hadError set.
    auto unopenable = SqlDatabase::databaseWithPath("/nonexistent-folder/x.db");
    EXPECT_FALSE(unopenable->open());
    EXPECT_FALSE(unopenable->isOpen());
    EXPECT_TRUE(unopenable->hadError());

    // A link at the path is not followed: the file it points at gains nothing.
    db->close();
    const std::filesystem::path target = path.string() + "-target";
    std::filesystem::rename(path, target);
    std::filesystem::create_symlink(target, path);
    const auto before = std::filesystem::file_size(target);
    EXPECT_FALSE(db->open());
    // The refusal comes back as SQLITE_CANTOPEN with a message that mentions the link.
    EXPECT_EQ(db->lastErrorCode(), SQLITE_CANTOPEN);
    EXPECT_NE(db->lastErrorMessage().find("link"), std::string::npos) << db->lastErrorMessage();
    EXPECT_EQ(std::filesystem::file_size(target), before);
    std::filesystem::remove(target);
}

TEST_F(SqlDatabaseTest, ClosingTheDatabaseFinishesItsOpenResultSets)
{
    ASSERT_TRUE(db->open());
    ASSERT_TRUE(db->executeStatements("create table t (a); insert into t values (1); insert into t values (2);"));
    auto rows = db->executeQuery("SELECT a FROM t");
    ASSERT_TRUE(rows && rows->next());
    // close succeeds with rows in mid-iteration; afterwards the set yields no row and no value,
    // and the database can be opened again.
    EXPECT_TRUE(db->close()) << "the open set does not keep the file open";
    EXPECT_FALSE(db->isOpen());
    EXPECT_FALSE(rows->next());
    EXPECT_FALSE(rows->stringForColumn("a"));
    ASSERT_TRUE(db->open()) << "a closed database opens again";
}

} // namespace
