/*
 * Serializes a model into one JSON object that carries the archiver tag, a version and the root
 * model's archived value under "root". Also writes that text to a file on request.
 */
#include "services/model/NSKeyedArchiver.h"

#include "services/model/MappedModelClass.h"

#include "foundation/NSFileManager.h"

std::optional<std::string> NSKeyedArchiver::archivedDataWithRootObject(const std::shared_ptr<const Model>& rootObject)
{
    if (!rootObject)
        return std::nullopt;
    try {
        nlohmann::json archive = {
            { "$archiver", "NSKeyedArchiver" },
            { "$version", 1 },
            { "root", rootObject->classObject().archivedValue(*rootObject) },
        };
        // The output is compact, non-ASCII is kept as is, and invalid UTF-8 in text is replaced
        // rather than thrown. Any other exception becomes an absent result.
        return archive.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (...) {
        return std::nullopt;
    }
}

bool NSKeyedArchiver::archiveRootObject(const std::shared_ptr<const Model>& rootObject, const std::string& path)
{
    auto data = archivedDataWithRootObject(rootObject);
    // No file is touched when there is no archive.
    return data && NSFileManager::defaultManager().createFileAtPath(path, *data);
}
