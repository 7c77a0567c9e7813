/*
 * Maps the home page's counts reply: `head` comes from QvModelPkgBase, and `menuList` is read from
 * the body's array, each element becoming one item model.
 */
#include "Home/QvModelMainPageInfo.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvModelMainPageInfo)

void QvModelMainPageInfo::declareProperties(ModelPropertyList& properties)
{
    properties.add("menuList", &QvModelMainPageInfo::m_menuList, menuListJSONTransformer);
}

std::optional<KeyPaths> QvModelMainPageInfo::JSONKeyPathsByPropertyKey()
{
    // The result is {"head": "head", "menuList": "body.menuList"}: the base table with the body
    // entry added.
    return ExtendJSONKeyPathsByPropertyKey<Self>({ { "menuList", "body.menuList" } });
}

ValueTransformerPtr QvModelMainPageInfo::menuListJSONTransformer()
{
    // Each element of the array is mapped by QvModelMainPageInfoItem's own flat key table.
    return JsonAdapter::arrayTransformerWithModelClass(QvModelMainPageInfoItem::modelClass());
}
