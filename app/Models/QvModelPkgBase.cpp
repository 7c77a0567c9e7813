#include "Models/QvModelPkgBase.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvModelPkgBase)

void QvModelPkgBase::declareProperties(MTLPropertyList& properties)
{
    properties.add("head", &QvModelPkgBase::m_head, headJSONTransformer);
}

MTLValueTransformerPtr QvModelPkgBase::headJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvModelBaseHead::modelClass());
}
