#pragma once
// How the order detail screens write their texts: a grey prefix before a dark value, money with
// two decimals, the order number in full, and the information block at the foot of a screen,
// whose optional lines leave no gap when their value is missing.
//
//   QvOrderDetailText::setPrefixed(*label, "原单金额：", QvOrderDetailText::money(order->totalAmount()));
//   QvOrderDetailText::setInformationBlock(*block, {
//       QvOrderDetailText::optionalLine("下单时间：", order->orderTime()),
//       "订单编号：" + QvOrderDetailText::orderNumber(order->orderId()) + "\n",
//   });

#include "foundation/NSNumber.h"
#include "ui/Geometry.h"
#include "ui/UIColor.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class UILabel;

class QvOrderDetailText {
public:
    static constexpr CGFloat kFontSize = 14;
    static constexpr int kInformationLineSpacing = 8;
    static UIColor prefixColor() { return UIColor::rgb(149, 149, 149); }
    static UIColor valueColor() { return UIColor::rgb(56, 56, 56); }

    // prefix + value; the prefix (its colon included) in the prefix colour, the value in the
    // value colour, both in the system font of `fontSize`.
    static void setPrefixed(UILabel& label, const std::string& prefix, const std::string& value,
        CGFloat fontSize = kFontSize);

    // "%.2f" of the amount; an absent amount is 0.00.
    static std::string money(const std::optional<NSNumber>& amount);
    // "%lld" of the order id read as a signed 64-bit number; an absent id is 0.
    static std::string orderNumber(const std::optional<NSNumber>& orderId);
    // A text as a format's "%@" shows it; an absent text shows nothing.
    static std::string text(const std::optional<std::string>& value) { return value.value_or(std::string {}); }
    static bool isPresent(const std::optional<std::string>& value) { return value && !value->empty(); }
    // The first `characters` characters of the text (all of a shorter one; nothing of an absent one).
    static std::string leading(const std::optional<std::string>& value, std::size_t characters);

    // prefix + value + "\n" when the value is present and not empty; otherwise the empty text.
    static std::string optionalLine(const std::string& prefix, const std::optional<std::string>& value);
    // The lines joined in order, set with the block's line spacing.
    static void setInformationBlock(UILabel& label, const std::vector<std::string>& lines);

    QvOrderDetailText() = delete;
};
