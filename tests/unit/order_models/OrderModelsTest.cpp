/*
 * Checks how service replies map onto the order-list, order-detail, home-count and express-company
 * models through a JSON adapter that follows each model class's table of key paths. One helper
 * requires every property to be filled from the value at its key path; another requires that only
 * the named properties are present, treating false as absent. Tests cover the key tables
 * themselves, full and sparse fixture replies, odd body shapes, the number readers the screens
 * use, and status texts and colours. They end with an archive round trip of the search history.
 */
#include "ReplyFixture.h"

#include "Home/QvHomePageSearchModel.h"
#include "Home/QvModelMainPageInfo.h"
#include "Order/OrderListModel.h"
#include "Order/QvOrderDetail.h"
#include "Order/QvOrderStatus.h"
#include "Order/QvOrderValues.h"
#include "Order/QvdeliverCompanyModel.h"

#include "services/model/JsonAdapter.h"
#include "services/model/MappedModelClass.h"
#include "services/model/NSKeyedArchiver.h"
#include "services/model/NSKeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

using json = nlohmann::json;

namespace {

// Every plain property of a record filled from its key, with the value the JSON holds there.
void expectEveryFieldFilled(const Model& model, const json& object, const std::string& where)
{
    // The class object supplies both the property list and, for each property, the key path it is
    // read from.
    const MappedModelClass& cls = model.classObject();
    for (const auto& key : cls.propertyKeys()) {
        // The envelope's head is left to the tests, which check it through head() directly.
        if (key == "head")
            continue;
        // The key path may be dotted, such as a body path, and is dereferenced without a check, so
        // each listed property must have one.
        const json* value = valueAtKeyPath(object, *cls.JSONKeyPathForPropertyKey(key));
        ASSERT_TRUE(value) << where << "." << key << ": the fixture lacks it";
        // Primitive values must match exactly; nested objects and arrays only have to be present,
        // since their own fields are checked by separate calls.
        if (value->is_primitive())
            EXPECT_EQ(model.valueForKey(key), *value) << where << "." << key;
        else
            EXPECT_FALSE(model.valueForKey(key).is_null()) << where << "." << key;
    }
}

// Every property but the listed ones is absent (or false).
void expectOnlyFilled(const Model& model, std::initializer_list<const char*> filled, const std::string& where)
{
    for (const auto& key : model.classObject().propertyKeys()) {
        bool expected = std::find_if(filled.begin(), filled.end(), [&](const char* name) { return key == name; }) != filled.end();
        json value = model.valueForKey(key);
        // false counts as absent because a missing boolean reads false; a merchant without
        // existStore therefore passes as unfilled.
        bool present = !value.is_null() && value != json(false);
        EXPECT_EQ(present, expected) << where << "." << key << " = " << value.dump();
    }
}

// Maps a whole reply into a model of type T through the adapter, returning a shared pointer the
// tests test before use.
template<typename T>
std::shared_ptr<T> mapped(const json& reply)
{
    return JsonAdapter::modelOfClass<T>(reply);
}

} // namespace

TEST(OrderKeyTables, KeysAreReadWhereTheServiceSendsThem)
{
    // Only the entries that read a key other than the property's name: the reply envelopes'
    // body paths and the renamed keys. An entry of a key to itself says no more than its absence.
    auto renamedKeys = [](const MappedModelClass& cls) {
        // Entries mapping a key to itself are dropped, and a class with no table reads as empty,
        // so both compare equal to an empty map.
        KeyPaths renamed;
        for (const auto& [key, path] : cls.JSONKeyPathsByPropertyKey().value_or(KeyPaths {})) {
            if (key != path)
                renamed[key] = path;
        }
        return renamed;
    };
    struct Case {
        const MappedModelClass& cls;
        KeyPaths renamed;
    };
    // The rename from mdescription to description is shared by four record classes below.
    const KeyPaths description { { "mdescription", "description" } };
    // Envelope models read their properties from under body; the detail also renames the operate
    // list and the payments to orderOperates and payments.
    const Case cases[] = {
        { OrderListModel::modelClass(), { { "list", "body.orderList.list" }, { "hasMore", "body.orderList.hasMore" } } },
        { QvOrderDetail::modelClass(), { { "order", "body.order" }, { "merchant", "body.merchant" },
                                           { "orderStore", "body.orderStore" }, { "agreement", "body.agreement" },
                                           { "orderDiscount", "body.orderDiscount" }, { "oederOperateList", "body.orderOperates" },
                                           { "paymentList", "body.payments" }, { "orderPost", "body.orderPost" },
                                           { "pickUp", "body.pickUp" }, { "orderProducts", "body.orderProducts" },
                                           { "orderIntegral", "body.orderIntegral" }, { "payInfo", "body.payInfo" },
                                           { "ordersExt", "body.ordersExt" }, { "rechargeInfo", "body.rechargeInfo" } } },
        { QvdeliverCompanyModel::modelClass(), { { "list", "body.expressList" }, { "hasMore", "body.hasMore" } } },
        { QvModelMainPageInfo::modelClass(), { { "menuList", "body.menuList" } } },
        { QvMerchantModle::modelClass(), description },
        { QvOrderDiscountModel::modelClass(), description },
        { QvOrderIntegralModel::modelClass(), description },
        { QvOrdersExt::modelClass(), description },
    };
    for (const auto& c : cases)
        EXPECT_EQ(renamedKeys(c.cls), c.renamed) << c.cls.name();
    // These classes map every property from a key of its own name, so their filtered tables must
    // be empty.
    for (const MappedModelClass* cls : { &OrderListItemModel::modelClass(), &QvOrderModle::modelClass(), &QvOrderPostModel::modelClass(),
             &QvProductItem::modelClass(), &QvPaymentItem::modelClass(), &QvRechargeInfo::modelClass(), &QvPickUpModel::modelClass(),
             &QvOrderStoreModel::modelClass(), &QvAgreementModel::modelClass(), &QvOrderOperateItem::modelClass(),
             &QvPayInfoModel::modelClass(), &QvDeliverCompanyItem::modelClass(), &QvModelMainPageInfoItem::modelClass(),
             &QvHomePageSearchModel::modelClass() })
        EXPECT_EQ(renamedKeys(*cls), KeyPaths {}) << cls->name() << " reads every key by its name";
}

TEST(OrderList, FullReplyFillsEveryFieldOfEveryRow)
{
    // The fixture holds two rows; the first is a shipped order and the second a pickup waiting at
    // status 6.
    const json reply = replyFixture("order_list_full.json");
    auto model = mapped<OrderListModel>(reply);
    ASSERT_TRUE(model && model->list());
    EXPECT_TRUE(model->hasMore());
    ASSERT_EQ(model->list()->size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& row = (*model->list())[i];
        const json& rowJSON = reply["body"]["orderList"]["list"][i];
        ASSERT_TRUE(row->order() && row->orderPost()) << i;
        expectEveryFieldFilled(*row->order(), rowJSON["order"], "row " + std::to_string(i) + ".order");
        // The pickup code is withheld from store replies; the first row carries one to show it maps.
        if (i == 0)
            expectEveryFieldFilled(*row->orderPost(), rowJSON["orderPost"], "row 0.orderPost");
        // Rows and their records carry no head; only the envelope does.
        EXPECT_FALSE(row->head() || row->order()->head() || row->orderPost()->head()) << i;
    }
    // What the screens read, converted as they convert it.
    const auto& order = *(*model->list())[0]->order();
    // The readers turn the stored NSNumbers into the id, code and amount types the screens use.
    EXPECT_EQ(QvOrderIdValue(order.orderId()), 1506010001506LL);
    EXPECT_EQ(QvCodeValue(order.orderStatus()), 5);
    EXPECT_EQ(QvCodeValue(order.postType()), 1);
    EXPECT_DOUBLE_EQ(QvAmountValue(order.totalAmount()), 282.0);
    EXPECT_DOUBLE_EQ(QvAmountValue(order.discountAmount()), 257.5);
    EXPECT_DOUBLE_EQ(QvAmountValue(order.postMoney()), 12.5);
    const auto& pickup = *(*model->list())[1];
    EXPECT_EQ(QvCodeValue(pickup.order()->orderStatus()), 6);
    EXPECT_EQ(pickup.orderPost()->starPickUpCode(), "****13");
    // Only the starred code arrives; the plain pickUpCode stays absent.
    EXPECT_FALSE(pickup.orderPost()->pickUpCode());
}

TEST(OrderList, SparseRowsKeepTheirAbsenceUntilRead)
{
    auto model = mapped<OrderListModel>(replyFixture("order_list_sparse.json"));
    ASSERT_TRUE(model && model->list());
    EXPECT_FALSE(model->hasMore());
    // The element 7 is not a row.
    ASSERT_EQ(model->list()->size(), 3u);
    const auto& rows = *model->list();

    // A row with nothing but its id: 2^32 survives, every other field is absent and reads 0.
    ASSERT_TRUE(rows[0]->order());
    EXPECT_FALSE(rows[0]->orderPost());
    expectOnlyFilled(*rows[0]->order(), { "orderId" }, "id-only order");
    // 4294967296 is 2^32, one past the 32-bit range, and reads back whole as a 64-bit id.
    EXPECT_EQ(QvOrderIdValue(rows[0]->order()->orderId()), 4294967296LL);
    EXPECT_EQ(QvCodeValue(rows[0]->order()->orderStatus()), 0);
    // An absent status reads 0, which has no status of its own and gives the unknown text.
    EXPECT_EQ(QvOrderStatus::statusString(QvCodeValue(rows[0]->order()->orderStatus())), "未知错误");

    // A quick-pay row: no delivery record, and the keys the service left out stay absent.
    ASSERT_TRUE(rows[1]->order());
    EXPECT_FALSE(rows[1]->orderPost());
    EXPECT_FALSE(rows[1]->order()->postMoney());
    EXPECT_FALSE(rows[1]->order()->merchantMessage());
    EXPECT_FALSE(rows[1]->order()->receipt());
    // The absent postMoney still reads as 0.0 through the amount reader.
    EXPECT_DOUBLE_EQ(QvAmountValue(rows[1]->order()->postMoney()), 0.0);
    EXPECT_DOUBLE_EQ(QvAmountValue(rows[1]->order()->discountAmount()), 18.9);

    // Keys that differ in a letter fill nothing.
    expectOnlyFilled(*rows[2]->order(), { "orderId", "orderTitle" }, "misspelt order");
    EXPECT_FALSE(rows[2]->orderPost());
}

TEST(OrderList, BodyShapes)
{
    // hasList tells an absent list from an empty one, which is why list() is an optional.
    struct Case {
        const char* name;
        const char* reply;
        bool hasList;
        size_t rows;
        bool hasMore;
    };
    // A missing more-flag reads false, and a list that is not an array maps to no list at all.
    const Case cases[] = {
        { "no orderList", R"({"head": {"status": 200}, "body": {}})", false, 0, false },
        { "no body", R"({"head": {"status": 200}})", false, 0, false },
        { "an empty page", R"({"body": {"orderList": {"list": [], "hasMore": false}}})", true, 0, false },
        { "more without rows", R"({"body": {"orderList": {"hasMore": true}}})", false, 0, true },
        { "a row without its delivery record", R"({"body": {"orderList": {"list": [{"order": {"orderId": 1}}]}}})", true, 1, false },
        { "a list that is not an array", R"({"body": {"orderList": {"list": {"order": {}}}}})", false, 0, false },
    };
    for (const auto& c : cases) {
        auto model = mapped<OrderListModel>(json::parse(c.reply));
        // A model is built for every shape, even one without a body.
        ASSERT_TRUE(model) << c.name;
        EXPECT_EQ(model->list().has_value(), c.hasList) << c.name;
        EXPECT_EQ(model->list() ? model->list()->size() : 0u, c.rows) << c.name;
        EXPECT_EQ(model->hasMore(), c.hasMore) << c.name;
    }
}

TEST(OrderDetail, FullReplyFillsEveryRecord)
{
    const json reply = replyFixture("order_detail_full.json");
    const json& body = reply["body"];
    auto detail = mapped<QvOrderDetail>(reply);
    ASSERT_TRUE(detail && detail->head());
    // The detail is checked against the whole reply because its own key paths start at body.
    expectEveryFieldFilled(*detail, reply, "detail");

    struct Record {
        const char* key;
        std::shared_ptr<Model> model;
    };
    const Record records[] = {
        { "order", detail->order() }, { "merchant", detail->merchant() }, { "orderStore", detail->orderStore() },
        { "agreement", detail->agreement() }, { "orderDiscount", detail->orderDiscount() }, { "orderPost", detail->orderPost() },
        { "pickUp", detail->pickUp() }, { "orderIntegral", detail->orderIntegral() }, { "payInfo", detail->payInfo() },
        { "ordersExt", detail->ordersExt() }, { "rechargeInfo", detail->rechargeInfo() },
    };
    for (const auto& r : records) {
        ASSERT_TRUE(r.model) << r.key;
        // Each record is checked against the body entry of the same name, since those keys match
        // the property names.
        expectEveryFieldFilled(*r.model, body[r.key], r.key);
    }
    ASSERT_EQ(detail->oederOperateList()->size(), 2u);
    ASSERT_EQ(detail->paymentList()->size(), 2u);
    ASSERT_EQ(detail->orderProducts()->size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The three lists are checked item by item against their body arrays, two of which are
        // read under renamed keys.
        expectEveryFieldFilled(*(*detail->oederOperateList())[i], body["orderOperates"][i], "orderOperates");
        expectEveryFieldFilled(*(*detail->paymentList())[i], body["payments"][i], "payments");
        expectEveryFieldFilled(*(*detail->orderProducts())[i], body["orderProducts"][i], "orderProducts");
    }

    // The readings the screens make.
    EXPECT_EQ(detail->merchant()->mdescription(), "社区生活超市");
    EXPECT_EQ(detail->merchant()->ctime(), "2014-03-02 09:00:00");
    EXPECT_TRUE(detail->merchant()->existStore());
    EXPECT_EQ(detail->paymentList()->back()->paymentTime(), "2015-06-12 14:21:30");
    EXPECT_EQ(QvCodeValue((*detail->orderProducts())[0]->amount()), 2);
    EXPECT_DOUBLE_EQ(QvAmountValue((*detail->orderProducts())[1]->discountPrice()), 125.5);
    EXPECT_EQ(QvCodeValue(detail->rechargeInfo()->rechargeType()), 1);
    EXPECT_EQ(QvOrderIdValue(detail->order()->orderId()), 1506010001506LL);
}

TEST(OrderDetail, SparseReplyLeavesWhatIsMissingAbsent)
{
    // A reply in which many parts, and many keys inside the parts, are missing.
    auto detail = mapped<QvOrderDetail>(replyFixture("order_detail_sparse.json"));
    ASSERT_TRUE(detail && detail->order());
    // Parts the body does not carry.
    EXPECT_FALSE(detail->pickUp());
    EXPECT_FALSE(detail->rechargeInfo());
    EXPECT_FALSE(detail->orderStore());
    EXPECT_FALSE(detail->agreement());
    EXPECT_FALSE(detail->ordersExt());
    // Empty arrays are empty lists; the keys named like the fields fill nothing.
    ASSERT_TRUE(detail->oederOperateList() && detail->paymentList() && detail->orderProducts());
    EXPECT_TRUE(detail->oederOperateList()->empty());
    EXPECT_TRUE(detail->paymentList()->empty());
    EXPECT_TRUE(detail->orderProducts()->empty());

    // The merchant: ctime by its name, "description" (not "mdescription"), missing booleans false.
    const auto& merchant = *detail->merchant();
    EXPECT_EQ(merchant.ctime(), "2014-08-15 10:30:00");
    EXPECT_EQ(merchant.mdescription(), "茶叶与茶具");
    EXPECT_FALSE(merchant.existStore());
    EXPECT_FALSE(merchant.isExternalForward());
    EXPECT_FALSE(merchant.onlinePayType());
    EXPECT_FALSE(merchant.exUrl());

    // Each of these parts holds only the listed fields; every other property is null or false.
    expectOnlyFilled(*detail->orderIntegral(), { "money", "integral" }, "orderIntegral");
    expectOnlyFilled(*detail->payInfo(), { "total" }, "payInfo");
    expectOnlyFilled(*detail->orderPost(), { "regionFullName", "address", "fullName", "phoneNo" }, "orderPost");
    const auto& order = *detail->order();
    EXPECT_FALSE(order.receivStatus());
    EXPECT_FALSE(order.deliverDate());
    // The absent receipt reads 0 through the code reader, while the status present in the fixture
    // reads 5.
    EXPECT_EQ(QvCodeValue(order.receipt()), 0);
    EXPECT_EQ(QvCodeValue(order.orderStatus()), 5);
}

TEST(OrderRecord, ARowBuiltFromAnIdCarriesOnlyTheId)
{
    // How push routing builds the row it hands to a detail screen.
    auto item = std::make_shared<OrderListItemModel>();
    // Only the order record is made; the delivery record stays null.
    item->setOrder(std::make_shared<QvOrderModle>());
    item->order()->setOrderId(NSNumber(static_cast<std::int64_t>(1506010001506LL)));
    EXPECT_FALSE(item->orderPost());
    expectOnlyFilled(*item->order(), { "orderId" }, "pushed order");
    EXPECT_EQ(QvOrderIdValue(item->order()->orderId()), 1506010001506LL);
    EXPECT_EQ(QvCodeValue(item->order()->orderStatus()), 0);
}

TEST(OrderValues, ReadersConvertAsTheScreensNeed)
{
    // Each case feeds one number to all three readers: a 32-bit code, a double amount and a 64-bit
    // order id.
    struct Case {
        const char* name;
        std::optional<NSNumber> number;
        std::int32_t code;
        double amount;
        std::int64_t orderId;
    };
    // Absent reads 0 everywhere; the integer 2^32 reads 0 as a code, while decimal ids past 32
    // bits read 2147483647; fractions are truncated, so 12.5 gives 12 and ...000.9 gives ...000.
    const Case cases[] = {
        { "absent", std::nullopt, 0, 0.0, 0 },
        { "an integer code", NSNumber(6), 6, 6.0, 6 },
        { "an id past 32 bits", NSNumber(static_cast<std::int64_t>(4294967296LL)), 0, 4294967296.0, 4294967296LL },
        { "an id sent as a decimal", NSNumber(1506010000100.0), 2147483647, 1506010000100.0, 1506010000100LL },
        // Whole values with many trailing zeros: their digits, never a short form with an exponent.
        { "a round id sent as a decimal", NSNumber(2000000000000.0), 2147483647, 2000000000000.0, 2000000000000LL },
        { "an id with a fraction", NSNumber(1506010000000.9), 2147483647, 1506010000000.9, 1506010000000LL },
        { "an amount", NSNumber(12.5), 12, 12.5, 12 },
        { "a negative code", NSNumber(-1), -1, -1.0, -1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QvCodeValue(c.number), c.code) << c.name;
        EXPECT_DOUBLE_EQ(QvAmountValue(c.number), c.amount) << c.name;
        EXPECT_EQ(QvOrderIdValue(c.number), c.orderId) << c.name;
    }
}

TEST(OrderStatus, TextsAndColoursByCode)
{
    // rgb takes 0–255 components and stores them as fractions, which the check of 139 / 255 at the
    // end confirms.
    const UIColor blue = UIColor::rgb(0, 139, 236);
    // These two are built from 0–1 components directly.
    const UIColor red { 1, 0, 0, 1 };
    const UIColor yellow { 1, 1, 0, 1 };
    struct Case {
        std::int32_t code;
        const char* text;
        UIColor colour;
    };
    // Codes 1 to 7 are blue; 8 and 100 to 102 are red; every other code, down to INT32_MIN and up
    // to INT32_MAX, gets the unknown text in yellow.
    const Case cases[] = {
        { 1, "待确认", blue }, { 2, "待付款", blue }, { 3, "等待商户确认", blue }, { 4, "已付款", blue },
        { 5, "待发货", blue }, { 6, "待收货", blue }, { 7, "待充值", blue }, { 8, "已完成", red },
        { 100, "已取消", red }, { 101, "已退款", red }, { 102, "待退款", red },
        { 0, "未知错误", yellow }, { 9, "未知错误", yellow }, { 99, "未知错误", yellow }, { 103, "未知错误", yellow },
        { -1, "未知错误", yellow }, { INT32_MIN, "未知错误", yellow }, { INT32_MAX, "未知错误", yellow },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QvOrderStatus::statusString(c.code), c.text) << c.code;
        EXPECT_EQ(QvOrderStatus::statusColor(c.code), c.colour) << c.code;
    }
    EXPECT_DOUBLE_EQ(blue.green, 139 / 255.0);
}

TEST(HomeCounts, MapEveryCountAndKeepTheirOrder)
{
    auto info = mapped<QvModelMainPageInfo>(replyFixture("main_page_info.json"));
    ASSERT_TRUE(info && info->head() && info->menuList());
    const auto& counts = *info->menuList();
    ASSERT_EQ(counts.size(), 5u);
    // Counts keep the reply's order, and both entries for menu 2 are kept rather than merged.
    const std::pair<std::int64_t, std::int64_t> expected[] = { { 1, 14 }, { 2, 3 }, { 4, 25000 }, { 2, 99 }, { 7, 0 } };
    for (size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i]->menuId(), expected[i].first) << i;
        EXPECT_EQ(counts[i]->orderCount(), expected[i].second) << i;
    }
    // A body without menuList leaves the list absent, not empty.
    auto empty = mapped<QvModelMainPageInfo>(json::parse(R"({"head": {"status": 200}, "body": {}})"));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->menuList());
}

TEST(ExpressCompanies, ListAndItems)
{
    auto reply = mapped<QvdeliverCompanyModel>(replyFixture("express_list.json"));
    ASSERT_TRUE(reply && reply->list());
    EXPECT_FALSE(reply->hasMore());
    const auto& list = *reply->list();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(QvCodeValue(list[0]->expressId()), 101);
    EXPECT_EQ(list[0]->name(), "顺丰速运");
    EXPECT_EQ(QvCodeValue(list[2]->expressId()), 300);
    EXPECT_EQ(list[2]->name(), "其他");
    // The fourth company has no expressId in the fixture, so it stays absent while its name may
    // still map.
    EXPECT_FALSE(list[3]->expressId());
    // List items carry no head; only the reply does.
    EXPECT_FALSE(list[0]->head());
}

TEST(SearchHistory, ArchivesAndRestoresItsTexts)
{
    auto history = std::make_shared<QvHomePageSearchModel>();
    // A new history has no items until some are set.
    EXPECT_FALSE(history->items());
    // A repeated text is kept as given, and the vector comparison below checks order and
    // duplicates alike.
    history->setItems(std::vector<std::string> { "花生油", "13931946499", "花生油" });
    auto data = NSKeyedArchiver::archivedDataWithRootObject(history);
    ASSERT_TRUE(data);
    // Restoring by class gives back the same item texts, in the same order, with no head attached.
    auto restored = NSKeyedUnarchiver::unarchiveObjectWithData<QvHomePageSearchModel>(*data);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->items(), history->items());
    EXPECT_FALSE(restored->head());
}
