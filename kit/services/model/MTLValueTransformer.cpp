/*
 * Wraps a block as a transformer; a model transformer also records the model class and shape it
 * was made for.
 */
#include "services/model/MTLValueTransformer.h"

MTLValueTransformerPtr MTLValueTransformer::transformerUsingForwardBlock(Block block)
{
    return MTLValueTransformerPtr(new MTLValueTransformer(std::move(block)));
}

MTLValueTransformerPtr MTLValueTransformer::modelTransformer(const MTLModelClass& modelClass, ModelShape shape, Block block)
{
    auto transformer = std::shared_ptr<MTLValueTransformer>(new MTLValueTransformer(std::move(block)));
    transformer->m_modelClass = &modelClass;
    transformer->m_modelShape = shape;
    return transformer;
}

std::any MTLValueTransformer::transformedValue(const nlohmann::json& value) const
{
    if (!m_block)
        return {};
    // An exception from the block, like a missing block, gives an empty result.
    try {
        return m_block(value);
    } catch (...) {
        return {};
    }
}
