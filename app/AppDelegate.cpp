#include "AppDelegate.h"

#include "Models/QvModelPkgBase.h"

#include "services/log/LogMacros.h"
#include "ui/UIApplication.h"
#include "ui/UIWindow.h"

namespace {

const ClassRegistrar registrar("AppDelegate", [] { return AppDelegate::make(); });

bool statusIs(const NSNumber& status, int code)
{
    return status.doubleValue() == code;
}

}

std::shared_ptr<AppDelegate> AppDelegate::sharedDelegate()
{
    auto application = UIApplication::sharedApplication();
    return application ? std::dynamic_pointer_cast<AppDelegate>(application->delegate()) : nullptr;
}

bool AppDelegate::handleNetWorkingError(const std::optional<QvResponse>& response, const NSErrorPtr& error)
{
    // Callers test the error before the mark, so an error is reported without marking.
    if (error) {
        logVerbose("net response error:\n{}", error->description());
        showErrorToast(std::string("未能连接到服务器"));
        return true;
    }

    std::shared_ptr<QvModelBaseHead> head;
    if (response) {
        if (auto package = std::dynamic_pointer_cast<QvModelPkgBase>(response->result))
            head = package->head();
    }
    const std::optional<NSNumber> status = head ? head->status() : std::nullopt;
    auto markAndLog = [&] {
        if (head)
            head->setCommonErrorHasHandled(true);
        logVerbose("net response error({})!", status ? status->stringValue() : std::string("(null)"));
    };

    if (status && (statusIs(*status, 301) || statusIs(*status, 304))) {
        markAndLog();
        showErrorToast(head->exception());
        return true;
    }
    if (status && statusIs(*status, 302)) {
        markAndLog();
        showSigninTimeoutAlert();
        return true;
    }
    if (status && statusIs(*status, 200))
        return false;

    // 305, any other status, and a reply with no head or no status: the service is not there
    // for this application; the no-service page shows the address the head gives, if any.
    markAndLog();
    showNoServiceController(head ? head->exception() : std::nullopt);
    return true;
}
