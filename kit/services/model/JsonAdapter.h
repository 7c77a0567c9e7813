#pragma once
// Models from JSON, and the two transformer factories that the class operations
// `<property>JSONTransformer` return.

#include "services/model/MappedModelClass.h"
#include "services/model/ValueTransformer.h"

#include "foundation/NSError.h"

#include <nlohmann/json.hpp>

#include <memory>

class JsonAdapter {
public:
    // A model of the class from a JSON object; nullptr with an error for any other value.
    static std::shared_ptr<Model> modelOfClass(const MappedModelClass& modelClass, const nlohmann::json& json, NSErrorPtr* error = nullptr);
    template<typename T>
    static std::shared_ptr<T> modelOfClass(const nlohmann::json& json, NSErrorPtr* error = nullptr)
    {
        return std::static_pointer_cast<T>(modelOfClass(T::modelClass(), json, error));
    }

    // JSON object -> one model of the class (as std::shared_ptr<Model>); anything else
    // gives no value.
    static ValueTransformerPtr dictionaryTransformerWithModelClass(const MappedModelClass& modelClass);
    // JSON array of objects -> list of models (std::vector<std::shared_ptr<Model>>);
    // elements that are not objects are left out; anything but an array gives no value.
    static ValueTransformerPtr arrayTransformerWithModelClass(const MappedModelClass& modelClass);

    JsonAdapter() = delete;
};
