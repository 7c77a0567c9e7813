/*
 * Mirrors the model adapter for MTL classes: one call maps a JSON object to a model and can fill
 * an error, while two factories wrap the class's modelFromJSON in object- and array-shaped
 * transformers.
 */
#include "services/model/MTLJSONAdapter.h"

std::shared_ptr<MTLModel> MTLJSONAdapter::modelOfClass(const MTLModelClass& modelClass, const nlohmann::json& json, NSErrorPtr* error)
{
    auto model = modelClass.modelFromJSON(json);
    // On failure the error, if wanted, carries code 3 and the JSON type name.
    if (!model && error) {
        *error = std::make_shared<NSError>(NSError { "MTLJSONAdapterErrorDomain", 3,
            "Could not make a " + modelClass.name() + " from JSON: expected an object",
            { { "value", json.type_name() } } });
    }
    return model;
}

MTLValueTransformerPtr MTLJSONAdapter::dictionaryTransformerWithModelClass(const MTLModelClass& modelClass)
{
    // Captured by address; the class object must outlive the transformer.
    const MTLModelClass* cls = &modelClass;
    return MTLValueTransformer::modelTransformer(modelClass, MTLValueTransformer::ModelShape::Object, [cls](const nlohmann::json& value) -> std::any {
        if (auto model = cls->modelFromJSON(value))
            return model;
        return {};
    });
}

MTLValueTransformerPtr MTLJSONAdapter::arrayTransformerWithModelClass(const MTLModelClass& modelClass)
{
    const MTLModelClass* cls = &modelClass;
    return MTLValueTransformer::modelTransformer(modelClass, MTLValueTransformer::ModelShape::Array, [cls](const nlohmann::json& value) -> std::any {
        if (!value.is_array())
            return {};
        std::vector<std::shared_ptr<MTLModel>> models;
        models.reserve(value.size());
        for (const auto& element : value) {
            // A failed element is left out: ["x", {}] gives one model, and an empty array an empty
            // but present list.
            if (auto model = cls->modelFromJSON(element))
                models.push_back(std::move(model));
        }
        return models;
    });
}
