#include "Home/QvModelMainPageInfoItem.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvModelMainPageInfoItem)

void QvModelMainPageInfoItem::declareProperties(MTLPropertyList& properties)
{
    properties.add("menuId", &QvModelMainPageInfoItem::m_menuId);
    properties.add("orderCount", &QvModelMainPageInfoItem::m_orderCount);
}

std::optional<MTLKeyPaths> QvModelMainPageInfoItem::JSONKeyPathsByPropertyKey()
{
    return MTLKeyPaths {
        { "menuId", "menuId" },
        { "orderCount", "orderCount" },
    };
}
