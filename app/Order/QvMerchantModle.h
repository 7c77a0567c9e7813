#pragma once
// The merchant of an order, as the detail reply sends it. No screen reads it: the home page
// takes the merchant's name and logo from the signed-in operator instead. "description" fills
// `mdescription`, and `ctime` comes from its own name.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvMerchantModle : public QvModelPkgBase {
    MAPPED_MODEL(QvMerchantModle, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    QV_PROPERTY(std::optional<std::string>, ctime, setCtime)
    QV_PROPERTY(std::optional<NSNumber>, delFlag, setDelFlag)
    QV_PROPERTY(std::optional<std::string>, mdescription, setMdescription)
    QV_PROPERTY(std::optional<NSNumber>, displayScope, setDisplayScope)
    QV_PROPERTY(std::optional<std::string>, exUrl, setExUrl)
    QV_PROPERTY(bool, existStore, setExistStore)
    QV_PROPERTY(std::optional<std::string>, forwardButtonValue, setForwardButtonValue)
    QV_PROPERTY(std::optional<std::string>, fullName, setFullName)
    QV_PROPERTY(std::optional<std::string>, icon, setIcon)
    QV_PROPERTY(bool, isExternalForward, setIsExternalForward)
    QV_PROPERTY(std::optional<NSNumber>, isRecommend, setIsRecommend)
    QV_PROPERTY(std::optional<std::string>, label, setLabel)
    QV_PROPERTY(std::optional<std::string>, logo, setLogo)
    QV_PROPERTY(std::optional<std::string>, logoUrl, setLogoUrl)
    QV_PROPERTY(std::optional<NSNumber>, merchantId, setMerchantId)
    QV_PROPERTY(std::optional<NSNumber>, merchantTypeId, setMerchantTypeId)
    QV_PROPERTY(std::optional<std::string>, name, setName)
    QV_PROPERTY(bool, onlinePayType, setOnlinePayType)
    QV_PROPERTY(std::optional<std::string>, orderSyncPullUrl, setOrderSyncPullUrl)
    QV_PROPERTY(std::optional<std::string>, phoneNo, setPhoneNo)
    QV_PROPERTY(std::optional<NSNumber>, recommendLevel, setRecommendLevel)
    QV_PROPERTY(std::optional<NSNumber>, regionId, setRegionId)
    QV_PROPERTY(std::optional<std::string>, serviceUrl, setServiceUrl)
    QV_PROPERTY(std::optional<std::string>, utime, setUtime)
};
