/*
 * Declares twelve independent fields, each with a getter and setter. No setter checks or ties one
 * field to another.
 */
#pragma once
// An order notification: a push payload whose "pushType" is set. AppDelegate fills it field by
// field from the payload (never through the JSON mapping); only messageTitle (the banner),
// orderType and orderId (which detail screen, which order) are read afterwards.

#include "Models/QvModelBase.h"

#include <cstdint>
#include <optional>
#include <string>

class QvModelPushNotification : public QvModelBase {
    MAPPED_MODEL(QvModelPushNotification, QvModelBase)

    using Text = std::optional<std::string>;

    const Text& messageTitle() const { return m_messageTitle; }
    void setMessageTitle(Text value) { m_messageTitle = std::move(value); }
    // `messageId` is text here but a number in QvModelPushMessage.
    const Text& messageId() const { return m_messageId; }
    void setMessageId(Text value) { m_messageId = std::move(value); }
    const Text& pushType() const { return m_pushType; }
    void setPushType(Text value) { m_pushType = std::move(value); }
    const Text& operate() const { return m_operate; }
    void setOperate(Text value) { m_operate = std::move(value); }
    const Text& type() const { return m_type; }
    void setType(Text value) { m_type = std::move(value); }
    // `orderId` is kept as text, unlike the numeric `orderStatus` and `orderType`.
    const Text& orderId() const { return m_orderId; }
    void setOrderId(Text value) { m_orderId = std::move(value); }
    const Text& appUUID() const { return m_appUUID; }
    void setAppUUID(Text value) { m_appUUID = std::move(value); }
    // Integer fields take the value as given, with no range check.
    std::int64_t orderStatus() const { return m_orderStatus; }
    void setOrderStatus(std::int64_t value) { m_orderStatus = value; }
    std::int64_t linkCode() const { return m_linkCode; }
    void setLinkCode(std::int64_t value) { m_linkCode = value; }
    const Text& content() const { return m_content; }
    void setContent(Text value) { m_content = std::move(value); }
    std::int64_t bindType() const { return m_bindType; }
    void setBindType(std::int64_t value) { m_bindType = value; }
    std::int64_t orderType() const { return m_orderType; }
    void setOrderType(std::int64_t value) { m_orderType = value; }

private:
    // Text fields are empty optionals until set, so a missing field stays distinguishable from
    // empty text.
    Text m_messageTitle;
    Text m_messageId;
    Text m_pushType;
    Text m_operate;
    Text m_type;
    Text m_orderId;
    Text m_appUUID;
    // An integer field that is never set reads as 0, the same as a payload that sent 0.
    std::int64_t m_orderStatus { 0 };
    std::int64_t m_linkCode { 0 };
    Text m_content;
    std::int64_t m_bindType { 0 };
    // A caller choosing a detail screen by `orderType` sees 0 when the payload gave none.
    std::int64_t m_orderType { 0 };
};
