/*
 * Registers the sixteen delivery and pickup fields with the mapper and pairs each with a JSON key
 * of the same spelling; both lists name the same properties in the same order. Only regionId is
 * numeric, so every other value, the times and codes included, is held as text.
 */
#include "Order/QvOrderPostModel.h"

#include "services/model/ModelPropertyList.h"

MAPPED_MODEL_IMPLEMENTATION(QvOrderPostModel)

void QvOrderPostModel::declareProperties(ModelPropertyList& properties)
{
    properties.add("regionId", &QvOrderPostModel::m_regionId);
    properties.add("regionFullName", &QvOrderPostModel::m_regionFullName);
    properties.add("address", &QvOrderPostModel::m_address);
    properties.add("fullName", &QvOrderPostModel::m_fullName);
    properties.add("phoneNo", &QvOrderPostModel::m_phoneNo);
    properties.add("expressName", &QvOrderPostModel::m_expressName);
    properties.add("expressOrderNo", &QvOrderPostModel::m_expressOrderNo);
    properties.add("pickUpTime", &QvOrderPostModel::m_pickUpTime);
    properties.add("pickUpCode", &QvOrderPostModel::m_pickUpCode);
    properties.add("forceConfirmTime", &QvOrderPostModel::m_forceConfirmTime);
    // This handleTime is separate from the order's own field of the same name; both are text and
    // are mapped independently.
    properties.add("handleTime", &QvOrderPostModel::m_handleTime);
    // receiptType is text here, while the order's receipt is an NSNumber code.
    properties.add("receiptType", &QvOrderPostModel::m_receiptType);
    properties.add("receiptTitle", &QvOrderPostModel::m_receiptTitle);
    properties.add("receiptContent", &QvOrderPostModel::m_receiptContent);
    // starPickUpCode and pickUpCode are separate string fields, each under its own JSON key.
    properties.add("starPickUpCode", &QvOrderPostModel::m_starPickUpCode);
    properties.add("postcode", &QvOrderPostModel::m_postcode);
}

// The left side is a name registered above and the right side is its JSON key; the two are
// identical in all sixteen pairs.
std::optional<KeyPaths> QvOrderPostModel::JSONKeyPathsByPropertyKey()
{
    return ExtendJSONKeyPathsByPropertyKey<Self>({
        { "regionId", "regionId" },
        { "regionFullName", "regionFullName" },
        { "address", "address" },
        { "fullName", "fullName" },
        { "phoneNo", "phoneNo" },
        { "expressName", "expressName" },
        { "expressOrderNo", "expressOrderNo" },
        { "pickUpTime", "pickUpTime" },
        { "pickUpCode", "pickUpCode" },
        { "forceConfirmTime", "forceConfirmTime" },
        { "handleTime", "handleTime" },
        { "receiptType", "receiptType" },
        { "receiptTitle", "receiptTitle" },
        { "receiptContent", "receiptContent" },
        { "starPickUpCode", "starPickUpCode" },
        { "postcode", "postcode" },
    });
}
