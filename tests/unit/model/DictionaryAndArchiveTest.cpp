/*
 * Exercises the mapped-model layer on TestReply and TestStore. Dictionaries become models through
 * modelWithDictionary, numeric text is accepted where a number is declared, and dictionaryValue
 * leads back to an equal model. NSKeyedArchiver turns a model into bytes or a file and
 * NSKeyedUnarchiver restores it with number kinds and nested model classes intact. Archive bytes
 * are compared directly, so equal property values must always serialize identically whatever the
 * input order. description text is checked for class name, property order and readable values.
 */
#include "TestModels.h"

#include "services/model/JsonAdapter.h"
#include "services/model/ModelPropertyList.h"
#include "services/model/NSKeyedArchiver.h"
#include "services/model/NSKeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
// Parses the mapping_reply.json reply through JsonAdapter; each call builds a separate, equal
// TestReply.
std::shared_ptr<TestReply> fullReply()
{
    return JsonAdapter::modelOfClass<TestReply>(replyFixture("mapping_reply.json"));
}
}

TEST(DictionaryInit, PropertyValuesByNameIncludingDecimalTextOfDatabaseColumns)
{
    NSErrorPtr error;
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so the text must be read
    // as an integer to arrive intact; "1" becomes true, and "0" stays text because remark is a
    // string.
    auto model = std::static_pointer_cast<TestReply>(TestReply::modelClass().modelWithDictionary(nlohmann::json::parse(R"({
        "token": "t", "count": "12", "orderId": "9007199254740993", "amount": "12.5",
        "hasMore": "1", "remark": "0", "unknown": "ignored", "tags": null,
        "store": {"storeId": "3", "name": "s"}
    })"), &error));
    ASSERT_TRUE(model);
    EXPECT_FALSE(error);
    EXPECT_EQ(model->token, "t");
    EXPECT_EQ(model->count, 12);
    EXPECT_EQ(model->orderId, 9007199254740993LL);
    EXPECT_EQ(model->amount->doubleValue(), 12.5);
    EXPECT_TRUE(model->hasMore);
    EXPECT_EQ(model->remark, "0");
    EXPECT_FALSE(model->tags);
    ASSERT_TRUE(model->store);
    EXPECT_EQ(model->store->storeId->intValue(), 3);
}

// Text must be a whole number to count: "12abc" leaves count at 0 and is not read as 12, an empty
// amount stays unset and "no" does not make hasMore true.
TEST(DictionaryInit, TextThatIsNoNumberLeavesNumbersAsTheyWere)
{
    auto model = std::static_pointer_cast<TestReply>(TestReply::modelClass().modelWithDictionary(
        { { "count", "12abc" }, { "amount", "" }, { "orderId", "x" }, { "hasMore", "no" } }));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->count, 0);
    EXPECT_FALSE(model->amount);
    EXPECT_EQ(model->orderId, 0);
    EXPECT_FALSE(model->hasMore);
}

// An array is no dictionary, so no model is made and the error names ModelErrorDomain.
TEST(DictionaryInit, NoDictionaryGivesNoModelAndAnError)
{
    NSErrorPtr error;
    EXPECT_FALSE(TestReply::modelClass().modelWithDictionary(nlohmann::json::array(), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "ModelErrorDomain");
}

TEST(DictionaryInit, DictionaryValueBuildsAnEqualModel)
{
    auto reply = fullReply();
    ASSERT_TRUE(reply);
    // dictionaryValue gives back a dictionary that rebuilds an equal model; valueForKey of an
    // unknown name gives JSON null.
    auto copy = TestReply::modelClass().modelWithDictionary(reply->dictionaryValue());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEqual(*reply));
    EXPECT_EQ(reply->valueForKey("count"), 42);
    EXPECT_TRUE(reply->valueForKey("nothing").is_null());
}

// Archiving and unarchiving must keep head times, nested store and list items, the menu list as
// JSON, the 64-bit order id and the floating kind of amount.
TEST(KeyedArchive, RoundTripRestoresEveryProperty)
{
    auto reply = fullReply();
    ASSERT_TRUE(reply);
    auto data = NSKeyedArchiver::archivedDataWithRootObject(reply);
    ASSERT_TRUE(data);
    auto restored = NSKeyedUnarchiver::unarchiveObjectWithData<TestReply>(*data);
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->isEqual(*reply));
    EXPECT_EQ(restored->head()->beginTime()->longLongValue(), 1418022102114LL);
    EXPECT_EQ(restored->store->name, "五道口店");
    EXPECT_EQ((*restored->operationList)[1]->code, "DDCL");
    EXPECT_EQ(restored->menuList, nlohmann::json::parse("[1,2,5,7]"));
    EXPECT_EQ(restored->orderId, 9007199254740993LL);
    EXPECT_EQ(restored->amount->kind(), NSNumber::Kind::Floating);
    // Archiving the restored model gives the same bytes as the first archive.
    EXPECT_EQ(NSKeyedArchiver::archivedDataWithRootObject(restored), data);
}

namespace {
// A subclass of TestStore with one more property, so a test can check that the archive records the
// class of a nested model and not only its declared type.
class TestBranch : public TestStore {
    MAPPED_MODEL(TestBranch, TestStore)
    std::optional<std::string> branchCode;
};
MAPPED_MODEL_IMPLEMENTATION(TestBranch)
void TestBranch::declareProperties(ModelPropertyList& properties)
{
    // Registers the added property by name with its member pointer.
    properties.add("branchCode", &TestBranch::branchCode);
}
}

// 3.0 must come back as Floating even though its value is whole, a TestBranch set where TestStore
// is declared must come back as TestBranch, and a plain TestStore must not become one.
TEST(KeyedArchive, RoundTripKeepsKindsOfNumbersAndTheClassOfNestedModels)
{
    auto model = std::make_shared<TestReply>();
    model->amount = NSNumber(3.0);
    model->hasMore = true;
    auto branch = std::make_shared<TestBranch>();
    branch->branchCode = "B-7";
    model->store = branch;
    model->owner = std::make_shared<TestStore>();
    auto restored = NSKeyedUnarchiver::unarchiveObjectWithData<TestReply>(*NSKeyedArchiver::archivedDataWithRootObject(model));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->amount->kind(), NSNumber::Kind::Floating);
    EXPECT_TRUE(restored->hasMore);
    auto restoredBranch = std::dynamic_pointer_cast<TestBranch>(restored->store);
    ASSERT_TRUE(restoredBranch);
    EXPECT_EQ(restoredBranch->branchCode, "B-7");
    ASSERT_TRUE(restored->owner);
    EXPECT_FALSE(std::dynamic_pointer_cast<TestBranch>(restored->owner));

    // A boolean NSNumber keeps its Boolean kind through the archive.
    model->amount = NSNumber::numberWithBool(false);
    restored = NSKeyedUnarchiver::unarchiveObjectWithData<TestReply>(*NSKeyedArchiver::archivedDataWithRootObject(model));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->amount->kind(), NSNumber::Kind::Boolean);
}

// b lists members in another order and adds an unknown key, which the mapping drops, so both
// archives must be byte for byte the same.
TEST(KeyedArchive, EqualPropertyValuesGiveIdenticalBytes)
{
    // The same content with members in another order and made at another time.
    auto a = JsonAdapter::modelOfClass<TestReply>(nlohmann::json::parse(
        R"({"head": {"status": 200, "beginTime": 5, "endTime": 9}, "body": {"token": "t", "amount": 0.1, "menuList": [3, 1]}})"));
    auto b = JsonAdapter::modelOfClass<TestReply>(nlohmann::json::parse(
        R"({"body": {"menuList": [3, 1], "amount": 0.1, "token": "t", "extra": 1}, "head": {"endTime": 9, "beginTime": 5, "status": 200}})"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(NSKeyedArchiver::archivedDataWithRootObject(a), NSKeyedArchiver::archivedDataWithRootObject(b));

    // The response comparison: equal apart from the times once both are zeroed.
    b->head()->setBeginTime(NSNumber(6));
    EXPECT_NE(NSKeyedArchiver::archivedDataWithRootObject(a), NSKeyedArchiver::archivedDataWithRootObject(b));
    b->head()->setBeginTime(NSNumber(0));
    a->head()->setBeginTime(NSNumber(0));
    EXPECT_EQ(NSKeyedArchiver::archivedDataWithRootObject(a), NSKeyedArchiver::archivedDataWithRootObject(b));

    // commonErrorHasHandled is part of the archived head, so setting it changes the bytes; a null
    // root gives no data.
    b->head()->setCommonErrorHasHandled(true);
    EXPECT_NE(NSKeyedArchiver::archivedDataWithRootObject(a), NSKeyedArchiver::archivedDataWithRootObject(b));
    EXPECT_FALSE(NSKeyedArchiver::archivedDataWithRootObject(nullptr));
}

TEST(KeyedArchive, BytesThatAreNoArchiveOfAKnownModelGiveNothing)
{
    // Bytes that are empty, not JSON, cut short, of another layout, with a root that is no object,
    // a non-text archiver or an unknown or non-text class name all unarchive to nothing.
    const std::pair<const char*, std::string> cases[] = {
        { "empty", "" },
        { "not JSON", "\x01\x02garbage" },
        { "truncated", NSKeyedArchiver::archivedDataWithRootObject(fullReply())->substr(0, 40) },
        { "JSON of another shape", R"({"root": {"$class": "TestReply"}})" },
        { "root not an object", R"({"$archiver": "NSKeyedArchiver", "$version": 1, "root": [1]})" },
        { "archiver of another type", R"({"$archiver": 7, "root": {"$class": "TestReply"}})" },
        { "unknown class", R"({"$archiver": "NSKeyedArchiver", "$version": 1, "root": {"$class": "NoSuchModel"}})" },
        { "class name not text", R"({"$archiver": "NSKeyedArchiver", "$version": 1, "root": {"$class": 12}})" },
    };
    for (const auto& [name, data] : cases)
        EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(data)) << name;

    // A well-formed archive of another class is no TestReply.
    auto store = std::make_shared<TestStore>();
    // A well-formed TestStore archive asked for as TestReply gives nothing.
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData<TestReply>(*NSKeyedArchiver::archivedDataWithRootObject(store)));
    // Wrong value types inside a well-formed archive are skipped like bad JSON values.
    auto odd = NSKeyedUnarchiver::unarchiveObjectWithData<TestReply>(
        R"({"$archiver": "NSKeyedArchiver", "$version": 1, "root": {"$class": "TestReply", "token": 5, "store": "x", "rows": {}}})");
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->token);
    EXPECT_FALSE(odd->store);
    EXPECT_FALSE(odd->rows);
}

TEST(KeyedArchive, FileRoundTripAndMissingFile)
{
    // The folder name carries the process id, and the folder is removed at the end.
    auto folder = std::filesystem::temp_directory_path() / ("unit_model_archive_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto path = (folder / "1001.ols").string();
    auto reply = fullReply();
    ASSERT_TRUE(NSKeyedArchiver::archiveRootObject(reply, path));
    auto restored = NSKeyedUnarchiver::unarchiveObjectWithFile<TestReply>(path);
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->isEqual(*reply));

    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithFile((folder / "missing.ols").string()));
    // Writing into a folder that does not exist fails instead of creating it.
    EXPECT_FALSE(NSKeyedArchiver::archiveRootObject(reply, (folder / "no-folder" / "x.ols").string()));
    std::filesystem::remove_all(folder);
}

TEST(Description, NamesTheClassAndListsPropertiesInDeclarationOrder)
{
    auto reply = fullReply();
    ASSERT_TRUE(reply);
    // Two separate parses of the same reply describe identically, so no pointer address appears,
    // which the final check for 0x also guards.
    auto text = reply->description();
    EXPECT_EQ(text, fullReply()->description());
    EXPECT_EQ(text.rfind("<TestReply> {", 0), 0u) << text;
    auto head = text.find("\"head\"");
    auto token = text.find("\"token\"");
    auto remark = text.find("\"remark\"");
    ASSERT_NE(head, std::string::npos);
    EXPECT_LT(head, token);
    EXPECT_LT(token, remark);
    // Nested models are shown with their $class, and non-ASCII text appears as written.
    EXPECT_NE(text.find("\"$class\": \"TestStore\""), std::string::npos);
    EXPECT_NE(text.find("五道口店"), std::string::npos);
    EXPECT_EQ(text.find("0x"), std::string::npos);
}
