/*
 * Declares the delivery or pickup record as a mapped model of sixteen optional properties, one
 * NSNumber and fifteen strings, registered and keyed in QvOrderPostModel.cpp.
 */
#pragma once
// The delivery or pickup record of an order: receiver and address, express company and waybill
// number, pickup time and code, invoice. A list row's `orderPost` and the detail reply's.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

// Holds no logic; since every property is optional, a screen reading these strings has to handle
// each one being empty.
class QvOrderPostModel : public QvModelPkgBase {
    MAPPED_MODEL(QvOrderPostModel, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    // regionId is the only numeric field; QvCodeValue reads it as a 32-bit code and reads an
    // absent one as 0.
    QV_PROPERTY(std::optional<NSNumber>, regionId, setRegionId)
    QV_PROPERTY(std::optional<std::string>, regionFullName, setRegionFullName)
    QV_PROPERTY(std::optional<std::string>, address, setAddress)
    QV_PROPERTY(std::optional<std::string>, fullName, setFullName)
    QV_PROPERTY(std::optional<std::string>, phoneNo, setPhoneNo)
    QV_PROPERTY(std::optional<std::string>, expressName, setExpressName)
    QV_PROPERTY(std::optional<std::string>, expressOrderNo, setExpressOrderNo)
    QV_PROPERTY(std::optional<std::string>, pickUpTime, setPickUpTime)
    QV_PROPERTY(std::optional<std::string>, pickUpCode, setPickUpCode)
    QV_PROPERTY(std::optional<std::string>, forceConfirmTime, setForceConfirmTime)
    QV_PROPERTY(std::optional<std::string>, handleTime, setHandleTime)
    QV_PROPERTY(std::optional<std::string>, receiptType, setReceiptType)
    QV_PROPERTY(std::optional<std::string>, receiptTitle, setReceiptTitle)
    QV_PROPERTY(std::optional<std::string>, receiptContent, setReceiptContent)
    QV_PROPERTY(std::optional<std::string>, starPickUpCode, setStarPickUpCode)
    QV_PROPERTY(std::optional<std::string>, postcode, setPostcode)
};
