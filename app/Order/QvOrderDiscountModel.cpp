/*
 * Maps the order's member discount record to and from JSON. Each declared property is registered
 * with its member. The key path table pairs each property with its JSON key; all keys are the same
 * except `mdescription`.
 */
#include "Order/QvOrderDiscountModel.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvOrderDiscountModel)

void QvOrderDiscountModel::declareProperties(ModelPropertyList& properties)
{
    properties.add("discountType", &QvOrderDiscountModel::m_discountType);
    properties.add("cardNo", &QvOrderDiscountModel::m_cardNo);
    properties.add("memberCardId", &QvOrderDiscountModel::m_memberCardId);
    properties.add("memberCardName", &QvOrderDiscountModel::m_memberCardName);
    properties.add("memberId", &QvOrderDiscountModel::m_memberId);
    properties.add("discount", &QvOrderDiscountModel::m_discount);
    properties.add("mdescription", &QvOrderDiscountModel::m_mdescription);
}

std::optional<KeyPaths> QvOrderDiscountModel::JSONKeyPathsByPropertyKey()
{
    // Keys pass through unchanged except that the property `mdescription` reads the JSON key
    // "description".
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "discountType", "discountType" },
        { "cardNo", "cardNo" },
        { "memberCardId", "memberCardId" },
        { "memberCardName", "memberCardName" },
        { "memberId", "memberId" },
        { "discount", "discount" },
        { "mdescription", "description" },
    });
}
