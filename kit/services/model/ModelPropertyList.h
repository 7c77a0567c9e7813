#pragma once
// What a model class's declareProperties fills: one line per property of its own, in
// declaration order. Include this header in a model's .cpp; it brings the whole layer.
//
//   properties.add("token", &QvModelSignin::m_token);
//   properties.add("store", &QvModelSignin::m_store, storeJSONTransformer);
//
// The name is the property's (the key of the key table and of dictionaries); the transformer,
// when given, is the class operation `<name>JSONTransformer`. Without one, a nested model or a
// list of models is still built from its JSON object or array by the property's own class.

#include "services/model/JsonAdapter.h"
#include "services/model/Model.h"
#include "services/model/MappedModelClass.h"
#include "services/model/TypedModelProperty.h"

#include <memory>
#include <string>
#include <vector>

class ModelPropertyList {
public:
    template<typename C, typename V>
    void add(std::string name, V C::*member, ModelProperty::TransformerFunction transformer = nullptr)
    {
        m_properties.push_back(std::make_shared<TypedModelProperty<C, V>>(std::move(name), member, transformer));
    }

    const std::vector<std::shared_ptr<const ModelProperty>>& properties() const { return m_properties; }

private:
    std::vector<std::shared_ptr<const ModelProperty>> m_properties;
};
