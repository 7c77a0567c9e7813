#include "Order/QvRechargeInfo.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvRechargeInfo)

void QvRechargeInfo::declareProperties(MTLPropertyList& properties)
{
    properties.add("rechargeType", &QvRechargeInfo::m_rechargeType);
    properties.add("rechargeOptionId", &QvRechargeInfo::m_rechargeOptionId);
    properties.add("memberNo", &QvRechargeInfo::m_memberNo);
    properties.add("memberCardName", &QvRechargeInfo::m_memberCardName);
    properties.add("memberName", &QvRechargeInfo::m_memberName);
}

std::optional<MTLKeyPaths> QvRechargeInfo::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "rechargeType", "rechargeType" },
        { "rechargeOptionId", "rechargeOptionId" },
        { "memberNo", "memberNo" },
        { "memberCardName", "memberCardName" },
        { "memberName", "memberName" },
    });
}
