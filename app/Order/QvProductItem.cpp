/*
 * Registers one order product's ten fields with the mapper and pairs each with a JSON key of
 * identical spelling; both lists name the same ten properties in the same order.
 */
#include "Order/QvProductItem.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvProductItem)

void QvProductItem::declareProperties(ModelPropertyList& properties)
{
    properties.add("productId", &QvProductItem::m_productId);
    properties.add("productType", &QvProductItem::m_productType);
    properties.add("productName", &QvProductItem::m_productName);
    properties.add("httpImageUrl", &QvProductItem::m_httpImageUrl);
    // price and discountPrice are NSNumber; read as money through QvAmountValue, an absent one
    // becomes 0.0.
    properties.add("price", &QvProductItem::m_price);
    properties.add("discountPrice", &QvProductItem::m_discountPrice);
    // integralGivingRule is a number, while integralGivingRuleDetail beside it is text.
    properties.add("integralGivingRule", &QvProductItem::m_integralGivingRule);
    properties.add("integralGivingRuleDetail", &QvProductItem::m_integralGivingRuleDetail);
    properties.add("amount", &QvProductItem::m_amount);
    properties.add("introduction", &QvProductItem::m_introduction);
}

std::optional<KeyPaths> QvProductItem::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "productId", "productId" },
        { "productType", "productType" },
        { "productName", "productName" },
        { "httpImageUrl", "httpImageUrl" },
        { "price", "price" },
        { "discountPrice", "discountPrice" },
        { "integralGivingRule", "integralGivingRule" },
        { "integralGivingRuleDetail", "integralGivingRuleDetail" },
        { "amount", "amount" },
        { "introduction", "introduction" },
    });
}
