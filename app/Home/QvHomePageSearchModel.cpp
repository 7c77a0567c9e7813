#include "Home/QvHomePageSearchModel.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvHomePageSearchModel)

void QvHomePageSearchModel::declareProperties(MTLPropertyList& properties)
{
    properties.add("items", &QvHomePageSearchModel::m_items);
}
