/*
 * Builds transformers around a block, optionally tagged with a model class and shape. It runs the
 * block so that neither a missing block nor an exception escapes to the caller.
 */
#include "services/model/ValueTransformer.h"

ValueTransformerPtr ValueTransformer::transformerUsingForwardBlock(Block block)
{
    return ValueTransformerPtr(new ValueTransformer(std::move(block)));
}

ValueTransformerPtr ValueTransformer::modelTransformer(const MappedModelClass& modelClass, ModelShape shape, Block block)
{
    // Built with new because the constructor is private, which make_shared cannot reach.
    auto transformer = std::shared_ptr<ValueTransformer>(new ValueTransformer(std::move(block)));
    transformer->m_modelClass = &modelClass;
    transformer->m_modelShape = shape;
    return transformer;
}

std::any ValueTransformer::transformedValue(const nlohmann::json& value) const
{
    if (!m_block)
        return {};
    try {
        return m_block(value);
    } catch (...) {
        return {};
    }
}
