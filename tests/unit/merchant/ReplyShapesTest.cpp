/*
 * Reaches every order each operator can see by paging the search list with no keyword, opens each
 * order's detail and parses each reply with its model class. Coverage records, per class, how
 * often each property's key path held a non-null value and how many objects lacked at least one,
 * and the express company list is added at the end. The final checks require every mapped key to
 * arrive at least once, apart from the pickup code, which must never arrive. They also require the
 * listed classes to sometimes arrive with keys missing.
 */
#include "MerchantTestSupport.h"
#include "ReplyFixture.h"

#include "Home/QvModelMainPageInfo.h"
#include "Order/OrderListModel.h"
#include "Order/QvOrderDetail.h"
#include "Order/QvdeliverCompanyModel.h"

#include "services/model/JsonAdapter.h"
#include "services/model/MappedModelClass.h"

#include <map>
#include <set>

using json = nlohmann::json;

namespace {

// How often each property's key path found a value, per model class, and how many objects of
// the class lacked at least one.
struct Coverage {
    // Class name to property key to the number of objects whose key path held a non-null value; a
    // key never found still sits here with 0.
    std::map<std::string, std::map<std::string, int>> found;
    // Class name to the number of visited objects that lacked one or more keys; an object lacking
    // three keys still adds only 1.
    std::map<std::string, int> sparse;

    // Resolves each property key to its key path with JSONKeyPathForPropertyKey and looks it up in
    // the object with valueAtKeyPath, treating an absent path and a JSON null alike; the head
    // property is left out.
    void visit(const MappedModelClass& cls, const json& object)
    {
        auto& seen = found[cls.name()];
        bool lacking = false;
        for (const auto& key : cls.propertyKeys()) {
            if (key == "head")
                continue;
            const json* value = valueAtKeyPath(object, *cls.JSONKeyPathForPropertyKey(key));
            if (value && !value->is_null())
                ++seen[key];
            else
                lacking = true;
            // Adds the key with 0 only when it is not there yet, so a key that is always lacking
            // is still checked by the final loop.
            seen.try_emplace(key, 0);
        }
        sparse[cls.name()] += lacking ? 1 : 0;
    }

    void visitEach(const MappedModelClass& cls, const json& array)
    {
        for (const auto& element : array)
            visit(cls, element);
    }
};

} // namespace

// The stand-in service's replies carry every key the models read, somewhere, and leave keys
// out elsewhere, so that the screens meet both.
TEST_F(MerchantServiceTest, RepliesCarryEveryKeyTheModelsReadAndSomeLeaveKeysOut)
{
    Coverage coverage;
    std::set<std::int64_t> orderIds;
    for (const char* user : { "demo", "boss", "tea" }) {
        std::string token = signIn(user, std::string(user) + "123");
        json counts = post(homePath, { { "menuList", { 1, 2, 3, 4, 5, 6, 7 } } }, token);
        ASSERT_TRUE(JsonAdapter::modelOfClass<QvModelMainPageInfo>(counts)) << user;
        coverage.visit(QvModelMainPageInfo::modelClass(), counts);
        coverage.visitEach(QvModelMainPageInfoItem::modelClass(), counts["body"]["menuList"]);

        // The search list with pageType 0, postType 0 and no keyword pages through every order the
        // operator may see; startIdx advances by the rows the parsed model holds, until hasMore is
        // false.
        for (int startIdx = 0;;) {
            json page = listPage(searchPath, token, startIdx, 0, 0);
            auto model = JsonAdapter::modelOfClass<OrderListModel>(page);
            ASSERT_TRUE(model && model->list()) << user;
            coverage.visit(OrderListModel::modelClass(), page);
            for (const auto& row : page["body"]["orderList"]["list"]) {
                coverage.visit(OrderListItemModel::modelClass(), row);
                coverage.visit(QvOrderModle::modelClass(), row["order"]);
                // orderPost is only on some rows, so it is visited only where present.
                if (row.contains("orderPost"))
                    coverage.visit(QvOrderPostModel::modelClass(), row["orderPost"]);
                const auto orderId = row["order"]["orderId"].get<std::int64_t>();
                orderIds.insert(orderId);

                // this-> is needed because the local named detail is already in scope in its own
                // initializer and would hide the member function.
                json detail = this->detail(token, orderId);
                ASSERT_EQ(detail["head"]["status"], 200);
                ASSERT_TRUE(JsonAdapter::modelOfClass<QvOrderDetail>(detail));
                coverage.visit(QvOrderDetail::modelClass(), detail);
                const json& body = detail["body"];
                // Each detail body member paired with its model class; a member missing from this
                // body is skipped, so only present objects count.
                const std::pair<const char*, const MappedModelClass*> records[] = {
                    { "order", &QvOrderModle::modelClass() }, { "merchant", &QvMerchantModle::modelClass() },
                    { "orderStore", &QvOrderStoreModel::modelClass() }, { "agreement", &QvAgreementModel::modelClass() },
                    { "orderDiscount", &QvOrderDiscountModel::modelClass() }, { "orderPost", &QvOrderPostModel::modelClass() },
                    { "pickUp", &QvPickUpModel::modelClass() }, { "orderIntegral", &QvOrderIntegralModel::modelClass() },
                    { "payInfo", &QvPayInfoModel::modelClass() }, { "ordersExt", &QvOrdersExt::modelClass() },
                    { "rechargeInfo", &QvRechargeInfo::modelClass() },
                };
                for (const auto& [key, cls] : records) {
                    if (body.contains(key))
                        coverage.visit(*cls, body[key]);
                }
                coverage.visitEach(QvOrderOperateItem::modelClass(), body["orderOperates"]);
                coverage.visitEach(QvPaymentItem::modelClass(), body["payments"]);
                coverage.visitEach(QvProductItem::modelClass(), body["orderProducts"]);
            }
            startIdx += static_cast<int>(model->list()->size());
            if (!model->hasMore())
                break;
        }
    }
    json companies = post(expressPath, json::object(), signIn("demo", "demo123"));
    coverage.visit(QvdeliverCompanyModel::modelClass(), companies);
    coverage.visitEach(QvDeliverCompanyItem::modelClass(), companies["body"]["expressList"]);

    // The set counts each order once even when several operators reach it, so 40 is the number of
    // distinct orders across all three.
    EXPECT_EQ(orderIds.size(), 40u) << "every fixture order is listed once";
    // A class enters found only when one of its objects is visited, so 21 names means every model
    // class here met at least one object.
    EXPECT_EQ(coverage.found.size(), 21u);
    for (const auto& [cls, keys] : coverage.found) {
        for (const auto& [key, count] : keys) {
            // A store never sees the customer's pickup code, only its masked form.
            if (cls == "QvOrderPostModel" && key == "pickUpCode")
                EXPECT_EQ(count, 0) << "the pickup code left the service";
            else
                EXPECT_GT(count, 0) << cls << "." << key << " is never sent";
        }
    }
    // Each of these classes must have met at least one object with a key missing, so the screens
    // are exercised against absent values as well.
    for (const char* cls : { "QvOrderModle", "QvOrderPostModel", "QvProductItem", "QvPaymentItem", "QvOrderOperateItem",
             "QvMerchantModle", "QvOrderStoreModel", "QvRechargeInfo", "QvPickUpModel", "QvOrderDetail" })
        EXPECT_GT(coverage.sparse[cls], 0) << cls << " is always complete";
}
