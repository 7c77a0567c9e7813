#pragma once
// The operator's order search history, most recent text first. Never built from a reply: it is
// archived to the operator's history file and read back from it.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include <optional>
#include <string>
#include <vector>

class QvHomePageSearchModel : public QvModelPkgBase {
    MAPPED_MODEL(QvHomePageSearchModel, QvModelPkgBase)

    // Its one entry directly, without the base table: `head` falls to the name rule.
    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey() { return KeyPaths { { "items", "items" } }; }

    QV_PROPERTY(std::optional<std::vector<std::string>>, items, setItems)
};
