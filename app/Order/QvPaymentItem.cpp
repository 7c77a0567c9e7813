#include "Order/QvPaymentItem.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvPaymentItem)

void QvPaymentItem::declareProperties(MTLPropertyList& properties)
{
    properties.add("paymentType", &QvPaymentItem::m_paymentType);
    properties.add("money", &QvPaymentItem::m_money);
    properties.add("paymentTime", &QvPaymentItem::m_paymentTime);
}

std::optional<MTLKeyPaths> QvPaymentItem::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "paymentType", "paymentType" },
        { "money", "money" },
        { "paymentTime", "paymentTime" },
    });
}
