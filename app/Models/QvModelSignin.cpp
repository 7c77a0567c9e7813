/*
 * Maps the sign-in reply onto QvModelSignin. declareProperties registers each member under a
 * property key, and JSONKeyPathsByPropertyKey says where each key sits in the reply. The four
 * transformer functions turn the nested store, user and merchant objects and the operation array
 * into their own models. Every key path starts with "body.", so each value is read from inside the
 * reply's body and not from its top level.
 */
#include "Models/QvModelSignin.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvModelSignin)

void QvModelSignin::declareProperties(ModelPropertyList& properties)
{
    properties.add("token", &QvModelSignin::m_token);
    // Properties added without a transformer (token, menuList, roleName) are taken as the JSON
    // gives them, which is why menuList stays raw JSON.
    properties.add("store", &QvModelSignin::m_store, storeJSONTransformer);
    properties.add("sysUser", &QvModelSignin::m_sysUser, sysUserJSONTransformer);
    properties.add("merchant", &QvModelSignin::m_merchant, merchantJSONTransformer);
    properties.add("menuList", &QvModelSignin::m_menuList);
    properties.add("roleName", &QvModelSignin::m_roleName);
    properties.add("operationList", &QvModelSignin::m_operationList, operationListJSONTransformer);
}

std::optional<KeyPaths> QvModelSignin::JSONKeyPathsByPropertyKey()
{
    // These paths are added to what ExtendJSONKeyPathsByPropertyKey gives for Self, so "token" is
    // read from body.token.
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

ValueTransformerPtr QvModelSignin::storeJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvModelSigninStore::modelClass());
}

ValueTransformerPtr QvModelSignin::sysUserJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvModelSigninUser::modelClass());
}

ValueTransformerPtr QvModelSignin::merchantJSONTransformer()
{
    return JsonAdapter::dictionaryTransformerWithModelClass(QvModelSigninMerchant::modelClass());
}

ValueTransformerPtr QvModelSignin::operationListJSONTransformer()
{
    // operationList is an array of objects, so it takes the array transformer where the other
    // three take a single dictionary.
    return JsonAdapter::arrayTransformerWithModelClass(QvModelSigninOperation::modelClass());
}
