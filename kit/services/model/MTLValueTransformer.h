#pragma once
// Turns a JSON value into a property's value: a model, a list of models, or anything a block
// makes. An empty result leaves the property as it was.

#include <nlohmann/json.hpp>

#include <any>
#include <functional>
#include <memory>

class MTLValueTransformer;
using MTLValueTransformerPtr = std::shared_ptr<const MTLValueTransformer>;

class MTLValueTransformer {
public:
    using Block = std::function<std::any(const nlohmann::json& value)>;

    static MTLValueTransformerPtr transformerUsingForwardBlock(Block block);

    // Never throws: a block that fails gives an empty result.
    std::any transformedValue(const nlohmann::json& value) const;

private:
    explicit MTLValueTransformer(Block block)
        : m_block(std::move(block))
    {
    }

    Block m_block;
};
