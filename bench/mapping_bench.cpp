// The mapping layer against hand-written nlohmann extraction of the same 24 fields into the
// same model class: one order record, and a list reply of 20 rows behind "body.orderList.list".
// Report both; the layer should stay within 10 % of the hand-written code.

#include "Models/QvModelBase.h"

#include "foundation/NSNumber.h"
#include "services/model/MTLJSONAdapter.h"
#include "services/model/MTLPropertyList.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

#define BENCH_NUMBERS(X) X(orderId) X(merchantId) X(orderStatus) X(orderType) X(intergralStatus) \
    X(bargainStatus) X(bargain) X(totalAmount) X(discountAmount) X(postType) X(receivStatus)     \
    X(postMoney) X(receipt)
#define BENCH_TEXTS(X) X(merchantName) X(orderTitle) X(orderTime) X(message) X(merchantMessage)   \
    X(handleTime) X(deliverDate) X(userFullName) X(userPhoneNo) X(storeName) X(payTime)

class BenchOrder : public QvModelBase {
    MTL_MODEL(BenchOrder, QvModelBase)
    static std::optional<MTLKeyPaths> JSONKeyPathsByPropertyKey();
#define DECLARE_NUMBER(name) std::optional<NSNumber> name;
#define DECLARE_TEXT(name) std::optional<std::string> name;
    BENCH_NUMBERS(DECLARE_NUMBER)
    BENCH_TEXTS(DECLARE_TEXT)
};

MTL_MODEL_IMPLEMENTATION(BenchOrder)

void BenchOrder::declareProperties(MTLPropertyList& properties)
{
#define ADD(name) properties.add(#name, &BenchOrder::name);
    BENCH_NUMBERS(ADD)
    BENCH_TEXTS(ADD)
}

std::optional<MTLKeyPaths> BenchOrder::JSONKeyPathsByPropertyKey()
{
    MTLKeyPaths own;
#define KEY(name) own.emplace(#name, #name);
    BENCH_NUMBERS(KEY)
    BENCH_TEXTS(KEY)
    return own;
}

class BenchOrderList : public QvModelBase {
    MTL_MODEL(BenchOrderList, QvModelBase)
    static std::optional<MTLKeyPaths> JSONKeyPathsByPropertyKey()
    {
        return MTLKeyPaths { { "list", "body.orderList.list" }, { "hasMore", "body.orderList.hasMore" } };
    }
    static MTLValueTransformerPtr listJSONTransformer()
    {
        return MTLJSONAdapter::arrayTransformerWithModelClass(BenchOrder::modelClass());
    }
    std::optional<std::vector<std::shared_ptr<BenchOrder>>> list;
    bool hasMore { false };
};

MTL_MODEL_IMPLEMENTATION(BenchOrderList)

void BenchOrderList::declareProperties(MTLPropertyList& properties)
{
    properties.add("list", &BenchOrderList::list, listJSONTransformer);
    properties.add("hasMore", &BenchOrderList::hasMore);
}

nlohmann::json orderJSON(int i)
{
    nlohmann::json order = nlohmann::json::object();
    int n = 0;
#define FILL_NUMBER(name) order[#name] = (++n % 3 == 0) ? nlohmann::json(n * 10.5) : nlohmann::json(i * 100 + n);
#define FILL_TEXT(name) order[#name] = std::string(#name) + " " + std::to_string(i);
    BENCH_NUMBERS(FILL_NUMBER)
    BENCH_TEXTS(FILL_TEXT)
    order["unusedKey"] = "ignored";
    return order;
}

nlohmann::json listJSON()
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 20; ++i)
        list.push_back(orderJSON(i));
    return { { "body", { { "orderList", { { "list", list }, { "hasMore", true } } } } } };
}

// Keys as ready-made strings, as careful hand-written code keeps them.
const nlohmann::json* member(const nlohmann::json& object, const std::string& key)
{
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::shared_ptr<BenchOrder> handOrder(const nlohmann::json& json)
{
    if (!json.is_object())
        return nullptr;
    auto order = std::make_shared<BenchOrder>();
#define HAND_NUMBER(name)                                  \
    static const std::string name##Key = #name;            \
    if (auto* v = member(json, name##Key)) {               \
        if (auto number = NSNumber::fromJSON(*v))          \
            order->name = *number;                         \
    }
#define HAND_TEXT(name)                                    \
    static const std::string name##Key = #name;            \
    if (auto* v = member(json, name##Key); v && v->is_string()) \
        order->name = v->get_ref<const std::string&>();
    BENCH_NUMBERS(HAND_NUMBER)
    BENCH_TEXTS(HAND_TEXT)
    return order;
}

std::shared_ptr<BenchOrderList> handList(const nlohmann::json& json)
{
    if (!json.is_object())
        return nullptr;
    auto reply = std::make_shared<BenchOrderList>();
    static const std::string bodyKey = "body", orderListKey = "orderList", listKey = "list", hasMoreKey = "hasMore";
    auto* body = member(json, bodyKey);
    auto* orderList = body ? member(*body, orderListKey) : nullptr;
    if (auto* list = orderList ? member(*orderList, listKey) : nullptr; list && list->is_array()) {
        std::vector<std::shared_ptr<BenchOrder>> rows;
        rows.reserve(list->size());
        for (const auto& element : *list) {
            if (auto row = handOrder(element))
                rows.push_back(std::move(row));
        }
        reply->list = std::move(rows);
    }
    if (auto* hasMore = orderList ? member(*orderList, hasMoreKey) : nullptr) {
        if (auto number = NSNumber::fromJSON(*hasMore))
            reply->hasMore = number->boolValue();
    }
    return reply;
}

void BM_OrderByLayer(benchmark::State& state)
{
    auto json = orderJSON(7);
    // The comparison only holds while both sides fill the same values.
    auto layer = BenchOrder::modelClass().modelFromJSON(json);
    auto hand = handOrder(json);
    if (!layer || !hand || !layer->isEqual(*hand) || !BenchOrderList::modelClass().modelFromJSON(listJSON())->isEqual(*handList(listJSON())))
        state.SkipWithError("the layer and the hand-written extraction differ");
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchOrder::modelClass().modelFromJSON(json));
}
BENCHMARK(BM_OrderByLayer);

void BM_OrderByHand(benchmark::State& state)
{
    auto json = orderJSON(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(handOrder(json));
}
BENCHMARK(BM_OrderByHand);

void BM_ListReplyByLayer(benchmark::State& state)
{
    auto json = listJSON();
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchOrderList::modelClass().modelFromJSON(json));
}
BENCHMARK(BM_ListReplyByLayer);

void BM_ListReplyByHand(benchmark::State& state)
{
    auto json = listJSON();
    for (auto _ : state)
        benchmark::DoNotOptimize(handList(json));
}
BENCHMARK(BM_ListReplyByHand);

}
