#pragma once
// A general push message (a payload without "pushType"), and the row of the message store: the
// store names the columns of its table "Message" after this class's key table.

#include "Models/QvModelBase.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvModelPushMessage : public QvModelBase {
    MAPPED_MODEL(QvModelPushMessage, QvModelBase)

    // Each of the fifteen properties from the key (and column) of its own name.
    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    using Text = std::optional<std::string>;
    using Number = std::optional<NSNumber>;
    // A value kept as the payload gave it: text stays text, a number stays that number.
    using Value = std::optional<nlohmann::json>;

    const Number& messageId() const { return m_messageId; }
    void setMessageId(Number value) { m_messageId = std::move(value); }
    const Text& messageTitle() const { return m_messageTitle; }
    void setMessageTitle(Text value) { m_messageTitle = std::move(value); }
    const Number& messageType() const { return m_messageType; }
    void setMessageType(Number value) { m_messageType = std::move(value); }
    const Text& messagePic() const { return m_messagePic; }
    const Text& messageData() const { return m_messageData; }
    const Text& messageSenderId() const { return m_messageSenderId; }
    const Text& messageSenderName() const { return m_messageSenderName; }
    const Text& messageContent() const { return m_messageContent; }
    const Text& ctimeStr() const { return m_ctimeStr; }
    const Value& userId() const { return m_userId; }
    void setUserId(Value value) { m_userId = std::move(value); }
    const Value& expireTime() const { return m_expireTime; }
    void setExpireTime(Value value) { m_expireTime = std::move(value); }
    const Number& ctimeLong() const { return m_ctimeLong; }
    bool isRead() const { return m_isRead; }
    bool isPull() const { return m_isPull; }
    bool isHandle() const { return m_isHandle; }

private:
    Number m_messageId;
    Text m_messageTitle;
    Number m_messageType;
    Text m_messagePic;
    Text m_messageData;
    Text m_messageSenderId;
    Text m_messageSenderName;
    Text m_messageContent;
    Text m_ctimeStr;
    Value m_userId;
    Value m_expireTime;
    Number m_ctimeLong;
    bool m_isRead { false };
    bool m_isPull { false };
    bool m_isHandle { false };
};
