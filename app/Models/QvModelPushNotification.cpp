/*
 * Registers the twelve fields of an order notification. No key table is declared, so QvModelBase's
 * absent table applies: if the mapping were used, each field would come from the member of its own
 * name.
 */
#include "Models/QvModelPushNotification.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvModelPushNotification)

void QvModelPushNotification::declareProperties(ModelPropertyList& properties)
{
    properties.add("messageTitle", &QvModelPushNotification::m_messageTitle);
    properties.add("messageId", &QvModelPushNotification::m_messageId);
    // A set `pushType` is what marks a payload as an order notification rather than a general
    // message.
    properties.add("pushType", &QvModelPushNotification::m_pushType);
    properties.add("operate", &QvModelPushNotification::m_operate);
    properties.add("type", &QvModelPushNotification::m_type);
    properties.add("orderId", &QvModelPushNotification::m_orderId);
    properties.add("appUUID", &QvModelPushNotification::m_appUUID);
    // `orderStatus`, `linkCode`, `bindType` and `orderType` are integers, and the rest are text.
    properties.add("orderStatus", &QvModelPushNotification::m_orderStatus);
    properties.add("linkCode", &QvModelPushNotification::m_linkCode);
    properties.add("content", &QvModelPushNotification::m_content);
    properties.add("bindType", &QvModelPushNotification::m_bindType);
    properties.add("orderType", &QvModelPushNotification::m_orderType);
}
