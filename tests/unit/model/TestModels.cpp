#include "TestModels.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(TestStore)

void TestStore::declareProperties(MTLPropertyList& properties)
{
    properties.add("storeId", &TestStore::storeId);
    properties.add("name", &TestStore::name);
    properties.add("logo", &TestStore::logo);
}

std::optional<MTLKeyPaths> TestStore::JSONKeyPathsByPropertyKey()
{
    return MTLKeyPaths { { "storeId", "storeId" }, { "name", "name" }, { "logo", "logo" } };
}

MTL_MODEL_IMPLEMENTATION(TestOperation)

void TestOperation::declareProperties(MTLPropertyList& properties)
{
    properties.add("code", &TestOperation::code);
    properties.add("name", &TestOperation::name);
}

MTL_MODEL_IMPLEMENTATION(TestReply)

void TestReply::declareProperties(MTLPropertyList& properties)
{
    properties.add("token", &TestReply::token);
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

std::optional<MTLKeyPaths> TestReply::JSONKeyPathsByPropertyKey()
{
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

MTLValueTransformerPtr TestReply::storeJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(TestStore::modelClass());
}

MTLValueTransformerPtr TestReply::operationListJSONTransformer()
{
    return MTLJSONAdapter::arrayTransformerWithModelClass(TestOperation::modelClass());
}

MTL_MODEL_IMPLEMENTATION(TestReplyChild)

void TestReplyChild::declareProperties(MTLPropertyList& properties)
{
    properties.add("extra", &TestReplyChild::extra);
}

MTL_MODEL_IMPLEMENTATION(TestRecord)

void TestRecord::declareProperties(MTLPropertyList& properties)
{
    properties.add("mdescription", &TestRecord::mdescription);
}

std::optional<MTLKeyPaths> TestRecord::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({ { "mdescription", "description" } });
}
