#include "services/model/MTLValueTransformer.h"

MTLValueTransformerPtr MTLValueTransformer::transformerUsingForwardBlock(Block block)
{
    return MTLValueTransformerPtr(new MTLValueTransformer(std::move(block)));
}

std::any MTLValueTransformer::transformedValue(const nlohmann::json& value) const
{
    if (!m_block)
        return {};
    try {
        return m_block(value);
    } catch (...) {
        return {};
    }
}
