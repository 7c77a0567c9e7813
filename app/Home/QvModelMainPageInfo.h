#pragma once
// The reply of the home page's counts request: one count per menu id that was asked for. A
// reply without a list leaves `menuList` absent, and the home page then shows no badge.

#include "Home/QvModelMainPageInfoItem.h"
#include "Models/QvModelPkgBase.h"

#include "services/model/ValueTransformer.h"

#include <memory>
#include <optional>
#include <vector>

class QvModelMainPageInfo : public QvModelPkgBase {
    MAPPED_MODEL(QvModelMainPageInfo, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();
    static ValueTransformerPtr menuListJSONTransformer();

    const std::optional<std::vector<std::shared_ptr<QvModelMainPageInfoItem>>>& menuList() const { return m_menuList; }

private:
    std::optional<std::vector<std::shared_ptr<QvModelMainPageInfoItem>>> m_menuList;
};
