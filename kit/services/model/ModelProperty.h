#pragma once
// One declared property of a model class: its name, how a value reaches it and how it is read
// back. Made by ModelPropertyList::add from a member pointer; shared by the class and its
// subclasses.

#include "services/model/ValueTransformer.h"

#include <nlohmann/json.hpp>

#include <any>
#include <string>

class Model;
class MappedModelClass;

class ModelProperty {
public:
    using TransformerFunction = ValueTransformerPtr (*)();

    virtual ~ModelProperty() = default;

    const std::string& name() const { return m_name; }
    // The class operation `<name>JSONTransformer`, or nullptr.
    TransformerFunction transformerFunction() const { return m_transformer; }

    // A JSON value found at the property's key path (never null). A value of another type
    // than the property's leaves it as it is.
    virtual void setJSONValue(Model& model, const nlohmann::json& value) const = 0;
    // What the property's transformer made (never empty).
    virtual void setTransformedValue(Model& model, const std::any& value) const = 0;
    // The models a model transformer of `modelClass` would make from the JSON value, built
    // straight into a nested-model or model-list property; false when the property is of
    // another type or the shape does not fit it, and the transformer must run instead.
    virtual bool setModelsFromJSON(Model& model, const MappedModelClass& modelClass, ValueTransformer::ModelShape shape,
        const nlohmann::json& value) const = 0;
    // A value from a dictionary of property values (never null).
    virtual void setDictionaryValue(Model& model, const nlohmann::json& value) const = 0;

    virtual nlohmann::json dictionaryValue(const Model& model) const = 0;
    virtual nlohmann::ordered_json descriptionValue(const Model& model) const = 0;

protected:
    ModelProperty(std::string name, TransformerFunction transformer)
        : m_name(std::move(name))
        , m_transformer(transformer)
    {
    }

private:
    std::string m_name;
    TransformerFunction m_transformer { nullptr };
};
