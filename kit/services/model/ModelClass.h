#pragma once
// A model class as a value: what the HTTP client layer is told to build for a request path,
// and what the mapping layer builds from JSON. Every model class has one ModelClass object:
// its MappedModelClass (services/model/MappedModelClass.h), reached as `SomeModel::modelClass()`.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

class Model;

class ModelClass {
public:
    virtual ~ModelClass() = default;
    virtual const std::string& name() const = 0;
    // Builds a model of this class from a JSON object. A value that is not an object gives
    // nullptr. Never throws: values of an unexpected type leave their property as it was made.
    virtual std::shared_ptr<Model> modelFromJSON(const nlohmann::json& json) const = 0;
};
