/*
 * Registers the store's seven fields with the mapper and pairs each with a JSON key of the same
 * spelling, in the same order in both lists.
 */
#include "Order/QvOrderStoreModel.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvOrderStoreModel)

void QvOrderStoreModel::declareProperties(ModelPropertyList& properties)
{
    // storeId and gender are NSNumber codes; the rest are strings, phoneNums and receiptNo
    // included.
    properties.add("storeId", &QvOrderStoreModel::m_storeId);
    properties.add("storeName", &QvOrderStoreModel::m_storeName);
    properties.add("address", &QvOrderStoreModel::m_address);
    properties.add("phoneNums", &QvOrderStoreModel::m_phoneNums);
    properties.add("receiptNo", &QvOrderStoreModel::m_receiptNo);
    properties.add("gender", &QvOrderStoreModel::m_gender);
    properties.add("httpImageUrl", &QvOrderStoreModel::m_httpImageUrl);
}

std::optional<KeyPaths> QvOrderStoreModel::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "storeId", "storeId" },
        { "storeName", "storeName" },
        { "address", "address" },
        { "phoneNums", "phoneNums" },
        { "receiptNo", "receiptNo" },
        { "gender", "gender" },
        { "httpImageUrl", "httpImageUrl" },
    });
}
