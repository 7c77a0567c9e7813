#include "Order/QvOrderStoreModel.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvOrderStoreModel)

void QvOrderStoreModel::declareProperties(MTLPropertyList& properties)
{
    properties.add("storeId", &QvOrderStoreModel::m_storeId);
    properties.add("storeName", &QvOrderStoreModel::m_storeName);
    properties.add("address", &QvOrderStoreModel::m_address);
    properties.add("phoneNums", &QvOrderStoreModel::m_phoneNums);
    properties.add("receiptNo", &QvOrderStoreModel::m_receiptNo);
    properties.add("gender", &QvOrderStoreModel::m_gender);
    properties.add("httpImageUrl", &QvOrderStoreModel::m_httpImageUrl);
}

std::optional<MTLKeyPaths> QvOrderStoreModel::JSONKeyPathsByPropertyKey()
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
