#pragma once
// The response head. The central error hook sets `commonErrorHasHandled` once it has told the
// user about the reply; callers act on a reply only while it is false.

#include "Models/QvModelBase.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvModelBaseHead : public QvModelBase {
    MAPPED_MODEL(QvModelBaseHead, QvModelBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    const std::optional<NSNumber>& status() const { return m_status; }
    const std::optional<std::string>& exception() const { return m_exception; }
    const std::optional<std::string>& version() const { return m_version; }
    const std::optional<std::string>& id() const { return m_id; }
    const std::optional<NSNumber>& beginTime() const { return m_beginTime; }
    void setBeginTime(std::optional<NSNumber> beginTime) { m_beginTime = beginTime; }
    const std::optional<NSNumber>& endTime() const { return m_endTime; }
    void setEndTime(std::optional<NSNumber> endTime) { m_endTime = endTime; }
    bool commonErrorHasHandled() const { return m_commonErrorHasHandled; }
    void setCommonErrorHasHandled(bool handled) { m_commonErrorHasHandled = handled; }

private:
    std::optional<NSNumber> m_status;
    std::optional<std::string> m_exception;
    std::optional<std::string> m_version;
    std::optional<std::string> m_id;
    std::optional<NSNumber> m_beginTime;
    std::optional<NSNumber> m_endTime;
    bool m_commonErrorHasHandled { false };
};
