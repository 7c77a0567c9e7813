#include "AppDelegate.h"

#include "Models/QvModelCheckUpdate.h"
#include "Networking/QvInterfacePaths.h"
#include "Networking/QvNetworking.h"
#include "QvKit/QvUtility.h"
#include "QvKit/UIAlertView+Block.h"

#include "services/log/LogMacros.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"

#include <cstdlib>

// The update check: one request at launch; a newer version brings an alert whose accept button
// hands the over-the-air installation link to the platform and ends the process.

namespace {

const char* const kCheckUpdatePath = QvInterfacePath::kCheckUpdate;

std::string updateMessage(const QvModeCheckUpdateVersionInfo* info)
{
    if (!info || !info->versionNo() || info->versionNo()->empty())
        return "有新的版本，是否要更新到最新版本？";
    std::string message = "发现新版本V" + *info->versionNo() + "，是否下载更新？";
    if (info->appVersionDescription())
        message += "\n" + *info->appVersionDescription();
    return message;
}

void acceptUpdate(const QvModelCheckUpdate& update, long buttonIndex)
{
    if (!update.isForce() && buttonIndex != 1)
        return;
    const auto& info = update.versionInfo();
    if (!info || !info->downloadUrl() || info->downloadUrl()->empty())
        return;
    auto application = UIApplication::sharedApplication();
    application->openURL("itms-services:///?action=download-manifest;url=" + *info->downloadUrl());
    // The installation replaces this application, so it ends at once, link opened or not.
    application->exitProcess(0);
}

}

void AppDelegate::checkUpdateAndService()
{
    const nlohmann::json body = { { "os", std::atoi(QvUtility::getOS().c_str()) } };
    QvNetworking::instance()->POST(kCheckUpdatePath, body, [](const std::optional<QvResponse>& response, NSErrorPtr error) {
        // The error hook has shown its toast. A reply the hook reported otherwise is still read.
        if (error || !response)
            return;
        auto update = std::dynamic_pointer_cast<QvModelCheckUpdate>(response->result);
        if (!update || !update->hasNewVersion())
            return;
        std::optional<std::string> cancel;
        if (!update->isForce())
            cancel = "取消";
        auto alert = UIAlertView::initWithTitle("提示", updateMessage(update->versionInfo().get()), nullptr, cancel, { "确定" });
        UIAlertViewBlock::showAlertViewWithCompleteBlock(alert, [update](long buttonIndex) { acceptUpdate(*update, buttonIndex); });
    });
}
