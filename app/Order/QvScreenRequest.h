#pragma once
// How an order screen talks to the merchant service: loading indicator, a 0.5 s pause on the
// main queue, the post; then the completion hides the indicator, runs `always` (the screen's
// refresh controls end here, on success and failure alike), and hands a usable reply to
// `success` or tells `failure` that the central error hook (or the transport) stopped it.
//
// The pending request holds the screen until its reply, so a screen popped meanwhile still sees
// its completion run.
//
//   QvScreenRequest(self, "merchant-service/interface/order/getOrderDetailByIdForMerchant.do", body, {
//       .success = [self](const QvResponse& response) { self->fill(response.result); },
//   });

#include "Networking/QvResponse.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>

class UIViewController;

// Each may be left out: `{ .success = ... }`.
struct QvScreenRequestHandlers {
    std::function<void()> always {};
    std::function<void(const QvResponse& response)> success {};
    std::function<void()> failure {};
};

void QvScreenRequest(const std::shared_ptr<UIViewController>& screen, const std::string& path,
    const nlohmann::json& body, QvScreenRequestHandlers handlers);

// The pause between the loading indicator and the post.
inline constexpr double QvScreenRequestDelay = 0.5;
