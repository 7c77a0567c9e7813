/*
 * Registers the fifteen fields of a general push message, each mapped from the JSON key of the
 * same name. The message store names its columns from the same table. Renaming a property or a key
 * therefore renames a column, and existing rows may no longer match.
 */
#include "Models/QvModelPushMessage.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvModelPushMessage)

void QvModelPushMessage::declareProperties(ModelPropertyList& properties)
{
    // Here `messageId` is a number, while QvModelPushNotification keeps it as text.
    properties.add("messageId", &QvModelPushMessage::m_messageId);
    properties.add("messageTitle", &QvModelPushMessage::m_messageTitle);
    properties.add("messageType", &QvModelPushMessage::m_messageType);
    properties.add("messagePic", &QvModelPushMessage::m_messagePic);
    properties.add("messageData", &QvModelPushMessage::m_messageData);
    properties.add("messageSenderId", &QvModelPushMessage::m_messageSenderId);
    properties.add("messageSenderName", &QvModelPushMessage::m_messageSenderName);
    properties.add("messageContent", &QvModelPushMessage::m_messageContent);
    // `ctimeStr` holds the time as text, and `ctimeLong` below holds it as a number.
    properties.add("ctimeStr", &QvModelPushMessage::m_ctimeStr);
    // `userId` and `expireTime` keep the raw JSON value, so a payload's text stays text and its
    // number stays a number.
    properties.add("userId", &QvModelPushMessage::m_userId);
    properties.add("expireTime", &QvModelPushMessage::m_expireTime);
    properties.add("ctimeLong", &QvModelPushMessage::m_ctimeLong);
    // The three flags are false until set.
    properties.add("isRead", &QvModelPushMessage::m_isRead);
    properties.add("isPull", &QvModelPushMessage::m_isPull);
    properties.add("isHandle", &QvModelPushMessage::m_isHandle);
}

// The table is written out even though each path equals its key. The store reads its column names
// from this table, and QvModelBase's absent table would give it none.
std::optional<KeyPaths> QvModelPushMessage::JSONKeyPathsByPropertyKey()
{
    return KeyPaths {
        { "messageId", "messageId" },
        { "messageTitle", "messageTitle" },
        { "messageType", "messageType" },
        { "messagePic", "messagePic" },
        { "messageData", "messageData" },
        { "messageSenderId", "messageSenderId" },
        { "messageSenderName", "messageSenderName" },
        { "messageContent", "messageContent" },
        { "ctimeStr", "ctimeStr" },
        { "userId", "userId" },
        { "expireTime", "expireTime" },
        { "ctimeLong", "ctimeLong" },
        { "isRead", "isRead" },
        { "isPull", "isPull" },
        { "isHandle", "isHandle" },
    };
}
