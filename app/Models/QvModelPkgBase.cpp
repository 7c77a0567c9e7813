#include "Models/QvModelPkgBase.h"

#include "services/model/MappedModelClass.h"
#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvModelPkgBase)

void QvModelPkgBase::declareProperties(ModelPropertyList& properties)
{
    properties.add("head", &QvModelPkgBase::m_head, headJSONTransformer);
}

KeyPaths QvModelPkgBase::ExtendJSONKeyPathsByPropertyKey(const MappedModelClass& receiver, const KeyPaths& entries)
{
    KeyPaths table = receiver.JSONKeyPathsByPropertyKeyBase().value_or(JSONKeyPathsByPropertyKeyBase());
    for (const auto& [key, path] : entries)
        table.insert_or_assign(key, path);
    return table;
}

ValueTransformerPtr QvModelPkgBase::headJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvModelBaseHead::modelClass());
}
