#include "AppDelegate.h"

#include "ui/UIApplication.h"
#include "ui/UIWindow.h"

namespace {
const ClassRegistrar registrar("AppDelegate", [] { return AppDelegate::make(); });
}

std::shared_ptr<AppDelegate> AppDelegate::sharedDelegate()
{
    return std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication()->delegate());
}

bool AppDelegate::handleNetWorkingError(const std::optional<QvResponse>&, const NSErrorPtr&)
{
    return false;
}
