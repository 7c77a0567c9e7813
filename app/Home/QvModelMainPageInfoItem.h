#pragma once
// One count of the home page: how many orders a menu's category holds.

#include "Models/QvModelBase.h"

#include <cstdint>
#include <optional>

class QvModelMainPageInfoItem : public QvModelBase {
    MAPPED_MODEL(QvModelMainPageInfoItem, QvModelBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    std::int64_t menuId() const { return m_menuId; }
    std::int64_t orderCount() const { return m_orderCount; }

private:
    std::int64_t m_menuId { 0 };
    std::int64_t m_orderCount { 0 };
};
