/*
 * Turns JSON into models of a mapped class, either directly with an error on failure or through
 * the transformers that properties' JSONTransformer operations hand back.
 */
#include "services/model/JsonAdapter.h"

std::shared_ptr<Model> JsonAdapter::modelOfClass(const MappedModelClass& modelClass, const nlohmann::json& json, NSErrorPtr* error)
{
    auto model = modelClass.modelFromJSON(json);
    // The error is built only when the caller asked for one: code 3, with the JSON type name under
    // "value".
    if (!model && error) {
        *error = std::make_shared<NSError>(NSError { "JsonAdapterErrorDomain", 3,
            "Could not make a " + modelClass.name() + " from JSON: expected an object",
            { { "value", json.type_name() } } });
    }
    return model;
}

ValueTransformerPtr JsonAdapter::dictionaryTransformerWithModelClass(const MappedModelClass& modelClass)
{
    // The class object is captured by address, so the transformer relies on it living at least as
    // long.
    const MappedModelClass* cls = &modelClass;
    return ValueTransformer::modelTransformer(modelClass, ValueTransformer::ModelShape::Object, [cls](const nlohmann::json& value) -> std::any {
        if (auto model = cls->modelFromJSON(value))
            return model;
        return {};
    });
}

ValueTransformerPtr JsonAdapter::arrayTransformerWithModelClass(const MappedModelClass& modelClass)
{
    const MappedModelClass* cls = &modelClass;
    return ValueTransformer::modelTransformer(modelClass, ValueTransformer::ModelShape::Array, [cls](const nlohmann::json& value) -> std::any {
        if (!value.is_array())
            return {};
        std::vector<std::shared_ptr<Model>> models;
        models.reserve(value.size());
        // Elements that fail to map are skipped, so [{}, 1] yields one model and [] an empty list,
        // which still counts as a value and sets the property.
        for (const auto& element : value) {
            if (auto model = cls->modelFromJSON(element))
                models.push_back(std::move(model));
        }
        return models;
    });
}
