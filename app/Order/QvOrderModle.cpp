#include "Order/QvOrderModle.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvOrderModle)

void QvOrderModle::declareProperties(MTLPropertyList& properties)
{
    properties.add("orderId", &QvOrderModle::m_orderId);
}
