/*
 * Registers a recharge order's five fields with the mapper and pairs each with a JSON key of the
 * same spelling.
 */
#include "Order/QvRechargeInfo.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvRechargeInfo)

void QvRechargeInfo::declareProperties(ModelPropertyList& properties)
{
    // rechargeType carries the 1-or-2 kind; read through QvCodeValue, an absent type becomes 0,
    // which matches neither.
    properties.add("rechargeType", &QvRechargeInfo::m_rechargeType);
    properties.add("rechargeOptionId", &QvRechargeInfo::m_rechargeOptionId);
    properties.add("memberNo", &QvRechargeInfo::m_memberNo);
    properties.add("memberCardName", &QvRechargeInfo::m_memberCardName);
    properties.add("memberName", &QvRechargeInfo::m_memberName);
}

std::optional<KeyPaths> QvRechargeInfo::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "rechargeType", "rechargeType" },
        { "rechargeOptionId", "rechargeOptionId" },
        { "memberNo", "memberNo" },
        { "memberCardName", "memberCardName" },
        { "memberName", "memberName" },
    });
}
