/*
 * Binds one property name to a member pointer of C. Each way a value arrives or leaves is routed
 * through ModelValueTraits<V>, which decides which JSON types are accepted and how the member is
 * rendered. The model is cast down to C before the member is touched, so one object serves C and
 * all its subclasses.
 */
#pragma once
// A property held by a data member of class C, of one of the types ModelValueTraits knows.

#include "services/model/ModelProperty.h"
#include "services/model/ModelValueTraits.h"

template<typename C, typename V>
class TypedModelProperty final : public ModelProperty {
public:
    using Traits = ModelValueTraits<V>;

    TypedModelProperty(std::string name, V C::*member, TransformerFunction transformer)
        : ModelProperty(std::move(name), transformer)
        , m_member(member)
    {
    }

    void setJSONValue(Model& model, const nlohmann::json& value) const override
    {
        Traits::fromJSON(slot(model), value);
    }

    void setTransformedValue(Model& model, const std::any& value) const override
    {
        // Tried in order: a value already of type V is stored as it is, a JSON value follows the
        // JSON rules, and anything else goes to the traits' fromAny, which may ignore it.
        if (auto* exact = std::any_cast<V>(&value))
            slot(model) = *exact;
        else if (auto* json = std::any_cast<nlohmann::json>(&value))
            Traits::fromJSON(slot(model), *json);
        else
            Traits::fromAny(slot(model), value);
    }

    bool setModelsFromJSON(Model& model, const MappedModelClass& modelClass, ValueTransformer::ModelShape shape,
        const nlohmann::json& value) const override
    {
        // Only traits that define fromModelJSON, the nested model and the model list, can take
        // models directly. For every other type this returns false, so the transformer's block
        // runs instead.
        if constexpr (requires(V& v) { Traits::fromModelJSON(v, modelClass, shape, value); })
            return Traits::fromModelJSON(slot(model), modelClass, shape, value);
        else
            return false;
    }

    void setDictionaryValue(Model& model, const nlohmann::json& value) const override
    {
        Traits::fromDictionary(slot(model), value);
    }

    nlohmann::json dictionaryValue(const Model& model) const override
    {
        // This differs from descriptionValue only in the JSON type. ordered_json keeps declaration
        // order and selects the description form of nested models instead of their archived form.
        return Traits::template toJSON<nlohmann::json>(static_cast<const C&>(model).*m_member);
    }

    nlohmann::ordered_json descriptionValue(const Model& model) const override
    {
        return Traits::template toJSON<nlohmann::ordered_json>(static_cast<const C&>(model).*m_member);
    }

private:
    // The property list of C is only ever applied to instances of C or its subclasses.
    V& slot(Model& model) const { return static_cast<C&>(model).*m_member; }

    V C::*m_member;
};
