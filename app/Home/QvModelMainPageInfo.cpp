#include "Home/QvModelMainPageInfo.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvModelMainPageInfo)

void QvModelMainPageInfo::declareProperties(MTLPropertyList& properties)
{
    properties.add("menuList", &QvModelMainPageInfo::m_menuList, menuListJSONTransformer);
}

std::optional<MTLKeyPaths> QvModelMainPageInfo::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({ { "menuList", "body.menuList" } });
}

MTLValueTransformerPtr QvModelMainPageInfo::menuListJSONTransformer()
{
    return MTLJSONAdapter::arrayTransformerWithModelClass(QvModelMainPageInfoItem::modelClass());
}
