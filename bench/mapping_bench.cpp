// The mapping layer on order-list replies of 10 and 1000 rows made from the stand-in service's
// fixture orders (the rows the service sends, cycled with fresh ids):
//   (a) OrderListModel through the layer's key tables, against hand-written extraction of the
//       same 38 fields per row (and the page's flag) from the same parsed tree into the same
//       classes through their setters;
//       goal: Layer / Hand <= 1.1.
//   (b) parse + map of the reply's bytes, against a bare nlohmann parse of the same bytes;
//       goal: ParseAndMap / Parse <= 1.5.

#include "Order/OrderListModel.h"

#include "foundation/NSNumber.h"
#include "services/model/MappedModelClass.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

// The fields of the two records: number or text, and the setter.
#define ORDER_FIELDS(NUMBER, TEXT)                                                                        \
    NUMBER(orderId, setOrderId) NUMBER(merchantId, setMerchantId) TEXT(merchantName, setMerchantName)      \
    NUMBER(orderStatus, setOrderStatus) NUMBER(orderType, setOrderType)                                   \
    NUMBER(intergralStatus, setIntergralStatus) NUMBER(bargainStatus, setBargainStatus)                   \
    NUMBER(bargain, setBargain) TEXT(orderTitle, setOrderTitle) TEXT(orderTime, setOrderTime)             \
    NUMBER(totalAmount, setTotalAmount) NUMBER(discountAmount, setDiscountAmount)                         \
    NUMBER(postType, setPostType) TEXT(message, setMessage) TEXT(merchantMessage, setMerchantMessage)     \
    NUMBER(receivStatus, setReceivStatus) TEXT(handleTime, setHandleTime) TEXT(deliverDate, setDeliverDate) \
    NUMBER(postMoney, setPostMoney) NUMBER(receipt, setReceipt) TEXT(userFullName, setUserFullName)       \
    TEXT(userPhoneNo, setUserPhoneNo)
// Same shape as ORDER_FIELDS: each entry gives the JSON key and the setter. The 22 order fields
// and these 16 make the 38 per row.
#define POST_FIELDS(NUMBER, TEXT)                                                                         \
    NUMBER(regionId, setRegionId) TEXT(regionFullName, setRegionFullName) TEXT(address, setAddress)       \
    TEXT(fullName, setFullName) TEXT(phoneNo, setPhoneNo) TEXT(expressName, setExpressName)               \
    TEXT(expressOrderNo, setExpressOrderNo) TEXT(pickUpTime, setPickUpTime) TEXT(pickUpCode, setPickUpCode) \
    TEXT(forceConfirmTime, setForceConfirmTime) TEXT(handleTime, setHandleTime)                           \
    TEXT(receiptType, setReceiptType) TEXT(receiptTitle, setReceiptTitle)                                 \
    TEXT(receiptContent, setReceiptContent) TEXT(starPickUpCode, setStarPickUpCode) TEXT(postcode, setPostcode)

// The rows the service would list: each fixture order with its delivery record, if any.
std::vector<json> fixtureRows()
{
    std::ifstream file(QV_MERCHANT_FIXTURES);
    // Parsed without exceptions: a missing or broken fixture gives a discarded value, which fails
    // the is_object check and yields no rows.
    json fixture = json::parse(file, nullptr, false);
    std::vector<json> rows;
    if (!fixture.is_object() || !fixture.contains("orders"))
        return rows;
    for (const auto& entry : fixture["orders"]) {
        // Only the order and its delivery record are copied; other entry fields, such as
        // orderProducts, stay out of the rows.
        json row = { { "order", entry["order"] } };
        if (entry.contains("orderPost")) {
            row["orderPost"] = entry["orderPost"];
            // The row's delivery record goes without pickUpCode, so both contenders read that
            // field as absent.
            row["orderPost"].erase("pickUpCode");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string replyText(int rowCount)
{
    // The fixture is read once per process; later calls only cycle the cached shapes.
    static const std::vector<json> shapes = fixtureRows();
    json list = json::array();
    // The emptiness test also keeps the modulo below from dividing by zero; an empty fixture gives
    // an empty list.
    for (int i = 0; i < rowCount && !shapes.empty(); ++i) {
        json row = shapes[static_cast<size_t>(i) % shapes.size()];
        // With, say, 5 shapes, row 7 copies shape 2 and gets the id 1506010000007, so every row's
        // id is distinct.
        row["order"]["orderId"] = 1506010000000LL + i;
        list.push_back(std::move(row));
    }
    json reply = {
        { "head", { { "status", 200 }, { "exception", "" }, { "version", "1.0.3" }, { "id", "getPostAndPickUpOrdersForMerchant" },
                      { "beginTime", 1434000000114LL }, { "endTime", 1434000000187LL } } },
        { "body", { { "orderList", { { "list", list }, { "hasMore", true } } } } },
    };
    // Returned as text, so (b) parses real bytes and (a) parses the same reply before it starts.
    return reply.dump();
}

// Keys kept as ready-made strings, as careful hand-written code keeps them.
const json* member(const json& object, const std::string& key)
{
    auto it = object.find(key);
    // Absent keys and explicit nulls both count as missing, so a setter never sees a null.
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// The key string is a function-local static made once, so a lookup builds no new string. A value
// that NSNumber::fromJSON does not turn into a number leaves the field unset.
#define HAND_NUMBER(name, setter)                                        \
    {                                                                    \
        static const std::string key = #name;                            \
        if (const json* value = member(object, key)) {                   \
            if (auto number = NSNumber::fromJSON(*value))                \
                record->setter(*number);                                 \
        }                                                                \
    }
// Only string values are set; a number under a text key is skipped, not converted.
#define HAND_TEXT(name, setter)                                          \
    {                                                                    \
        static const std::string key = #name;                            \
        if (const json* value = member(object, key); value && value->is_string()) \
            record->setter(value->get_ref<const std::string&>());        \
    }

std::shared_ptr<QvOrderModle> handOrder(const json& object)
{
    auto record = std::make_shared<QvOrderModle>();
    // Expands to 22 lookups, one per ORDER_FIELDS entry, each setting its field when the value is
    // usable.
    ORDER_FIELDS(HAND_NUMBER, HAND_TEXT)
    return record;
}

std::shared_ptr<QvOrderPostModel> handOrderPost(const json& object)
{
    auto record = std::make_shared<QvOrderPostModel>();
    // Expands to the 16 POST_FIELDS lookups in the same way.
    POST_FIELDS(HAND_NUMBER, HAND_TEXT)
    return record;
}

std::shared_ptr<OrderListModel> handList(const json& reply)
{
    static const std::string bodyKey = "body", orderListKey = "orderList", listKey = "list", hasMoreKey = "hasMore",
                             orderKey = "order", orderPostKey = "orderPost";
    // A non-object reply gives null; an object without a usable body or orderList gives an empty
    // model.
    if (!reply.is_object())
        return nullptr;
    auto model = std::make_shared<OrderListModel>();
    const json* body = member(reply, bodyKey);
    const json* orderList = body && body->is_object() ? member(*body, orderListKey) : nullptr;
    if (!orderList || !orderList->is_object())
        return model;
    if (const json* list = member(*orderList, listKey); list && list->is_array()) {
        std::vector<std::shared_ptr<OrderListItemModel>> rows;
        rows.reserve(list->size());
        for (const auto& element : *list) {
            // Non-object elements are skipped, so the list can be shorter than the array.
            if (!element.is_object())
                continue;
            auto row = std::make_shared<OrderListItemModel>();
            if (const json* order = member(element, orderKey); order && order->is_object())
                row->setOrder(handOrder(*order));
            if (const json* post = member(element, orderPostKey); post && post->is_object())
                row->setOrderPost(handOrderPost(*post));
            rows.push_back(std::move(row));
        }
        model->setList(std::move(rows));
    }
    // hasMore goes through NSNumber and its boolValue; a value that gives no number leaves the
    // flag as the model was made.
    if (const json* hasMore = member(*orderList, hasMoreKey)) {
        if (auto number = NSNumber::fromJSON(*hasMore))
            model->setHasMore(number->boolValue());
    }
    return model;
}

std::shared_ptr<Model> layerList(const json& reply)
{
    // The whole mapping is driven by OrderListModel's key tables, with no code written per field.
    return OrderListModel::modelClass().modelFromJSON(reply);
}

// The tree both contenders of (a) read: the reply less its head, which has no setter to write
// by hand (it is one small object either way).
json bodyOnly(int rowCount)
{
    json reply = json::parse(replyText(rowCount));
    // Both contenders read this same tree, so only the extraction differs between them.
    reply.erase("head");
    return reply;
}

void BM_ListLayer(benchmark::State& state)
{
    const json reply = bodyOnly(static_cast<int>(state.range(0)));
    // The comparison holds only while both fill the same values.
    auto layer = layerList(reply);
    // One untimed run of each, compared with isEqual; a mismatch marks the run as an error instead
    // of reporting a ratio between different work.
    auto hand = handList(reply);
    if (!layer || !hand || !layer->isEqual(*hand))
        state.SkipWithError("the layer and the hand-written extraction differ");
    for (auto _ : state)
        benchmark::DoNotOptimize(layerList(reply));
    // Items are rows, so the per-row rate compares across 10 and 1000 rows and with BM_ListHand.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ListHand(benchmark::State& state)
{
    const json reply = bodyOnly(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(handList(reply));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ListParseAndMap(benchmark::State& state)
{
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(layerList(json::parse(text)));
    // Counted in bytes, so the two (b) benchmarks report throughput over the same text.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_ListParse(benchmark::State& state)
{
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(json::parse(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// Each benchmark runs at 10 and at 1000 rows, the value its body reads through state.range(0).
BENCHMARK(BM_ListLayer)->Arg(10)->Arg(1000);
BENCHMARK(BM_ListHand)->Arg(10)->Arg(1000);
BENCHMARK(BM_ListParseAndMap)->Arg(10)->Arg(1000);
BENCHMARK(BM_ListParse)->Arg(10)->Arg(1000);

}
