/*
 * Declares the property lists and key tables of the test models used by the mapping tests.
 * TestReply sends most members under body, with rows and hasMore sharing body.page, and leaves
 * remark to its own name; only store and operationList get explicit model transformers.
 * TestReplyChild has no table here and uses TestReply's, and TestRecord maps mdescription to the
 * JSON key description.
 */
#include "TestModels.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(TestStore)

void TestStore::declareProperties(ModelPropertyList& properties)
{
    // The order of add calls is the order propertyKeys reports for the class.
    properties.add("storeId", &TestStore::storeId);
    properties.add("name", &TestStore::name);
    properties.add("logo", &TestStore::logo);
}

std::optional<KeyPaths> TestStore::JSONKeyPathsByPropertyKey()
{
    // Each entry maps a key to the same name, so the result matches what the own-name rule would
    // give.
    return KeyPaths { { "storeId", "storeId" }, { "name", "name" }, { "logo", "logo" } };
}

MAPPED_MODEL_IMPLEMENTATION(TestOperation)

void TestOperation::declareProperties(ModelPropertyList& properties)
{
    properties.add("code", &TestOperation::code);
    properties.add("name", &TestOperation::name);
}

MAPPED_MODEL_IMPLEMENTATION(TestReply)

void TestReply::declareProperties(ModelPropertyList& properties)
{
    properties.add("token", &TestReply::token);
    // owner and rows get no transformer but are still filled as models, as the mapping tests show.
    properties.add("store", &TestReply::store, storeJSONTransformer);
    properties.add("owner", &TestReply::owner);
    properties.add("menuList", &TestReply::menuList);
    properties.add("operationList", &TestReply::operationList, operationListJSONTransformer);
    properties.add("rows", &TestReply::rows);
    properties.add("hasMore", &TestReply::hasMore);
    properties.add("count", &TestReply::count);
    properties.add("orderId", &TestReply::orderId);
    properties.add("amount", &TestReply::amount);
    properties.add("tags", &TestReply::tags);
    properties.add("remark", &TestReply::remark);
}

std::optional<KeyPaths> TestReply::JSONKeyPathsByPropertyKey()
{
    // Self makes the helper lay these entries over the family's base table, which adds head;
    // remark has no entry and is read from the top level by its own name.
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "token", "body.token" },
        { "store", "body.store" },
        { "owner", "body.owner" },
        { "menuList", "body.menuList" },
        { "operationList", "body.operationList" },
        { "rows", "body.page.list" },
        { "hasMore", "body.page.hasMore" },
        { "count", "body.count" },
        { "orderId", "body.orderId" },
        { "amount", "body.amount" },
        { "tags", "body.tags" },
    });
}

ValueTransformerPtr TestReply::storeJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(TestStore::modelClass());
}

ValueTransformerPtr TestReply::operationListJSONTransformer()
{
    return JsonAdapter::arrayTransformerWithModelClass(TestOperation::modelClass());
}

MAPPED_MODEL_IMPLEMENTATION(TestReplyChild)

void TestReplyChild::declareProperties(ModelPropertyList& properties)
{
    // Only extra is declared here; the inherited properties come before it in propertyKeys.
    properties.add("extra", &TestReplyChild::extra);
}

MAPPED_MODEL_IMPLEMENTATION(TestRecord)

void TestRecord::declareProperties(ModelPropertyList& properties)
{
    properties.add("mdescription", &TestRecord::mdescription);
}

std::optional<KeyPaths> TestRecord::JSONKeyPathsByPropertyKey()
{
    // The entry reads mdescription from the key description, and the helper adds the base table's
    // head entry.
    return ExtendJSONKeyPathsByPropertyKey<Self>({ { "mdescription", "description" } });
}
