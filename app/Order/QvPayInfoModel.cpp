/*
 * Registers the payment summary's four NSNumber fields with the mapper and pairs each with a JSON
 * key of identical spelling; both lists hold the same four names.
 */
#include "Order/QvPayInfoModel.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvPayInfoModel)

void QvPayInfoModel::declareProperties(ModelPropertyList& properties)
{
    properties.add("total", &QvPayInfoModel::m_total);
    properties.add("payed", &QvPayInfoModel::m_payed);
    properties.add("payedIntegral", &QvPayInfoModel::m_payedIntegral);
    properties.add("nopay", &QvPayInfoModel::m_nopay);
}

std::optional<KeyPaths> QvPayInfoModel::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "total", "total" },
        { "payed", "payed" },
        { "payedIntegral", "payedIntegral" },
        { "nopay", "nopay" },
    });
}
