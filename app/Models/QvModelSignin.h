#pragma once
// The reply of the sign-in: the session token and what the rest of the application knows about
// the operator (menus, names, permitted operations). AppDelegate keeps the latest one.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelSigninMerchant.h"
#include "Models/QvModelSigninOperation.h"
#include "Models/QvModelSigninStore.h"
#include "Models/QvModelSigninUser.h"

#include "services/model/ValueTransformer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QvModelSignin : public QvModelPkgBase {
    MAPPED_MODEL(QvModelSignin, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();
    static ValueTransformerPtr storeJSONTransformer();
    static ValueTransformerPtr sysUserJSONTransformer();
    static ValueTransformerPtr merchantJSONTransformer();
    static ValueTransformerPtr operationListJSONTransformer();

    const std::optional<std::string>& token() const { return m_token; }
    const std::shared_ptr<QvModelSigninStore>& store() const { return m_store; }
    const std::shared_ptr<QvModelSigninUser>& sysUser() const { return m_sysUser; }
    const std::shared_ptr<QvModelSigninMerchant>& merchant() const { return m_merchant; }
    // The allowed menu ids, the JSON array as it came.
    const std::optional<nlohmann::json>& menuList() const { return m_menuList; }
    const std::optional<std::string>& roleName() const { return m_roleName; }
    const std::optional<std::vector<std::shared_ptr<QvModelSigninOperation>>>& operationList() const { return m_operationList; }

private:
    std::optional<std::string> m_token;
    std::shared_ptr<QvModelSigninStore> m_store;
    std::shared_ptr<QvModelSigninUser> m_sysUser;
    std::shared_ptr<QvModelSigninMerchant> m_merchant;
    std::optional<nlohmann::json> m_menuList;
    std::optional<std::string> m_roleName;
    std::optional<std::vector<std::shared_ptr<QvModelSigninOperation>>> m_operationList;
};
