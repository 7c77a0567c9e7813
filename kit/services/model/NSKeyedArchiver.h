#pragma once
// Keyed archiving of models: every property, nested models and lists included, under its
// name, with the class of each model. The bytes are canonical (keys sorted, numbers in their
// shortest exact form), so two models with equal property values give equal archives.

#include "services/model/Model.h"

#include <memory>
#include <optional>
#include <string>

class NSKeyedArchiver {
public:
    // The archive's bytes; absent for no model.
    static std::optional<std::string> archivedDataWithRootObject(const std::shared_ptr<const Model>& rootObject);
    // Writes the archive to the file, replacing it whole; false when there is no model or the
    // file can't be written (the folder must exist).
    static bool archiveRootObject(const std::shared_ptr<const Model>& rootObject, const std::string& path);

    NSKeyedArchiver() = delete;
};
