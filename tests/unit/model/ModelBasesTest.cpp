/*
 * Tests the reply envelope classes: how QvModelPkgBase fills its head with a QvModelBaseHead, a
 * head flag filled although it has no key-table entry, ErrorResponse lying outside the QvModelBase
 * family, and QvModelBase's date formatter. The ExtendJSONKeyPaths tests check that the helper
 * lays a class's own entries over the table from JSONKeyPathsByPropertyKeyBase, builds a new table
 * on each call, and takes that base from the class it is asked for, including a class that
 * replaces the base table and a child of that class.
 */
#include "TestModels.h"

#include "Models/ErrorResponse.h"
#include "Models/QvModelBaseHead.h"
#include "Models/QvModelPkgBase.h"

#include "services/model/JsonAdapter.h"
#include "services/model/ModelPropertyList.h"

#include "foundation/NSDateFormatter.h"

#include <gtest/gtest.h>

namespace {
// Maps a fixture as a bare QvModelPkgBase, so head is the only property filled.
std::shared_ptr<QvModelPkgBase> reply(const std::string& fixture)
{
    return JsonAdapter::modelOfClass<QvModelPkgBase>(replyFixture(fixture));
}
}

TEST(ResponseHead, SixMembersFillTheHeadAndTheFlagStartsFalse)
{
    auto model = reply("head_ok.json");
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->head());
    const auto& head = *model->head();
    EXPECT_EQ(head.status()->intValue(), 200);
    EXPECT_EQ(head.exception(), "");
    EXPECT_EQ(head.version(), "1.0.3");
    EXPECT_EQ(head.id(), "pickupByCode");
    EXPECT_EQ(head.beginTime()->longLongValue(), 1418022102114LL);
    EXPECT_EQ(head.endTime()->longLongValue(), 1418022102187LL);
    // The flag is absent from this fixture and reads false.
    EXPECT_FALSE(head.commonErrorHasHandled());
}

TEST(ResponseHead, FlagMemberInTheReplySetsTheFlagByItsName)
{
    auto model = reply("head_handled.json");
    ASSERT_TRUE(model && model->head());
    EXPECT_TRUE(model->head()->commonErrorHasHandled());
    EXPECT_EQ(model->head()->status()->intValue(), 301);
    EXPECT_EQ(model->head()->exception(), "提货码错误");
    // A count of 0 shows the table has no entry for the flag, so the true value above came through
    // the own-name rule.
    EXPECT_EQ(QvModelBaseHead::modelClass().JSONKeyPathsByPropertyKey()->count("commonErrorHasHandled"), 0u);
}

TEST(ResponseHead, ReplyWithoutHeadLeavesHeadAbsent)
{
    auto model = reply("no_head.json");
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->head());
    // A caller reading the flag through the absent head reads false.
    EXPECT_FALSE(model->head() && model->head()->commonErrorHasHandled());
}

TEST(ResponseHead, PkgBaseAsResponseModelMapsOnlyHeadByTheNameRule)
{
    const auto& cls = QvModelPkgBase::modelClass();
    // The class has no table at all, yet head is still found by its name.
    EXPECT_FALSE(cls.JSONKeyPathsByPropertyKey());
    EXPECT_EQ(cls.propertyKeys(), std::vector<std::string> { "head" });
    EXPECT_EQ(cls.JSONKeyPathForPropertyKey("head"), "head");
    auto model = reply("head_ok.json");
    ASSERT_TRUE(model);
    // dictionaryValue holds one entry because head is the only declared property.
    EXPECT_EQ(model->dictionaryValue().size(), 1u);
}

TEST(ResponseHead, SubRecordOfThePkgFamilyHasNoHead)
{
    // The table sends mdescription to "description", so the key of the property's own name is
    // ignored; there is no head key, so head stays absent.
    auto record = JsonAdapter::modelOfClass<TestRecord>({ { "description", "积分" }, { "mdescription", "not this" } });
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->head());
    EXPECT_EQ(record->mdescription, "积分");
}

TEST(ExtendJSONKeyPaths, EmptyEntriesGiveTheBaseTable)
{
    // With no entries the result is exactly the base table.
    EXPECT_EQ(QvModelPkgBase::ExtendJSONKeyPathsByPropertyKey<QvModelPkgBase>({}), (KeyPaths { { "head", "head" } }));
}

TEST(ExtendJSONKeyPaths, EachCallGivesItsOwnTableAndTheBaseStaysAsItWas)
{
    auto first = QvModelPkgBase::ExtendJSONKeyPathsByPropertyKey<QvModelPkgBase>({ { "token", "body.token" } });
    auto second = QvModelPkgBase::ExtendJSONKeyPathsByPropertyKey<QvModelPkgBase>({ { "token", "body.token" } });
    EXPECT_EQ(first, second);
    // Changing and erasing in the first table must leave the second and the base unchanged, which
    // shows each call returns its own copy.
    first["token"] = "changed";
    first.erase("head");
    EXPECT_EQ(second, (KeyPaths { { "head", "head" }, { "token", "body.token" } }));
    EXPECT_EQ(QvModelPkgBase::JSONKeyPathsByPropertyKeyBase(), (KeyPaths { { "head", "head" } }));
}

TEST(ExtendJSONKeyPaths, GivenHeadEntryReplacesTheBaseEntry)
{
    // An entry for a key already in the base table replaces the base's path.
    auto table = QvModelPkgBase::ExtendJSONKeyPathsByPropertyKey<QvModelPkgBase>({ { "head", "body.head" } });
    EXPECT_EQ(table, (KeyPaths { { "head", "body.head" } }));
}

namespace {
// A family that supplies another base table: the envelope's head lies under "envelope".
class TestOtherBase : public QvModelPkgBase {
    MAPPED_MODEL(TestOtherBase, QvModelPkgBase)
    static KeyPaths JSONKeyPathsByPropertyKeyBase() { return { { "head", "envelope.head" } }; }
    // Self is TestOtherBase here, so the helper reads this class's base table and head maps to
    // envelope.head.
    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey() { return ExtendJSONKeyPathsByPropertyKey<Self>({ { "token", "body.token" } }); }
    std::optional<std::string> token;
};
MAPPED_MODEL_IMPLEMENTATION(TestOtherBase)
void TestOtherBase::declareProperties(ModelPropertyList& properties)
{
    properties.add("token", &TestOtherBase::token);
}

// Below it, a class that declares no base table of its own inherits its parent's.
class TestOtherBaseChild : public TestOtherBase {
    // Self becomes the child, which finds its parent's base table, so head still maps to
    // envelope.head; the parent's token entry is not carried over, and the table lists only head
    // and extra.
    MAPPED_MODEL(TestOtherBaseChild, TestOtherBase)
    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey() { return ExtendJSONKeyPathsByPropertyKey<Self>({ { "extra", "body.extra" } }); }
    std::optional<std::string> extra;
};
MAPPED_MODEL_IMPLEMENTATION(TestOtherBaseChild)
void TestOtherBaseChild::declareProperties(ModelPropertyList& properties)
{
    properties.add("extra", &TestOtherBaseChild::extra);
}
}

TEST(ExtendJSONKeyPaths, AsksTheReceivingClassForItsBaseTable)
{
    // Two heads with different statuses, 500 at the top and 200 under envelope, show by the status
    // read which path was used.
    const auto json = nlohmann::json::parse(R"({"head": {"status": 500}, "envelope": {"head": {"status": 200}},
        "body": {"token": "t", "extra": "x"}})");
    struct Case {
        const char* name;
        const MappedModelClass& cls;
        KeyPaths expected;
    };
    const Case cases[] = {
        { "the class with another base", TestOtherBase::modelClass(),
            { { "head", "envelope.head" }, { "token", "body.token" } } },
        { "its subclass", TestOtherBaseChild::modelClass(),
            { { "head", "envelope.head" }, { "extra", "body.extra" } } },
        { "a sibling of the ordinary family", TestRecord::modelClass(),
            { { "head", "head" }, { "mdescription", "description" } } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.cls.JSONKeyPathsByPropertyKey(), c.expected) << c.name;
        // Mapping through the class object gives a base Model pointer, cast here to reach head.
        auto model = std::dynamic_pointer_cast<QvModelPkgBase>(c.cls.modelFromJSON(json));
        ASSERT_TRUE(model && model->head()) << c.name;
        // A head path of plain "head" reads the top-level 500; every other case reads 200 from
        // envelope.head.
        EXPECT_EQ(model->head()->status()->intValue(), c.expected.at("head") == "head" ? 500 : 200) << c.name;
    }
}

TEST(ErrorResponse, MapsStatusCodeAndMessage)
{
    auto error = JsonAdapter::modelOfClass<ErrorResponse>(replyFixture("error_body.json"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->statusCode()->intValue(), 500);
    EXPECT_EQ(error->message(), "Internal Server Error");
    // ErrorResponse is mapped by the same adapter without being part of the QvModelBase family.
    EXPECT_FALSE(ErrorResponse::modelClass().isSubclassOfClass(QvModelBase::modelClass()));
}

TEST(QvModelBase, HasNoTableAndItsClassDateFormatterIsNewEachCall)
{
    EXPECT_FALSE(QvModelBase::JSONKeyPathsByPropertyKey());
    auto a = QvModelBase::classDateFormatter();
    auto b = QvModelBase::classDateFormatter();
    ASSERT_TRUE(a && b);
    // Pointer inequality shows each call makes a new formatter rather than sharing one.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->dateFormat(), "yyyy-MM-dd HH:mm:ss.S");
}
