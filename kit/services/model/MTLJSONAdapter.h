#pragma once
// Models from JSON, and the two transformer factories that the class operations
// `<property>JSONTransformer` return.

#include "services/model/MTLModelClass.h"
#include "services/model/MTLValueTransformer.h"

#include "foundation/NSError.h"

#include <nlohmann/json.hpp>

#include <memory>

class MTLJSONAdapter {
public:
    // A model of the class from a JSON object; nullptr with an error for any other value.
    static std::shared_ptr<MTLModel> modelOfClass(const MTLModelClass& modelClass, const nlohmann::json& json, NSErrorPtr* error = nullptr);
    template<typename T>
    static std::shared_ptr<T> modelOfClass(const nlohmann::json& json, NSErrorPtr* error = nullptr)
    {
        return std::static_pointer_cast<T>(modelOfClass(T::modelClass(), json, error));
    }

    // JSON object -> one model of the class (as std::shared_ptr<MTLModel>); anything else
    // gives no value.
    static MTLValueTransformerPtr dictionaryTransformerWithModelClass(const MTLModelClass& modelClass);
    // JSON array of objects -> list of models (std::vector<std::shared_ptr<MTLModel>>);
    // elements that are not objects are left out; anything but an array gives no value.
    static MTLValueTransformerPtr arrayTransformerWithModelClass(const MTLModelClass& modelClass);

    MTLJSONAdapter() = delete;
};
