/*
 * Registers the pickup point's six text fields with the mapper and pairs each with a JSON key of
 * the same spelling.
 */
#include "Order/QvPickUpModel.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvPickUpModel)

void QvPickUpModel::declareProperties(ModelPropertyList& properties)
{
    properties.add("name", &QvPickUpModel::m_name);
    properties.add("phoneNums", &QvPickUpModel::m_phoneNums);
    properties.add("address", &QvPickUpModel::m_address);
    // The coordinates are held as strings, so any numeric or map use has to parse them first.
    properties.add("longitude", &QvPickUpModel::m_longitude);
    properties.add("latitude", &QvPickUpModel::m_latitude);
    properties.add("openTime", &QvPickUpModel::m_openTime);
}

std::optional<KeyPaths> QvPickUpModel::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "name", "name" },
        { "phoneNums", "phoneNums" },
        { "address", "address" },
        { "longitude", "longitude" },
        { "latitude", "latitude" },
        { "openTime", "openTime" },
    });
}
