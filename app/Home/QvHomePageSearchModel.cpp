/*
 * Registers the search history model and maps its only stored property, the text list, under
 * "items".
 */
#include "Home/QvHomePageSearchModel.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvHomePageSearchModel)

void QvHomePageSearchModel::declareProperties(ModelPropertyList& properties)
{
    properties.add("items", &QvHomePageSearchModel::m_items);
}
