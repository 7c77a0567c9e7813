/*
 * Declares the merchant model's properties and the JSON keys they are read from. Every key in the
 * table matches its property name except "description", which fills mdescription. ctime is
 * declared as a property but has no entry in the key-path table.
 */
#include "Order/QvMerchantModle.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvMerchantModle)

void QvMerchantModle::declareProperties(ModelPropertyList& properties)
{
    properties.add("ctime", &QvMerchantModle::m_ctime);
    properties.add("delFlag", &QvMerchantModle::m_delFlag);
    // The property is named mdescription, while the key-path table reads it from "description";
    // renaming either side breaks the match.
    properties.add("mdescription", &QvMerchantModle::m_mdescription);
    properties.add("displayScope", &QvMerchantModle::m_displayScope);
    properties.add("exUrl", &QvMerchantModle::m_exUrl);
    // existStore, isExternalForward and onlinePayType are plain bools in the header, so unlike the
    // optional members they have no absent state.
    properties.add("existStore", &QvMerchantModle::m_existStore);
    properties.add("forwardButtonValue", &QvMerchantModle::m_forwardButtonValue);
    properties.add("fullName", &QvMerchantModle::m_fullName);
    properties.add("icon", &QvMerchantModle::m_icon);
    properties.add("isExternalForward", &QvMerchantModle::m_isExternalForward);
    properties.add("isRecommend", &QvMerchantModle::m_isRecommend);
    properties.add("label", &QvMerchantModle::m_label);
    properties.add("logo", &QvMerchantModle::m_logo);
    properties.add("logoUrl", &QvMerchantModle::m_logoUrl);
    properties.add("merchantId", &QvMerchantModle::m_merchantId);
    properties.add("merchantTypeId", &QvMerchantModle::m_merchantTypeId);
    properties.add("name", &QvMerchantModle::m_name);
    properties.add("onlinePayType", &QvMerchantModle::m_onlinePayType);
    properties.add("orderSyncPullUrl", &QvMerchantModle::m_orderSyncPullUrl);
    properties.add("phoneNo", &QvMerchantModle::m_phoneNo);
    properties.add("recommendLevel", &QvMerchantModle::m_recommendLevel);
    properties.add("regionId", &QvMerchantModle::m_regionId);
    properties.add("serviceUrl", &QvMerchantModle::m_serviceUrl);
    properties.add("utime", &QvMerchantModle::m_utime);
}

std::optional<KeyPaths> QvMerchantModle::JSONKeyPathsByPropertyKey()
{
    // `ctime` is left out: it comes from the member of its own name.
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "delFlag", "delFlag" },
        { "mdescription", "description" },
        { "displayScope", "displayScope" },
        { "exUrl", "exUrl" },
        { "existStore", "existStore" },
        { "forwardButtonValue", "forwardButtonValue" },
        { "fullName", "fullName" },
        { "icon", "icon" },
        { "isExternalForward", "isExternalForward" },
        { "isRecommend", "isRecommend" },
        { "label", "label" },
        { "logo", "logo" },
        { "logoUrl", "logoUrl" },
        { "merchantId", "merchantId" },
        { "merchantTypeId", "merchantTypeId" },
        { "name", "name" },
        { "onlinePayType", "onlinePayType" },
        { "orderSyncPullUrl", "orderSyncPullUrl" },
        { "phoneNo", "phoneNo" },
        { "recommendLevel", "recommendLevel" },
        { "regionId", "regionId" },
        { "serviceUrl", "serviceUrl" },
        { "utime", "utime" },
    });
}
