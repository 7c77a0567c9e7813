/*
 * Declares the store record as a mapped model of seven optional properties, two numeric and five
 * text, registered in QvOrderStoreModel.cpp.
 */
#pragma once
// The store an order belongs to; the quick-pay screen shows its name as the merchant's.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include "foundation/NSNumber.h"

#include <optional>
#include <string>

class QvOrderStoreModel : public QvModelPkgBase {
    MAPPED_MODEL(QvOrderStoreModel, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    // storeId and gender stay NSNumber until a reader converts them; the others are plain text,
    // httpImageUrl included.
    QV_PROPERTY(std::optional<NSNumber>, storeId, setStoreId)
    QV_PROPERTY(std::optional<std::string>, storeName, setStoreName)
    QV_PROPERTY(std::optional<std::string>, address, setAddress)
    QV_PROPERTY(std::optional<std::string>, phoneNums, setPhoneNums)
    QV_PROPERTY(std::optional<std::string>, receiptNo, setReceiptNo)
    QV_PROPERTY(std::optional<NSNumber>, gender, setGender)
    QV_PROPERTY(std::optional<std::string>, httpImageUrl, setHttpImageUrl)
};
