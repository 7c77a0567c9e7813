/*
 * Describes the order record to the model mapper in two lists that name the same 22 properties in
 * the same order. declareProperties binds each name to its member field. JSONKeyPathsByPropertyKey
 * pairs each name with its JSON key through ExtendJSONKeyPathsByPropertyKey<Self>, and every key
 * is spelled exactly like its property. A new field goes into both lists and into the header's
 * QV_PROPERTY list, under one spelling.
 */
#include "Order/QvOrderModle.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvOrderModle)

void QvOrderModle::declareProperties(ModelPropertyList& properties)
{
    // Stays an NSNumber here; requests send it back through QvOrderIdValue, which reads its
    // decimal text as 64 bits.
    properties.add("orderId", &QvOrderModle::m_orderId);
    properties.add("merchantId", &QvOrderModle::m_merchantId);
    properties.add("merchantName", &QvOrderModle::m_merchantName);
    // Read through QvCodeValue, an absent status becomes 0, which QvOrderStatus shows with its
    // unknown text in yellow.
    properties.add("orderStatus", &QvOrderModle::m_orderStatus);
    properties.add("orderType", &QvOrderModle::m_orderType);
    properties.add("intergralStatus", &QvOrderModle::m_intergralStatus);
    properties.add("bargainStatus", &QvOrderModle::m_bargainStatus);
    properties.add("bargain", &QvOrderModle::m_bargain);
    properties.add("orderTitle", &QvOrderModle::m_orderTitle);
    properties.add("orderTime", &QvOrderModle::m_orderTime);
    // totalAmount, discountAmount and postMoney are amounts for QvAmountValue, where an absent one
    // reads 0.0.
    properties.add("totalAmount", &QvOrderModle::m_totalAmount);
    properties.add("discountAmount", &QvOrderModle::m_discountAmount);
    properties.add("postType", &QvOrderModle::m_postType);
    properties.add("message", &QvOrderModle::m_message);
    properties.add("merchantMessage", &QvOrderModle::m_merchantMessage);
    properties.add("receivStatus", &QvOrderModle::m_receivStatus);
    properties.add("handleTime", &QvOrderModle::m_handleTime);
    properties.add("deliverDate", &QvOrderModle::m_deliverDate);
    properties.add("postMoney", &QvOrderModle::m_postMoney);
    properties.add("receipt", &QvOrderModle::m_receipt);
    properties.add("userFullName", &QvOrderModle::m_userFullName);
    properties.add("userPhoneNo", &QvOrderModle::m_userPhoneNo);
}

std::optional<KeyPaths> QvOrderModle::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "orderId", "orderId" },
        { "merchantId", "merchantId" },
        { "merchantName", "merchantName" },
        { "orderStatus", "orderStatus" },
        { "orderType", "orderType" },
        { "intergralStatus", "intergralStatus" },
        { "bargainStatus", "bargainStatus" },
        { "bargain", "bargain" },
        { "orderTitle", "orderTitle" },
        { "orderTime", "orderTime" },
        { "totalAmount", "totalAmount" },
        { "discountAmount", "discountAmount" },
        { "postType", "postType" },
        { "message", "message" },
        { "merchantMessage", "merchantMessage" },
        { "receivStatus", "receivStatus" },
        { "handleTime", "handleTime" },
        { "deliverDate", "deliverDate" },
        { "postMoney", "postMoney" },
        { "receipt", "receipt" },
        { "userFullName", "userFullName" },
        { "userPhoneNo", "userPhoneNo" },
    });
}
