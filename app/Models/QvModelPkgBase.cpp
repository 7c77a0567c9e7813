/*
 * Registers the `head` property that every package model inherits, decoded from a nested object.
 */
#include "Models/QvModelPkgBase.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvModelPkgBase)

void QvModelPkgBase::declareProperties(ModelPropertyList& properties)
{
    // The transformer turns the reply's "head" object into a QvModelBaseHead.
    properties.add("head", &QvModelPkgBase::m_head, headJSONTransformer);
}

ValueTransformerPtr QvModelPkgBase::headJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvModelBaseHead::modelClass());
}
