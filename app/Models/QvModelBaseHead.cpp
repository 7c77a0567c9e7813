/*
 * Maps the response head. Six fields come from same-named head members. The seventh is a flag that
 * the central error hook sets on the client side.
 */
#include "Models/QvModelBaseHead.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvModelBaseHead)

void QvModelBaseHead::declareProperties(ModelPropertyList& properties)
{
    properties.add("status", &QvModelBaseHead::m_status);
    properties.add("exception", &QvModelBaseHead::m_exception);
    properties.add("version", &QvModelBaseHead::m_version);
    properties.add("id", &QvModelBaseHead::m_id);
    // `beginTime` and `endTime` also have setters, so code can overwrite them after mapping.
    properties.add("beginTime", &QvModelBaseHead::m_beginTime);
    properties.add("endTime", &QvModelBaseHead::m_endTime);
    // Not in the key table: a head member of this name fills it.
    properties.add("commonErrorHasHandled", &QvModelBaseHead::m_commonErrorHasHandled);
}

// Only six paths are listed. Each path equals its key, so the values are read from the head object
// itself, not from "body".
std::optional<KeyPaths> QvModelBaseHead::JSONKeyPathsByPropertyKey()
{
    return KeyPaths {
        { "status", "status" },
        { "exception", "exception" },
        { "version", "version" },
        { "id", "id" },
        { "beginTime", "beginTime" },
        { "endTime", "endTime" },
    };
}
