#include "Models/QvModelSignin.h"

#include "services/model/MTLPropertyList.h"

MTL_MODEL_IMPLEMENTATION(QvModelSignin)

void QvModelSignin::declareProperties(MTLPropertyList& properties)
{
    properties.add("token", &QvModelSignin::m_token);
    properties.add("store", &QvModelSignin::m_store, storeJSONTransformer);
    properties.add("sysUser", &QvModelSignin::m_sysUser, sysUserJSONTransformer);
    properties.add("merchant", &QvModelSignin::m_merchant, merchantJSONTransformer);
    properties.add("menuList", &QvModelSignin::m_menuList);
    properties.add("roleName", &QvModelSignin::m_roleName);
    properties.add("operationList", &QvModelSignin::m_operationList, operationListJSONTransformer);
}

std::optional<MTLKeyPaths> QvModelSignin::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "token", "body.token" },
        { "store", "body.store" },
        { "sysUser", "body.sysUser" },
        { "merchant", "body.merchant" },
        { "menuList", "body.menuList" },
        { "roleName", "body.roleName" },
        { "operationList", "body.operationList" },
    });
}

MTLValueTransformerPtr QvModelSignin::storeJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvModelSigninStore::modelClass());
}

MTLValueTransformerPtr QvModelSignin::sysUserJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvModelSigninUser::modelClass());
}

MTLValueTransformerPtr QvModelSignin::merchantJSONTransformer()
{
    return MTLJSONAdapter::dictionaryTransformerWithModelClass(QvModelSigninMerchant::modelClass());
}

MTLValueTransformerPtr QvModelSignin::operationListJSONTransformer()
{
    return MTLJSONAdapter::arrayTransformerWithModelClass(QvModelSigninOperation::modelClass());
}
