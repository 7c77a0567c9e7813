/*
 * Maps one count item from its own object's members, with no head and no "body" prefix.
 */
#include "Home/QvModelMainPageInfoItem.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvModelMainPageInfoItem)

void QvModelMainPageInfoItem::declareProperties(ModelPropertyList& properties)
{
    properties.add("menuId", &QvModelMainPageInfoItem::m_menuId);
    properties.add("orderCount", &QvModelMainPageInfoItem::m_orderCount);
}

std::optional<KeyPaths> QvModelMainPageInfoItem::JSONKeyPathsByPropertyKey()
{
    // A complete table, not extended: QvModelBase supplies no base entries.
    return KeyPaths {
        { "menuId", "menuId" },
        { "orderCount", "orderCount" },
    };
}
