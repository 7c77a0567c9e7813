#pragma once
// One declared property of a model class: its name, how a value reaches it and how it is read
// back. Made by MTLPropertyList::add from a member pointer; shared by the class and its
// subclasses.

#include "services/model/MTLValueTransformer.h"

#include <nlohmann/json.hpp>

#include <any>
#include <string>

class MTLModel;
class MTLModelClass;

class MTLProperty {
public:
    using TransformerFunction = MTLValueTransformerPtr (*)();

    virtual ~MTLProperty() = default;

    const std::string& name() const { return m_name; }
    // The class operation `<name>JSONTransformer`, or nullptr.
    TransformerFunction transformerFunction() const { return m_transformer; }

    // A JSON value found at the property's key path (never null). A value of another type
    // than the property's leaves it as it is.
    virtual void setJSONValue(MTLModel& model, const nlohmann::json& value) const = 0;
    // What the property's transformer made (never empty).
    virtual void setTransformedValue(MTLModel& model, const std::any& value) const = 0;
    // The models a model transformer of `modelClass` would make from the JSON value, built
    // straight into a nested-model or model-list property; false when the property is of
    // another type or the shape does not fit it, and the transformer must run instead.
    virtual bool setModelsFromJSON(MTLModel& model, const MTLModelClass& modelClass, MTLValueTransformer::ModelShape shape,
        const nlohmann::json& value) const = 0;
    // A value from a dictionary of property values (never null).
    virtual void setDictionaryValue(MTLModel& model, const nlohmann::json& value) const = 0;

    virtual nlohmann::json dictionaryValue(const MTLModel& model) const = 0;
    virtual nlohmann::ordered_json descriptionValue(const MTLModel& model) const = 0;

protected:
    MTLProperty(std::string name, TransformerFunction transformer)
        : m_name(std::move(name))
        , m_transformer(transformer)
    {
    }

private:
    std::string m_name;
    TransformerFunction m_transformer { nullptr };
};
