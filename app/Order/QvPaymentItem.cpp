/*
 * Registers a payment's three fields, two NSNumber values and the text paymentTime, and pairs each
 * with a JSON key of the same name.
 */
#include "Order/QvPaymentItem.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvPaymentItem)

void QvPaymentItem::declareProperties(ModelPropertyList& properties)
{
    properties.add("paymentType", &QvPaymentItem::m_paymentType);
    properties.add("money", &QvPaymentItem::m_money);
    properties.add("paymentTime", &QvPaymentItem::m_paymentTime);
}

std::optional<KeyPaths> QvPaymentItem::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "paymentType", "paymentType" },
        { "money", "money" },
        { "paymentTime", "paymentTime" },
    });
}
