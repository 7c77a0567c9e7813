/*
 * Holds one constant per merchant-service interface path. QvNetworking prefixes its base address
 * to form the URL, and takes the last component without ".do" as the head's "id" and the cache
 * file name. Its model table is keyed by these same strings, so each path here pairs with one
 * reply model there.
 */
#pragma once
// The merchant service's interface paths, relative to the service's address: the client's table
// of reply models and the screens that post name each one from here.

namespace QvInterfacePath {
inline constexpr const char* kCheckUpdate = "merchant-service/interface/version/checkUpdate.do";
inline constexpr const char* kSignin = "merchant-service/interface/sysuser/storeOpSignin.do";
inline constexpr const char* kMainPageInfo = "merchant-service/interface/system/getMainPageInfoForMerchant.do";
inline constexpr const char* kOrderDetail = "merchant-service/interface/order/getOrderDetailByIdForMerchant.do";
inline constexpr const char* kPostAndPickUpOrders = "merchant-service/interface/order/getPostAndPickUpOrdersForMerchant.do";
inline constexpr const char* kQuickPassOrders = "merchant-service/interface/order/getQuickPassOrdersForMerchant.do";
// kRechargeOrders and kRechargeOrder differ by one letter but name distinct interfaces with
// distinct reply models in QvNetworking's table; the text is sent exactly as written.
inline constexpr const char* kRechargeOrders = "merchant-service/interface/order/getRechargOrdersForMerchant.do";
inline constexpr const char* kSearchOrders = "merchant-service/interface/order/searchOrdersForMerchant.do";
inline constexpr const char* kRechargeOrder = "merchant-service/interface/order/doRechargeOrder.do";
inline constexpr const char* kPickupByCode = "merchant-service/interface/pickup/pickupByCode.do";
inline constexpr const char* kExpressList = "merchant-service/interface/order/getMerchantExpressList.do";
inline constexpr const char* kDeliver = "merchant-service/interface/order/doDeliver.do";
}
