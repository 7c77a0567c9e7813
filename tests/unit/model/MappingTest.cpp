/*
 * Exercises JsonAdapter's mapping of JSON replies onto mapped model classes, both those from
 * TestModels and ones declared here. It covers key paths taken from each class's table, nested
 * models and model lists, and raw JSON values. Several tests check that absent, null, mistyped or
 * misspelled input leaves properties as constructed, and that a root that is not an object gives
 * no model and an error. Local classes cover transformers bound to a class or shape that does not
 * fit, a throwing transformer beside a key table naming an absent property, and first use of a
 * class from many threads at once.
 */
#include "KitTest.h"
#include "TestModels.h"

#include "services/model/JsonAdapter.h"
#include "services/model/ModelPropertyList.h"

#include "foundation/NSObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Each test starts with every class unresolved, so a class's faults are reported in any order.
class Mapping : public KitTest { };

TEST_F(Mapping, ReplyFillsPathsNestedModelsListsAndRawValues)
{
    // One fixture fills every kind of property; body.page.list lands in rows and body.page.hasMore
    // in hasMore, and remark, which has no table entry, is read from the top-level key of its own
    // name.
    auto reply = JsonAdapter::modelOfClass<TestReply>(replyFixture("mapping_reply.json"));
    ASSERT_TRUE(reply);
    // head is not among TestReply's own entries; it comes from the base table that
    // ExtendJSONKeyPathsByPropertyKey merges in.
    ASSERT_TRUE(reply->head());
    EXPECT_EQ(reply->head()->status()->intValue(), 200);
    EXPECT_EQ(reply->token, "5ad0f3e1c2b4");

    ASSERT_TRUE(reply->store);
    EXPECT_EQ(reply->store->storeId->intValue(), 18);
    EXPECT_EQ(reply->store->name, "五道口店");
    // owner is declared without a transformer yet arrives as a TestStore, so a model-typed member
    // is built as a model without one.
    ASSERT_TRUE(reply->owner);
    EXPECT_EQ(reply->owner->name, "总店");
    EXPECT_FALSE(reply->owner->logo);

    // menuList holds the JSON value itself, so it is compared with a parsed array rather than
    // element by element.
    EXPECT_EQ(reply->menuList, nlohmann::json::parse("[1,2,5,7]"));

    ASSERT_TRUE(reply->operationList);
    ASSERT_EQ(reply->operationList->size(), 2u);
    EXPECT_EQ((*reply->operationList)[0]->code, "THYQSZ");
    EXPECT_EQ((*reply->operationList)[1]->name, "提货");

    ASSERT_TRUE(reply->rows);
    ASSERT_EQ(reply->rows->size(), 3u);
    EXPECT_EQ((*reply->rows)[2]->code, "C");
    EXPECT_TRUE(reply->hasMore);

    EXPECT_EQ(reply->count, 42);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; the exact match shows orderId is
    // read as an integer, not through a double.
    EXPECT_EQ(reply->orderId, 9007199254740993LL);
    EXPECT_EQ(reply->amount->doubleValue(), 128.5);
    EXPECT_EQ(reply->tags, (std::vector<std::string> { "express", "pickup" }));
    EXPECT_EQ(reply->remark, "read by its own name");
}

// Every property the two tables below leave unfound or unreadable stays as the model was made.
void expectInitialValues(const TestReply& reply)
{
    // head, owner and menuList are left to the callers, because some cases give head a value while
    // others leave it out.
    EXPECT_FALSE(reply.token);
    EXPECT_FALSE(reply.store);
    EXPECT_FALSE(reply.operationList);
    EXPECT_FALSE(reply.rows);
    EXPECT_FALSE(reply.hasMore);
    EXPECT_EQ(reply.count, 0);
    EXPECT_EQ(reply.orderId, 0);
    EXPECT_FALSE(reply.amount);
    EXPECT_FALSE(reply.tags);
    EXPECT_FALSE(reply.remark);
}

TEST_F(Mapping, NothingAtTheKeyPathKeepsTheInitialValue)
{
    // Each case stops the path at a different step: no body key, an empty body, a body that is an
    // array, a missing middle step, a string where an object should be, explicit nulls, and keys
    // that differ only in letter case, which shows lookup is case-sensitive.
    const std::pair<const char*, const char*> cases[] = {
        { "no body", R"({"head": {"status": 200}})" },
        { "empty body", R"({"body": {}})" },
        { "body is not an object", R"({"body": [1, 2]})" },
        { "intermediate step missing", R"({"body": {"orderList": {"list": []}}})" },
        { "intermediate step is text", R"({"body": {"page": "list"}})" },
        { "every value null", R"({"body": {"token": null, "store": null, "menuList": null,
            "operationList": null, "page": {"list": null, "hasMore": null}, "count": null,
            "orderId": null, "amount": null, "tags": null}, "remark": null})" },
        { "key differs in one letter", R"({"body": {"Token": "x", "Count": 3, "hasmore": true}, "Remark": "x"})" },
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // The model is still returned when no property is found; only a root that is not an object
        // refuses.
        auto reply = JsonAdapter::modelOfClass<TestReply>(nlohmann::json::parse(text));
        ASSERT_TRUE(reply);
        // A JSON null at menuList leaves the optional empty rather than storing a null value.
        EXPECT_FALSE(reply->menuList);
        expectInitialValues(*reply);
    }
}

TEST_F(Mapping, ValuesOfAnUnexpectedTypeLeaveTheInitialValue)
{
    // Every value has a type its property cannot take; numeric text such as "42" and "12.5" is not
    // converted to a number.
    auto reply = JsonAdapter::modelOfClass<TestReply>(nlohmann::json::parse(R"({
        "head": "not an object",
        "body": {
            "token": 123, "store": [1], "owner": "text", "operationList": {"code": "x"},
            "page": {"list": "none", "hasMore": "yes"}, "count": "42", "orderId": {},
            "amount": "12.5", "tags": "express"
        },
        "remark": ["a"]
    })"));
    ASSERT_TRUE(reply);
    // A head that is text leaves head absent while the rest of the model is still built.
    EXPECT_FALSE(reply->head());
    EXPECT_FALSE(reply->owner);
    expectInitialValues(*reply);
}

TEST_F(Mapping, NumbersFillBooleanAndIntegerPropertiesAsTheyCome)
{
    // 4294967301 is 2^32 + 5, so the 32-bit count keeps 5; 12.9 cuts to 12 in orderId; and true in
    // amount stays a Boolean-kind NSNumber rather than becoming 1.
    auto reply = JsonAdapter::modelOfClass<TestReply>(nlohmann::json::parse(R"({
        "body": {"page": {"hasMore": 1}, "count": 4294967301, "orderId": 12.9, "amount": true}
    })"));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->hasMore);
    EXPECT_EQ(reply->count, 5); // low 32 bits, as the platform narrows
    EXPECT_EQ(reply->orderId, 12);
    EXPECT_EQ(reply->amount->kind(), NSNumber::Kind::Boolean);
}

TEST_F(Mapping, ListsKeepEmptinessAndSkipElementsThatAreNoObjects)
{
    // operationList, which has a transformer, is an empty array; rows mixes objects with 7, null,
    // "B" and []; tags mixes strings with 1 and null.
    auto reply = JsonAdapter::modelOfClass<TestReply>(nlohmann::json::parse(R"({
        "body": {"operationList": [], "page": {"list": [{"code": "A"}, 7, null, "B", [], {"code": "C"}]},
                 "tags": ["a", 1, null, "b"]}
    })"));
    ASSERT_TRUE(reply);
    ASSERT_TRUE(reply->operationList);
    // An empty array gives an empty list, not an absent one, so callers can tell the two apart.
    EXPECT_TRUE(reply->operationList->empty());
    ASSERT_TRUE(reply->rows);
    // Only the two objects survive, so index 1 is the element written as {"code": "C"}.
    ASSERT_EQ(reply->rows->size(), 2u);
    EXPECT_EQ((*reply->rows)[1]->code, "C");
    EXPECT_EQ(reply->tags, (std::vector<std::string> { "a", "b" }));
}

TEST_F(Mapping, RootThatIsNoObjectGivesNoModelAndAnError)
{
    // Each root is valid JSON but not an object; the untyped overload with an error out-parameter
    // is used so the error can be checked.
    for (const char* text : { "null", "[]", "\"reply\"", "3" }) {
        NSErrorPtr error;
        EXPECT_FALSE(JsonAdapter::modelOfClass(TestReply::modelClass(), nlohmann::json::parse(text), &error)) << text;
        ASSERT_TRUE(error) << text;
        EXPECT_EQ(error->domain, "JsonAdapterErrorDomain");
    }
}

TEST_F(Mapping, SubclassInheritsPropertiesAndTheKeyTable)
{
    const auto& cls = TestReplyChild::modelClass();
    EXPECT_TRUE(cls.isSubclassOfClass(TestReply::modelClass()));
    // The child inherits TestReply's table, and extra, which has no entry, maps to its own name.
    EXPECT_EQ(cls.JSONKeyPathForPropertyKey("token"), "body.token");
    EXPECT_EQ(cls.JSONKeyPathForPropertyKey("extra"), "extra");
    auto keys = cls.propertyKeys();
    ASSERT_FALSE(keys.empty());
    // Property keys list the parent's first, starting with head, and the child's own last.
    EXPECT_EQ(keys.front(), "head");
    EXPECT_EQ(keys.back(), "extra");

    auto child = JsonAdapter::modelOfClass<TestReplyChild>(nlohmann::json::parse(R"({
        "head": {"status": 200}, "body": {"token": "t", "store": {"name": "s"}}, "extra": "e"
    })"));
    ASSERT_TRUE(child);
    EXPECT_EQ(child->head()->status()->intValue(), 200);
    EXPECT_EQ(child->token, "t");
    EXPECT_EQ(child->store->name, "s");
    EXPECT_EQ(child->extra, "e");
}

TEST_F(Mapping, TransformerFactoriesBuildModelsAndListsOnlyFromTheirShapes)
{
    auto one = JsonAdapter::dictionaryTransformerWithModelClass(TestStore::modelClass());
    // The dictionary transformer returns an std::any holding a shared_ptr to the base Model, which
    // the caller must cast to the concrete class; null and array input give an empty any.
    auto store = std::any_cast<std::shared_ptr<Model>>(one->transformedValue({ { "name", "n" } }));
    EXPECT_EQ(std::dynamic_pointer_cast<TestStore>(store)->name, "n");
    EXPECT_FALSE(one->transformedValue(nullptr).has_value());
    EXPECT_FALSE(one->transformedValue(nlohmann::json::array()).has_value());

    auto many = JsonAdapter::arrayTransformerWithModelClass(TestOperation::modelClass());
    // The array transformer skips the non-object 1 and keeps two models, and refuses an object in
    // place of an array.
    auto list = std::any_cast<std::vector<std::shared_ptr<Model>>>(many->transformedValue(nlohmann::json::parse(R"([{"code":"a"}, 1, {"code":"b"}])")));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_FALSE(many->transformedValue({ { "code", "a" } }).has_value());
}

namespace {
// Model transformers on properties they do not fit: another class, the other shape, no model.
class TestMismatched : public QvModelBase {
    MAPPED_MODEL(TestMismatched, QvModelBase)
    static ValueTransformerPtr storeJSONTransformer() { return JsonAdapter::dictionaryTransformerWithModelClass(TestOperation::modelClass()); }
    // store receives TestOperation models though it holds a TestStore, and stores, a list,
    // receives a single-model transformer.
    static ValueTransformerPtr storesJSONTransformer() { return JsonAdapter::dictionaryTransformerWithModelClass(TestStore::modelClass()); }
    // owner holds one model but is given a list transformer.
    static ValueTransformerPtr ownerJSONTransformer() { return JsonAdapter::arrayTransformerWithModelClass(TestStore::modelClass()); }
    // raw holds JSON, not a model, so a model result does not fit it.
    static ValueTransformerPtr rawJSONTransformer() { return JsonAdapter::dictionaryTransformerWithModelClass(TestStore::modelClass()); }
    // The transformer builds TestReplyChild models for a list of TestReply, which fit because the
    // child derives from TestReply.
    static ValueTransformerPtr rowsJSONTransformer() { return JsonAdapter::arrayTransformerWithModelClass(TestReplyChild::modelClass()); }
    std::shared_ptr<TestStore> store;
    std::optional<std::vector<std::shared_ptr<TestStore>>> stores;
    std::shared_ptr<TestStore> owner;
    std::optional<nlohmann::json> raw;
    std::optional<std::vector<std::shared_ptr<TestReply>>> rows; // a subclass's models fit
};
MAPPED_MODEL_IMPLEMENTATION(TestMismatched)
void TestMismatched::declareProperties(ModelPropertyList& properties)
{
    properties.add("store", &TestMismatched::store, storeJSONTransformer);
    properties.add("stores", &TestMismatched::stores, storesJSONTransformer);
    properties.add("owner", &TestMismatched::owner, ownerJSONTransformer);
    properties.add("raw", &TestMismatched::raw, rawJSONTransformer);
    properties.add("rows", &TestMismatched::rows, rowsJSONTransformer);
}
}

TEST_F(Mapping, ModelTransformersFillOnlyPropertiesTheirModelsFit)
{
    auto model = JsonAdapter::modelOfClass<TestMismatched>(nlohmann::json::parse(R"({
        "store": {"name": "s"}, "stores": [{"name": "s"}], "owner": [{"name": "o"}], "raw": {"name": "r"},
        "rows": [{"extra": "x"}, 3, {"extra": "y"}]
    })"));
    ASSERT_TRUE(model);
    // store, stores, owner and raw all stay empty, so a result that does not fit a member is
    // dropped without an exception.
    EXPECT_FALSE(model->store);
    EXPECT_FALSE(model->stores);
    EXPECT_FALSE(model->owner);
    EXPECT_FALSE(model->raw);
    ASSERT_TRUE(model->rows);
    ASSERT_EQ(model->rows->size(), 2u);
    // The element at index 1 comes from the third input because 3 is skipped; the cast shows it is
    // the subclass instance.
    EXPECT_EQ(std::dynamic_pointer_cast<TestReplyChild>((*model->rows)[1])->extra, "y");
}

namespace {
// A transformer that throws, and a key table that names a property the class does not have.
class TestFaulty : public QvModelBase {
    MAPPED_MODEL(TestFaulty, QvModelBase)
    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey() { return KeyPaths { { "nmae", "name" } }; }
    // The table maps property key nmae, which the class never declares, to the JSON key name, so
    // the property name has no entry and is read by its own name; this transformer then throws on
    // every value.
    static ValueTransformerPtr nameJSONTransformer()
    {
        return ValueTransformer::transformerUsingForwardBlock([](const nlohmann::json&) -> std::any { throw std::runtime_error("bad"); });
    }
    std::optional<std::string> name;
    std::optional<std::string> kept;
};
MAPPED_MODEL_IMPLEMENTATION(TestFaulty)
void TestFaulty::declareProperties(ModelPropertyList& properties)
{
    properties.add("name", &TestFaulty::name, nameJSONTransformer);
    properties.add("kept", &TestFaulty::kept);
}
}

TEST_F(Mapping, FaultyClassDeclarationsAreReportedAndNeverThrow)
{
    std::vector<std::string> reports;
    // The handler collects reports instead of its default behaviour and is cleared again after
    // both mappings.
    setProgrammingErrorHandler([&](const std::string& message) { reports.push_back(message); });
    auto model = JsonAdapter::modelOfClass<TestFaulty>({ { "name", "n" }, { "kept", "k" } });
    // A second mapping of the same class after resolution adds no report.
    auto again = JsonAdapter::modelOfClass<TestFaulty>({ { "name", "n" } });
    setProgrammingErrorHandler(nullptr);

    ASSERT_TRUE(model && again);
    // The throwing transformer leaves name empty while kept still maps, so one property's failure
    // does not stop the others.
    EXPECT_FALSE(model->name);
    EXPECT_EQ(model->kept, "k");
    // Resolved once: the typo is reported on the first mapping only.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("nmae"), std::string::npos);
}

namespace {
// Uses the key-table hook that receives the class object and passes it to
// ExtendJSONKeyPathsByPropertyKey, so the base table comes from that class; rows is a model list
// without a transformer.
class TestThreaded : public QvModelPkgBase {
    MAPPED_MODEL(TestThreaded, QvModelPkgBase)
    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey(const MappedModelClass& self) { return ExtendJSONKeyPathsByPropertyKey(self, { { "rows", "body.list" } }); }
    std::optional<std::vector<std::shared_ptr<TestOperation>>> rows;
};
MAPPED_MODEL_IMPLEMENTATION(TestThreaded)
void TestThreaded::declareProperties(ModelPropertyList& properties)
{
    properties.add("rows", &TestThreaded::rows);
}
}

TEST_F(Mapping, FirstUseFromManyThreadsAtOnceResolvesTheClassOnce)
{
    auto json = nlohmann::json::parse(R"({"head": {"status": 200}, "body": {"list": [{"code": "a"}, {"code": "b"}]}})");
    std::atomic<int> good { 0 };
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            // Threads spin until go is set, so their first calls reach the unresolved class
            // together.
            while (!go.load()) { }
            for (int n = 0; n < 50; ++n) {
                auto model = JsonAdapter::modelOfClass<TestThreaded>(json);
                if (model && model->head() && model->rows && model->rows->size() == 2)
                    ++good;
            }
        });
    }
    go = true;
    for (auto& t : threads)
        t.join();
    // Eight threads times fifty mappings gives 400; any mapping missing head or a row lowers the
    // count.
    EXPECT_EQ(good.load(), 8 * 50);
    // head and rows each appear once, so concurrent resolution did not add the declarations twice.
    EXPECT_EQ(TestThreaded::modelClass().propertyKeys(), (std::vector<std::string> { "head", "rows" }));
}
