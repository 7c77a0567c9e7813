/*
 * Chains two deferred steps, the delayed post and then its completion; each lambda captures the
 * screen pointer and moves the handlers on to the next step.
 */
#include "Order/QvScreenRequest.h"

#include "Networking/QvNetworking.h"
#include "QvKit/QvBaseController.h"

#include "foundation/RunLoop.h"
#include "ui/UIViewController.h"

#include <nlohmann/json.hpp>

void QvScreenRequest(const std::shared_ptr<UIViewController>& screen, const std::string& path,
    const nlohmann::json& body, QvScreenRequestHandlers handlers)
{
    QvBaseController::loadingShow(*screen);
    // mutable lets the handlers be moved, not copied, into the completion.
    dispatch_after_main(QvScreenRequestDelay, [screen, path, body, handlers = std::move(handlers)]() mutable {
        QvNetworking::instance()->POST(path, body,
            [screen, handlers = std::move(handlers)](const std::optional<QvResponse>& response, NSErrorPtr error) {
                // The indicator is hidden first, so every handler runs with it already gone.
                QvBaseController::loadingHide(*screen);
                if (handlers.always)
                    handlers.always();
                // success only receives a response that QvResponseIsUsable accepted; if there is
                // no failure handler, a rejected reply is dropped.
                if (QvResponseIsUsable(response, error)) {
                    if (handlers.success)
                        handlers.success(*response);
                } else if (handlers.failure) {
                    handlers.failure();
                }
            });
    });
}
