/*
 * Declares the pickup point as a mapped model of six optional strings, registered and keyed in
 * QvPickUpModel.cpp.
 */
#pragma once
// The pickup point of a self-pickup order.

#include "Models/QvModelPkgBase.h"
#include "Models/QvModelProperty.h"

#include <optional>
#include <string>

class QvPickUpModel : public QvModelPkgBase {
    MAPPED_MODEL(QvPickUpModel, QvModelPkgBase)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey();

    // Every field is optional text, longitude and latitude included, and may be empty.
    QV_PROPERTY(std::optional<std::string>, name, setName)
    QV_PROPERTY(std::optional<std::string>, phoneNums, setPhoneNums)
    QV_PROPERTY(std::optional<std::string>, address, setAddress)
    QV_PROPERTY(std::optional<std::string>, longitude, setLongitude)
    QV_PROPERTY(std::optional<std::string>, latitude, setLatitude)
    QV_PROPERTY(std::optional<std::string>, openTime, setOpenTime)
};
