#include "Order/QvOrderStatus.h"

#include <array>

namespace {
// Codes 1 to 8 and 100 to 102 have texts; every other code is an unknown error.
constexpr std::array<const char*, 8> pendingAndDoneTexts {
    "待确认", "待付款", "等待商户确认", "已付款", "待发货", "待收货", "待充值", "已完成",
};
constexpr std::array<const char*, 3> closedTexts { "已取消", "已退款", "待退款" };
}

std::string QvOrderStatus::statusString(std::int32_t status)
{
    if (status >= 1 && status <= 8)
        return pendingAndDoneTexts[status - 1];
    if (status >= 100 && status <= 102)
        return closedTexts[status - 100];
    return "未知错误";
}

UIColor QvOrderStatus::statusColor(std::int32_t status)
{
    // Completed is red like the closed orders, not blue like the open ones.
    if (status == 8 || (status >= 100 && status <= 102))
        return UIColor::redColor();
    if (status >= 1 && status <= 7)
        return UIColor::rgb(0, 139, 236);
    return UIColor::yellowColor();
}
