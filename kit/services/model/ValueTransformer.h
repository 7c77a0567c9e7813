#pragma once
// Turns a JSON value into a property's value: a model, a list of models, or anything a block
// makes. An empty result leaves the property as it was.

#include <nlohmann/json.hpp>

#include <any>
#include <functional>
#include <memory>

class MappedModelClass;
class ValueTransformer;
using ValueTransformerPtr = std::shared_ptr<const ValueTransformer>;

class ValueTransformer {
public:
    using Block = std::function<std::any(const nlohmann::json& value)>;

    static ValueTransformerPtr transformerUsingForwardBlock(Block block);

    // A transformer that builds models of one class, from a JSON object or from an array of
    // them (JsonAdapter makes these). The mapping layer then builds the models straight
    // into a property of a matching type, and uses the block only for other properties.
    enum class ModelShape { Object, Array };
    static ValueTransformerPtr modelTransformer(const MappedModelClass& modelClass, ModelShape shape, Block block);
    const MappedModelClass* modelClass() const { return m_modelClass; }
    ModelShape modelShape() const { return m_modelShape; }

    // Never throws: a block that fails gives an empty result.
    std::any transformedValue(const nlohmann::json& value) const;

private:
    explicit ValueTransformer(Block block)
        : m_block(std::move(block))
    {
    }

    Block m_block;
    const MappedModelClass* m_modelClass { nullptr };
    ModelShape m_modelShape { ModelShape::Object };
};
