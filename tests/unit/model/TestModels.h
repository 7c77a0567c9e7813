#pragma once
// Small models that exercise every property kind the layer supports, declared the way the
// application's models are.

#include "ReplyFixture.h"

#include "Models/QvModelBase.h"
#include "Models/QvModelPkgBase.h"

#include "foundation/NSNumber.h"
#include "services/model/ValueTransformer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A sub-record with its own table.
class TestStore : public QvModelBase {
    MAPPED_MODEL(TestStore, QvModelBase)
    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    std::optional<NSNumber> storeId;
    std::optional<std::string> name;
    std::optional<std::string> logo;
};

// A sub-record without a table: every property by its own name.
class TestOperation : public QvModelBase {
    MAPPED_MODEL(TestOperation, QvModelBase)

    std::optional<std::string> code;
    std::optional<std::string> name;
};

// A response model: body key paths, nested models, lists, a raw array, plain values.
class TestReply : public QvModelPkgBase {
    MAPPED_MODEL(TestReply, QvModelPkgBase)
    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();
    static ValueTransformerPtr storeJSONTransformer();
    static ValueTransformerPtr operationListJSONTransformer();

    std::optional<std::string> token;
    std::shared_ptr<TestStore> store;
    std::shared_ptr<TestStore> owner; // no transformer: built by its own class
    std::optional<nlohmann::json> menuList;
    std::optional<std::vector<std::shared_ptr<TestOperation>>> operationList;
    std::optional<std::vector<std::shared_ptr<TestOperation>>> rows; // no transformer
    bool hasMore { false };
    std::int32_t count { 0 };
    std::int64_t orderId { 0 };
    std::optional<NSNumber> amount;
    std::optional<std::vector<std::string>> tags;
    std::optional<std::string> remark; // not in the table
};

// Inherits TestReply's table and adds a property under its own name.
class TestReplyChild : public TestReply {
    MAPPED_MODEL(TestReplyChild, TestReply)

    std::optional<std::string> extra;
};

// A sub-record of the PkgBase family that hands its keys to the extend operation.
class TestRecord : public QvModelPkgBase {
    MAPPED_MODEL(TestRecord, QvModelPkgBase)
    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    std::optional<std::string> mdescription;
};
