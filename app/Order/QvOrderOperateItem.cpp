/*
 * Registers the four operation-log fields with the mapper and pairs each with a JSON key of
 * identical spelling; both lists name the same four properties in the same order.
 */
#include "Order/QvOrderOperateItem.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvOrderOperateItem)

void QvOrderOperateItem::declareProperties(ModelPropertyList& properties)
{
    // operatorType and operateType are NSNumber codes; the other two are text.
    properties.add("operatorType", &QvOrderOperateItem::m_operatorType);
    properties.add("operatorName", &QvOrderOperateItem::m_operatorName);
    properties.add("operateType", &QvOrderOperateItem::m_operateType);
    properties.add("operateTime", &QvOrderOperateItem::m_operateTime);
}

std::optional<KeyPaths> QvOrderOperateItem::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "operatorType", "operatorType" },
        { "operatorName", "operatorName" },
        { "operateType", "operateType" },
        { "operateTime", "operateTime" },
    });
}
